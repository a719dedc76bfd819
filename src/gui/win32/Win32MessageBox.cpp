// The system's message box, for the default error display only: the stop
// icon, one "OK", the application title. Every other message is a form the
// layer builds (gui/MessageForm.cpp), so the system's box never has to be
// given words of the program's own.
#include "gui/Dialogs.h"
#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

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

}  // namespace

TModalResult ShowSystemMessageBox(const MessageBoxRequest& request, HWND owner) {
  MessageBoxA(owner, request.text.c_str(), request.title.c_str(),
              MB_OK | IconOf(request.icon) | MB_APPLMODAL);
  return MessageButtonResult(mbOK);
}

}  // namespace gui::win32
