// A file copied as the unpacking copies a resource out of the program's
// file (src/platform/win32/FileSystem.cpp): ReadFile into one buffer of the
// given piece size, each piece into the payload digest, then WriteFile,
// into a file made with CREATE_NEW. bench/wine_copy_pieces.py runs it with
// several piece sizes in turns with cp, to choose the unpacking's. A piece
// size of 0 copies nothing: the process's own start and end, which the
// driver takes off the others' times. With "plain" the pieces go
// undigested, for what the digest costs.
//
//   bench_copy_pieces.exe SOURCE TARGET PIECE_BYTES [plain]
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/PayloadDigest.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

bool WriteAll(HANDLE file, const unsigned char* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// The copy's bytes, or -1 when a call failed.
long long Copy(const char* source, const char* target, DWORD piece, bool digested) {
  HANDLE from = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE to = CreateFileA(target, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
  long long copied = from != INVALID_HANDLE_VALUE && to != INVALID_HANDLE_VALUE ? 0 : -1;
  std::vector<unsigned char> buffer(piece);
  tools::PayloadDigest digest;
  while (copied >= 0) {
    DWORD read = 0;
    if (!ReadFile(from, buffer.data(), piece, &read, nullptr)) copied = -1;
    if (copied < 0 || read == 0) break;
    if (digested) digest.Add(buffer.data(), read);
    copied = WriteAll(to, buffer.data(), read) ? copied + read : -1;
  }
  if (from != INVALID_HANDLE_VALUE) CloseHandle(from);
  if (to != INVALID_HANDLE_VALUE && !CloseHandle(to)) copied = -1;
  if (copied >= 0 && digested) std::printf("digest %s\n", digest.Hex().c_str());
  return copied;
}

}  // namespace

int main(int argc, char** argv) {
  const bool plain = argc == 5 && std::string(argv[4]) == "plain";
  if (argc != 4 && !plain) {
    std::fprintf(stderr, "usage: bench_copy_pieces SOURCE TARGET PIECE_BYTES [plain]\n");
    return 2;
  }
  const auto piece = static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10));
  if (piece == 0) return 0;
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  const long long copied = Copy(argv[1], argv[2], piece, !plain);
  QueryPerformanceCounter(&end);
  std::printf("copied %lld bytes in %.1f ms\n", copied, Milliseconds(start, end));
  return copied >= 0 ? 0 : 1;
}
