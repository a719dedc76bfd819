// The application peer: the message loop, where keys go through the
// system's dialog manager (IsDialogMessage) on the window they belong to,
// and the default error display on the system's box (Win32MessageBox.cpp).
//
// The program declares no DPI awareness, on purpose: on a screen above 96
// dpi the system scales its windows as a whole, so every position and
// size stays the 96-dpi pixel that the forms give.
#include <deque>
#include <functional>
#include <utility>

#include "gui/Forms.h"
#include "gui/MakeApplication.h"
#include "gui/win32/Win32Peer.h"

namespace gui::win32 {

namespace {

bool IsKeyMessage(UINT msg) { return msg >= WM_KEYFIRST && msg <= WM_KEYLAST; }

// The form a key belongs to: the top-level window of the backend's own
// class that holds the window the key was sent to.
HWND FormWindowOf(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  Win32Peer* peer = PeerOf(root);
  return peer && peer->Control().WidgetKind() == ControlKind::Form ? root : nullptr;
}

void DispatchOne(MSG& msg) {
  if (IsKeyMessage(msg.message)) {
    HWND form = FormWindowOf(msg.hwnd);
    // The layer's Tab order and tab stops may have changed since the form
    // was shown; the dialog manager reads them from the windows.
    if (form && msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
      ArrangeTabOrder(static_cast<TWinControl&>(PeerOf(form)->Control()));
    }
    if (form && IsDialogMessageA(form, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

// A message-only window that runs what the tests post into the loop.
class Poster {
 public:
  Poster() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TTovraPoster";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, nullptr);
  }
  ~Poster() { DestroyWindow(hwnd_); }
  Poster(const Poster&) = delete;
  Poster& operator=(const Poster&) = delete;

  void Post(std::function<void()> action) {
    actions_.push_back(std::move(action));
    PostMessageA(hwnd_, WM_APP, 0, 0);
  }
  std::size_t Pending() const { return actions_.size(); }
  bool Carries(const MSG& msg) const { return msg.hwnd == hwnd_ && msg.message == WM_APP; }
  // Queues again a message of ours taken out of the queue but not run.
  void Requeue() { PostMessageA(hwnd_, WM_APP, 0, 0); }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_;
  std::deque<std::function<void()>> actions_;
};

Poster* g_poster = nullptr;

LRESULT CALLBACK Poster::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_APP || !g_poster || g_poster->actions_.empty())
    return DefWindowProcA(hwnd, msg, wp, lp);
  std::function<void()> action = std::move(g_poster->actions_.front());
  g_poster->actions_.pop_front();
  Application().Guard(action);
  return 0;
}

class Win32ApplicationPeer : public ApplicationPeer {
 public:
  Win32ApplicationPeer() {
    RegisterWindowClasses();
    ApplicationWindow();
    g_poster = &poster_;
  }
  ~Win32ApplicationPeer() override { g_poster = nullptr; }

  std::unique_ptr<ControlPeer> CreateControlPeer(TControl& control) override {
    return MakeControlPeer(control);
  }

  void Exec() override {
    quit_ = false;
    while (!quit_ && PumpOneMessage()) {
    }
  }

  void Quit() override {
    quit_ = true;
    PostMessageA(nullptr, WM_NULL, 0, 0);
  }

  // Runs what is queued, but of the posted actions only those queued on
  // entry, as Qt's processEvents does: an action that posts itself again
  // (a test's watcher waiting for a window) runs at the next call or in a
  // modal loop, instead of keeping this one from returning.
  void ProcessEvents() override {
    std::size_t due = poster_.Pending();
    int held = 0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (poster_.Carries(msg)) {
        if (due == 0) {
          ++held;
          continue;
        }
        --due;
      }
      DispatchOne(msg);
    }
    for (; held > 0; --held) poster_.Requeue();
  }

  TModalResult ShowMessageBox(const MessageBoxRequest& request) override {
    HWND owner = ModalOwner(nullptr);
    const TModalResult result = ShowSystemMessageBox(request, owner);
    ActivateAfterModal(owner);
    return result;
  }

  TPoint TextExtent(const TFont& font, const std::string& text, int wrapWidth) override {
    return MessageTextExtent(font, text, wrapWidth);
  }
  TBitmap StockIcon(MessageIcon icon, TColor background) override {
    return StockMessageIcon(icon, background);
  }
  int ScreenWidth() override { return win32::ScreenWidth(); }

  void SetTitle(const std::string& title) override { SetApplicationTitle(title); }
  void ListenForLaterStarts(const std::string&, std::function<void()> arrived) override {
    MarkRunningProgram(std::move(arrived));
  }
  bool BringRunningProgramForward(const std::string&) override {
    return win32::BringRunningProgramForward();
  }

  TBitmap DecodeImage(std::string_view bytes) override { return DecodePicture(bytes); }

  void Post(std::function<void()> action) { poster_.Post(std::move(action)); }

 private:
  Poster poster_;
  bool quit_ = false;
};

}  // namespace

bool PumpOneMessage() {
  MSG msg;
  const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
  if (got <= 0) {
    if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // for the loops outside this one
    return false;
  }
  DispatchOne(msg);
  return true;
}

void DispatchForTest(MSG& msg) { DispatchOne(msg); }

void PostToLoop(std::function<void()> action) {
  static_cast<Win32ApplicationPeer&>(Application().Peer()).Post(std::move(action));
}

}  // namespace gui::win32

namespace gui {

std::unique_ptr<TApplication> MakeApplication() {
  return std::make_unique<TApplication>([](TApplication&) -> std::unique_ptr<ApplicationPeer> {
    return std::make_unique<win32::Win32ApplicationPeer>();
  });
}

}  // namespace gui
