// An on-access virus scanner, as far as Setup meets one: it opens a file of
// an earlier installation, the old VX240.def, for reading, shares nothing,
// and keeps it for two seconds, at the moment Setup's copy is about to
// write over it. The test's copy of Setup stops there (PacedHost.cpp) and
// says so in REACHED; the scanner takes the file, then makes GO, which lets
// the copy go on into the hold.
//
//   scanner FOLDER REPORT REACHED GO
//     Writes "watching" to REPORT once it watches, then the outcome:
//     "held" when it held the old file as described (status 0), "not held
//     ..." when the file was already replaced or could not be taken
//     (status 1),
//     so that the test says so rather than pass without a hold.
#include <cstdio>
#include <string>

#include "platform/win32/WindowsSupport.h"

namespace {

constexpr DWORD kHoldMilliseconds = 2000;

void WriteText(const std::string& path, const std::string& text) {
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
}

void WaitUntilThere(const std::string& path) {
  while (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(1);
}

std::string Read(HANDLE file) {
  char bytes[256] = {};
  DWORD got = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  ReadFile(file, bytes, sizeof bytes - 1, &got, nullptr);
  return std::string(bytes, got);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: scanner FOLDER REPORT REACHED GO\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string report = argv[2];
  const std::string held = folder + "\\VX240.def";
  HANDLE first = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const std::string old = first == INVALID_HANDLE_VALUE ? std::string() : Read(first);
  if (first != INVALID_HANDLE_VALUE) CloseHandle(first);
  WriteText(report, "watching\n");

  WaitUntilThere(argv[3]);
  HANDLE file = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || old.empty() || Read(file) != old) {
    WriteText(report, "not held: VX240.def was replaced or could not be taken (error " +
                          std::to_string(GetLastError()) + ")\n");
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    WriteText(argv[4], "go\n");
    return 1;
  }
  WriteText(argv[4], "go\n");
  Sleep(kHoldMilliseconds);
  const bool untouched = Read(file) == old;
  CloseHandle(file);
  WriteText(report, untouched ? "held\n" : "changed while held\n");
  return untouched ? 0 : 1;
}
