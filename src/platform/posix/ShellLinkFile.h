// The bytes of a shell link file (MS-SHLLINK) for the three fields the
// program sets, and the UTF-8 / UTF-16 conversions the link object needs.
//
// Layout written (all integers little-endian; offsets from the file's start
// unless a record says otherwise):
//
//   ShellLinkHeader, 76 bytes
//     +0   u32  HeaderSize        0x0000004C
//     +4   u8[16] LinkCLSID       00021401-0000-0000-C000-000000000046
//                                 (01 14 02 00 00 00 00 00 C0 00 00 00 00 00 00 46)
//     +20  u32  LinkFlags         HasLinkInfo 0x02 when a path is set,
//                                 HasWorkingDir 0x10 when a working folder is set,
//                                 HasArguments 0x20 when arguments are set,
//                                 IsUnicode 0x80 always (StringData is UTF-16LE)
//     +24  u32  FileAttributes    FILE_ATTRIBUTE_NORMAL 0x80: the port does not
//                                 look at the target, so it claims nothing about it
//     +28  u64  CreationTime      0 (unknown target, as above)
//     +36  u64  AccessTime        0
//     +44  u64  WriteTime         0
//     +52  u32  FileSize          0
//     +56  i32  IconIndex         0
//     +60  u32  ShowCommand       SW_SHOWNORMAL 1
//     +64  u16  HotKey            0
//     +66  u16  Reserved1         0
//     +68  u32  Reserved2         0
//     +72  u32  Reserved3         0
//   (no LinkTargetIDList: HasLinkTargetIDList stays clear)
//   LinkInfo, when HasLinkInfo; offsets below are from the LinkInfo's start
//     +0   u32  LinkInfoSize               whole record
//     +4   u32  LinkInfoHeaderSize         0x24: the Unicode offsets follow
//     +8   u32  LinkInfoFlags              VolumeIDAndLocalBasePath 0x01
//     +12  u32  VolumeIDOffset             0x24
//     +16  u32  LocalBasePathOffset        after the VolumeID
//     +20  u32  CommonNetworkRelativeLinkOffset  0
//     +24  u32  CommonPathSuffixOffset     after LocalBasePath
//     +28  u32  LocalBasePathOffsetUnicode after CommonPathSuffix
//     +32  u32  CommonPathSuffixOffsetUnicode    after LocalBasePathUnicode
//     +36  VolumeID, 17 bytes
//            u32 VolumeIDSize 0x11, u32 DriveType DRIVE_FIXED 3,
//            u32 DriveSerialNumber 0, u32 VolumeLabelOffset 0x10,
//            u8  empty label (one NUL)
//     LocalBasePath               the program path as given, bytes + NUL
//     CommonPathSuffix            empty: one NUL
//     LocalBasePathUnicode        the program path in UTF-16LE + NUL u16
//     CommonPathSuffixUnicode     empty: one NUL u16
//   StringData, each u16 CountCharacters + that many UTF-16LE units, no NUL,
//   in this order and only when its flag is set:
//     WORKING_DIR                 the working folder
//     COMMAND_LINE_ARGUMENTS      the arguments
//   ExtraData: the TerminalBlock alone, u32 0
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform::posix {

inline constexpr std::uint32_t kLinkHeaderSize = 0x4C;
inline constexpr std::uint32_t kHasLinkInfo = 0x02;
inline constexpr std::uint32_t kHasWorkingDir = 0x10;
inline constexpr std::uint32_t kHasArguments = 0x20;
inline constexpr std::uint32_t kIsUnicode = 0x80;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;
inline constexpr std::uint32_t kShowNormal = 1;

// The fields as the program set them, in its byte strings (UTF-8 on POSIX).
struct ShellLinkFields {
  std::string path;
  std::string workingDirectory;
  std::string arguments;
};

// The whole link file. A field left empty is left out, with its flag.
// Nothing when a field is too long for its record (a StringData count is
// 16 bits): a truncated field would start the wrong program.
std::optional<std::string> EncodeShellLink(const ShellLinkFields& fields);

}  // namespace platform::posix
