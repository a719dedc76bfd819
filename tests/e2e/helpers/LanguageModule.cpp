// A language module of an earlier installation (RuvodO.dll, SorbiX.dll),
// as little as a module can be: loaded by running_program, it holds its
// file as the loader holds every module it maps.
#include "platform/win32/WindowsSupport.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
