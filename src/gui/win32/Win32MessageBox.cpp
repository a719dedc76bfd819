// Message boxes on MessageBoxA, with the program's own button texts.
//
// The system box brings the look, the icon, the sound and the keys users
// know, but it names its buttons in the system's language ("Igen", "Nem"
// on a Hungarian Windows) and a Yes/No box has neither a close box nor Esc.
// So the box is opened with a Cancel button more than asked for, which
// gives it both, each answering IDCANCEL. A CBT hook catches the box as it
// is made and wraps its window procedure; once the system has laid the box
// out (WM_INITDIALOG has returned: activation may come before it, so the
// hook cannot act at HCBT_ACTIVATE), the wrapper renames the buttons, hides
// that extra Cancel and centres the other two again. Working on the system's
// own box keeps its layout rules (sizes follow the text and the system font)
// with no dialog of our own to keep in step with them.
#include <array>
#include <string>
#include <utility>

#include "gui/Dialogs.h"
#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

// The buttons in the order MessageBox lays them out, with their ids.
constexpr std::array<std::pair<TMsgDlgButtons, int>, 7> kButtons{{{mbAbort, IDABORT},
                                                                  {mbRetry, IDRETRY},
                                                                  {mbIgnore, IDIGNORE},
                                                                  {mbYes, IDYES},
                                                                  {mbOK, IDOK},
                                                                  {mbNo, IDNO},
                                                                  {mbCancel, IDCANCEL}}};

// Yes and No without Cancel get the hidden Cancel (see above).
bool WantsHiddenCancel(TMsgDlgButtons buttons) { return buttons == mbYesNo; }

UINT TypeOf(TMsgDlgButtons buttons) {
  if (buttons == (mbYes | mbNo | mbCancel) || WantsHiddenCancel(buttons)) return MB_YESNOCANCEL;
  if (buttons == (mbOK | mbCancel)) return MB_OKCANCEL;
  if (buttons == (mbAbort | mbRetry | mbIgnore)) return MB_ABORTRETRYIGNORE;
  if (buttons == (mbRetry | mbCancel)) return MB_RETRYCANCEL;
  return MB_OK;
}

UINT IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return MB_ICONSTOP;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::None: break;
  }
  return 0;
}

// The place of the default button among the box's buttons.
UINT DefaultOf(const MessageBoxRequest& request) {
  int place = 0;
  for (const auto& [button, id] : kButtons) {
    if (!(request.buttons & button)) continue;
    if (button == request.defaultButton) break;
    ++place;
  }
  return place == 1 ? MB_DEFBUTTON2 : place == 2 ? MB_DEFBUTTON3 : MB_DEFBUTTON1;
}

TModalResult ResultOf(int id, const MessageBoxRequest& request) {
  for (const auto& [button, buttonId] : kButtons) {
    if (buttonId != id) continue;
    // Esc and the close box answer IDCANCEL; without a Cancel of its own
    // the box answers with its escape button.
    if (id == IDCANCEL && !(request.buttons & mbCancel))
      return MessageButtonResult(request.escapeButton);
    return MessageButtonResult(button);
  }
  return mrNone;
}

const MessageBoxRequest* g_request = nullptr;
HHOOK g_hook = nullptr;
// The box being laid out, the request it shows and its own procedure.
HWND g_box = nullptr;
const MessageBoxRequest* g_boxRequest = nullptr;
WNDPROC g_boxProc = nullptr;

bool IsDialogBox(HWND hwnd) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return std::string(name) == "#32770";
}

RECT RectInParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void MoveTo(HWND control, int left) {
  const RECT r = RectInParent(control);
  SetWindowPos(control, nullptr, left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Yes and No stand where the system puts a pair: centred in the box where
// it centres its buttons (Wine, older Windows), at the right end where it
// lines them up there (later Windows), each then moving one place right.
void HideCancel(HWND box) {
  HWND yes = GetDlgItem(box, IDYES), no = GetDlgItem(box, IDNO), cancel = GetDlgItem(box, IDCANCEL);
  if (!yes || !no || !cancel) return;
  const RECT first = RectInParent(yes), last = RectInParent(cancel);
  const LONG step = RectInParent(no).left - first.left;
  RECT client;
  GetClientRect(box, &client);
  const LONG leftGap = first.left, rightGap = client.right - last.right;
  const bool centred = leftGap - rightGap < step / 2 && rightGap - leftGap < step / 2;
  const LONG pairWidth = step + (last.right - last.left);
  const LONG left = centred ? (client.right - pairWidth) / 2 : first.left + step;
  ShowWindow(cancel, SW_HIDE);
  SetWindowTextA(cancel, "");  // no access key left to reach it
  SetWindowLongPtrA(cancel, GWL_STYLE, GetWindowLongPtrA(cancel, GWL_STYLE) & ~WS_TABSTOP);
  MoveTo(yes, left);
  MoveTo(no, left + step);
}

void Adjust(HWND box, const MessageBoxRequest& request) {
  for (const auto& [button, id] : kButtons) {
    HWND control = GetDlgItem(box, id);
    if (control) SetWindowTextA(control, MessageButtonCaption(button).c_str());
  }
  if (WantsHiddenCancel(request.buttons)) HideCancel(box);
}

// Wraps the box's procedure until its layout is done, then steps aside.
LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const WNDPROC original = g_boxProc;
  const LRESULT result = CallWindowProcA(original, hwnd, msg, wp, lp);
  if (msg == WM_INITDIALOG && hwnd == g_box) {
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    g_box = nullptr;
    Adjust(hwnd, *std::exchange(g_boxRequest, nullptr));
  }
  return result;
}

LRESULT CALLBACK BoxHook(int code, WPARAM wp, LPARAM lp) {
  HWND hwnd = reinterpret_cast<HWND>(wp);
  if (code == HCBT_CREATEWND && g_request && !g_box && IsDialogBox(hwnd)) {
    g_box = hwnd;
    g_boxRequest = std::exchange(g_request, nullptr);
    g_boxProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc)));
  }
  return CallNextHookEx(g_hook, code, wp, lp);
}

// The hook for the length of one box; a box shown from inside another's
// loop (an error display) brings its own and puts the outer one back.
class BoxHookScope {
 public:
  explicit BoxHookScope(const MessageBoxRequest& request)
      : savedRequest_(std::exchange(g_request, &request)),
        savedHook_(std::exchange(
            g_hook, SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId()))) {}
  ~BoxHookScope() {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_box = nullptr;  // a box that failed before its layout leaves nothing behind
    g_boxRequest = nullptr;
    g_hook = savedHook_;
    g_request = savedRequest_;
  }
  BoxHookScope(const BoxHookScope&) = delete;
  BoxHookScope& operator=(const BoxHookScope&) = delete;

 private:
  const MessageBoxRequest* savedRequest_;
  HHOOK savedHook_;
};

}  // namespace

TModalResult ShowSystemMessageBox(const MessageBoxRequest& request, HWND owner) {
  const UINT flags =
      TypeOf(request.buttons) | IconOf(request.icon) | DefaultOf(request) | MB_APPLMODAL;
  BoxHookScope hook(request);
  const int id = MessageBoxA(owner, request.text.c_str(), request.title.c_str(), flags);
  return ResultOf(id, request);
}

}  // namespace gui::win32
