// One Restart Manager session per question: the files registered, the list
// of the programs that hold them read, the session ended.
#include "platform/win32/RestartManager.h"

#include <algorithm>

#include "platform/AnsiText.h"
#include "platform/win32/SystemLibrary.h"
#include "platform/win32/WindowsSupport.h"

namespace platform::win32 {

namespace {

using StartSession = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using RegisterResources = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT,
                                         LPCWSTR*);
using GetList = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, DWORD*);
using EndSession = DWORD(WINAPI*)(DWORD);

struct RestartManager {
  StartSession start = nullptr;
  RegisterResources registerFiles = nullptr;
  GetList list = nullptr;
  EndSession end = nullptr;
  bool Loaded() const { return start && registerFiles && list && end; }
};

const RestartManager& Functions() {
  static const RestartManager functions = [] {
    RestartManager rm;
    HMODULE module = LoadSystemLibrary("rstrtmgr.dll");
    ResolveFunction(module, "RmStartSession", rm.start);
    ResolveFunction(module, "RmRegisterResources", rm.registerFiles);
    ResolveFunction(module, "RmGetList", rm.list);
    ResolveFunction(module, "RmEndSession", rm.end);
    return rm;
  }();
  return functions;
}

// The list may grow between asking its size and reading it: ask again.
std::vector<RM_PROCESS_INFO> ListOf(const RestartManager& rm, DWORD session) {
  std::vector<RM_PROCESS_INFO> infos;
  for (int attempt = 0; attempt < 3; ++attempt) {
    UINT needed = 0;
    UINT count = static_cast<UINT>(infos.size());
    DWORD reasons = 0;
    const DWORD status = rm.list(session, &needed, &count, infos.data(), &reasons);
    if (status == ERROR_SUCCESS) {
      infos.resize(count);
      return infos;
    }
    if (status != ERROR_MORE_DATA) return {};
    infos.resize(needed);
  }
  return {};
}

}  // namespace

std::vector<std::string> ProgramsHolding(const std::vector<std::string>& paths) {
  const RestartManager& rm = Functions();
  if (!rm.Loaded() || paths.empty()) return {};
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (rm.start(&session, 0, key) != ERROR_SUCCESS) return {};
  std::vector<std::u16string> wide;
  for (const std::string& path : paths) wide.push_back(AnsiToWide(path));
  std::vector<LPCWSTR> names;
  for (const std::u16string& name : wide) names.push_back(reinterpret_cast<LPCWSTR>(name.c_str()));
  std::vector<std::string> programs;
  if (rm.registerFiles(session, static_cast<UINT>(names.size()), names.data(), 0, nullptr, 0,
                       nullptr) == ERROR_SUCCESS) {
    for (const RM_PROCESS_INFO& info : ListOf(rm, session)) {
      const std::string name = WideToAnsi(reinterpret_cast<const char16_t*>(info.strAppName));
      if (!name.empty() && std::find(programs.begin(), programs.end(), name) == programs.end()) {
        programs.push_back(name);
      }
    }
  }
  rm.end(session);
  return programs;
}

}  // namespace platform::win32
