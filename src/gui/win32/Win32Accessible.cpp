// The wrapped accessible object: everything the system's object answers,
// except what the layer's table says better. It reaches its control through
// the window at each call, so a client that keeps it after the window is
// gone gets the system object's answer for a dead window, not a dangling
// control.
#include "gui/win32/Win32Accessible.h"

#include <cstring>
#include <string>

#include "gui/Accessibility.h"
#include "gui/win32/Win32Oleacc.h"
#include "gui/win32/Win32Peer.h"
#include "platform/win32/Ole32.h"

namespace gui::win32 {

namespace {

namespace ole32 = platform::win32::ole32;

LONG MsaaRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame: return ROLE_SYSTEM_WINDOW;
    case AccessibleRole::Dialog: return ROLE_SYSTEM_DIALOG;
    case AccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::RadioButton: return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::Text: return ROLE_SYSTEM_TEXT;
    case AccessibleRole::Label: return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Grouping: return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::Pane: return ROLE_SYSTEM_PANE;
    case AccessibleRole::Graphic: return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::List: return ROLE_SYSTEM_LIST;
    case AccessibleRole::ComboBox: return ROLE_SYSTEM_COMBOBOX;
    case AccessibleRole::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
  }
  return ROLE_SYSTEM_CLIENT;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The layer's strings are in the ANSI code page.
HRESULT ToBstr(const std::string& text, BSTR* out) {
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  const int length = static_cast<int>(text.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
  *out = oleacc::SysAllocString(wide.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

bool OfOurDrawnClasses(HWND hwnd) {
  char name[32];
  if (!GetClassNameA(hwnd, name, sizeof name)) return false;
  return std::strcmp(name, kDrawnClass) == 0 || std::strcmp(name, kContainerClass) == 0;
}

class ClientObject final : public IAccessible {
 public:
  // `drawn`: role, value and state are ours too, not only the name.
  ClientObject(HWND hwnd, IAccessible* system, bool drawn)
      : hwnd_(hwnd), system_(system), drawn_(drawn) {}
  ~ClientObject() { system_->Release(); }
  ClientObject(const ClientObject&) = delete;
  ClientObject& operator=(const ClientObject&) = delete;

  // IUnknown. The children's enumeration and the window belong to the
  // system's object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    if (iid == IID_IEnumVARIANT || iid == IID_IOleWindow) return system_->QueryInterface(iid, out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: the system object's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return system_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                                   UINT* argError) override {
    return system_->Invoke(id, iid, lcid, flags, params, result, info, argError);
  }

  // What the layer's table decides.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    const TControl* control = ControlFor(child);
    if (!control) return system_->get_accName(child, name);
    return ToBstr(AccessibleNameOf(*control), name);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const TControl* control = ControlFor(child);
    if (!control || !drawn_) return system_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = MsaaRole(AccessibleRoleOf(*control));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    const TControl* control = ControlFor(child);
    if (!control || !drawn_) return system_->get_accValue(child, value);
    *value = nullptr;
    if (!AccessibleTraitsOf(control->WidgetKind()).hasValue) return DISP_E_MEMBERNOTFOUND;
    return ToBstr(AccessibleValueOf(*control), value);
  }
  // A hidden control is invisible also while its window is not yet made
  // or its parent's is hidden; a gauge is read, never changed by the user.
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT result = system_->get_accState(child, state);
    const TControl* control = ControlFor(child);
    if (FAILED(result) || !control || !drawn_ || state->vt != VT_I4) return result;
    if (!control->Showing()) state->lVal |= STATE_SYSTEM_INVISIBLE;
    if (AccessibleTraitsOf(control->WidgetKind()).hasValue) state->lVal |= STATE_SYSTEM_READONLY;
    return result;
  }

  // The rest: the system object's.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return system_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return system_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return system_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return system_->get_accHelp(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return system_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return system_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return system_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return system_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return system_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return system_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return system_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  // The control for a question about the object itself while its window
  // lives; null otherwise (the system's object answers).
  const TControl* ControlFor(const VARIANT& child) const {
    if (!IsSelf(child)) return nullptr;
    Win32Peer* peer = PeerOf(hwnd_);
    return peer ? &peer->Control() : nullptr;
  }

  LONG refs_ = 1;
  HWND hwnd_;
  IAccessible* system_;
  bool drawn_;
};

// Handing an object to a client marshals it, which needs COM on this
// thread. The program's own initialisation may still be held back until a
// shortcut is made (platform/win32/Shell.cpp), so the first question
// initialises the apartment for good: objects already handed out must
// outlive any question.
bool ComReady() {
  static thread_local const bool ready = [] {
    const HRESULT result = ole32::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
  }();
  return ready;
}

}  // namespace

LRESULT AnswerGetObject(Win32Peer& peer, WPARAM wp, LPARAM lp) {
  if (static_cast<LONG>(static_cast<DWORD>(lp)) != OBJID_CLIENT) return 0;
  const TControl& control = peer.Control();
  if (control.WidgetKind() == ControlKind::Form) return 0;
  HWND hwnd = peer.Handle();
  const bool drawn = OfOurDrawnClasses(hwnd);
  if (!drawn && (AccessibleTraitsOf(control.WidgetKind()).name != NameSource::GroupBox ||
                 AccessibleNameOf(control).empty()))
    return 0;
  if (!ComReady()) return 0;
  IAccessible* system = nullptr;
  if (FAILED(oleacc::CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible,
                                               reinterpret_cast<void**>(&system))))
    return 0;
  auto* object = new ClientObject(hwnd, system, drawn);
  const LRESULT result = oleacc::LresultFromObject(IID_IAccessible, wp, object);
  object->Release();
  return FAILED(static_cast<HRESULT>(result)) ? 0 : result;
}

void NotifyValueChanged(HWND hwnd) {
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace gui::win32
