// An on-access virus scanner, as far as Setup meets one: once the copy into
// FOLDER has begun (the first listed file, RuvodO.cnt, has changed), it
// opens a changed file, the old VX240.def, for reading and shares nothing,
// and keeps it until two seconds after Setup has come to it (VX-48P.def,
// the file listed before it, written), so that Setup's write of it meets
// the hold for certain.
//
//   scanner FOLDER REPORT
//     Writes "watching" to REPORT once it watches, then the outcome:
//     "held" when it held the old file as described (status 0), "late ..."
//     when the copy had already replaced the file before the scanner could
//     take it (status 1), so that the test says so rather than pass without
//     a hold.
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

bool Attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) != FALSE;
}

bool SameState(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
  return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
         CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

// Polled without a pause: the scanner must take its file while Setup is
// still writing the eight before it.
void WaitForChange(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA before{}, now{};
  Attributes(path, before);
  while (Attributes(path, now) && SameState(before, now)) SwitchToThread();
}

void WaitUntilWritten(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA now{};
  while (!Attributes(path, now) || (now.nFileSizeLow == 0 && now.nFileSizeHigh == 0)) {
    Sleep(1);
  }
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: scanner FOLDER REPORT\n");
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

  WaitForChange(folder + "\\RuvodO.cnt");
  HANDLE file = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE || old.empty() || Read(file) != old) {
    WriteText(report, "late: the copy replaced VX240.def before the scanner took it (error " +
                          std::to_string(GetLastError()) + ")\n");
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return 1;
  }
  WaitUntilWritten(folder + "\\VX-48P.def");
  Sleep(kHoldMilliseconds);
  const bool untouched = Read(file) == old;
  CloseHandle(file);
  WriteText(report, untouched ? "held\n" : "changed while held\n");
  return untouched ? 0 : 1;
}
