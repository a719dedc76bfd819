// A DLL that stands for one planted beside the program: it only has to load.
extern "C" __declspec(dllexport) int TovraPlanted() { return 42; }
