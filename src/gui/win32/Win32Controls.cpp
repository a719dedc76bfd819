// The standard controls on the system's own classes: BUTTON (push buttons
// drawn by the peer, so that a glyph sits beside the caption as on a
// TBitBtn; check boxes; radio buttons), EDIT (single-line and memo),
// STATIC, LISTBOX and COMBOBOX.
#include <algorithm>
#include <string>

#include "gui/Buttons.h"
#include "gui/Forms.h"
#include "gui/win32/Win32Colors.h"
#include "gui/win32/Win32Dpi.h"
#include "gui/win32/Win32Peer.h"
#include "gui/win32/Win32Support.h"

namespace gui::win32 {

namespace {

// --- push buttons and bitmap buttons ---

class ButtonPeer : public Win32Peer {
 public:
  explicit ButtonPeer(TButton& button) : Win32Peer(button) {
    // BS_OWNERDRAW hands all painting to DrawItem. The system still tracks pressed, focused and
    // disabled, and reports them in itemState.
    CreateChild("BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, true);
  }

  TButton& Button() const { return static_cast<TButton&>(Control()); }

  // The answers here keep the dialog manager from undoing the owner drawing: it moves the default
  // mark with BM_SETSTYLE, which, if let through, would replace BS_OWNERDRAW with a plain push
  // button type.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
    switch (msg) {
      // The dialog manager presses the button that calls itself the
      // default one on Enter: the focused button does.
      case WM_GETDLGCODE:
        return DLGC_BUTTON | (HasFocus() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      // An owner-drawn button keeps its style; the frame is the peer's.
      case BM_SETSTYLE: return 0;
      // The dialog manager clicks a button by its access key: as the VCL
      // does, the button acts without taking the focus.
      case BM_CLICK:
        // The click goes straight to the layer, not through the system's simulated mouse press, so
        // the enabled and visible tests have to be made here. Returning 0 keeps the system from
        // also sending BN_CLICKED, which would count the press twice through Command.
        if (IsWindowEnabled(Handle()) && IsWindowVisible(Handle())) UserClicked(Control());
        return 0;
      default: break;
    }
    return Win32Peer::WindowProc(msg, wp, lp, handled);
  }

  void Command(WORD code) override {
    if (code == BN_CLICKED) UserClicked(Control());
  }

  void SetDefaultLook(bool on) override {
    if (on == defaultLook_) return;
    defaultLook_ = on;
    InvalidateRect(Handle(), nullptr, FALSE);
  }

  // The button window holds no copy of the glyph or its layout. DrawItem reads them from the
  // control at each paint, so a repaint is all the syncing needed; no erase is asked for, as the
  // frame fills the whole face.
  void SyncState() override { InvalidateRect(Handle(), nullptr, FALSE); }

  void DrawItem(const DRAWITEMSTRUCT& item) override;

  // The glyph and the caption side by side, inside the frame.
  SIZE CaptionExtent() const override {
    const Layout layout = LayoutOf(GetDC(Handle()), true);
    return {layout.totalW, std::max<LONG>(layout.glyphH, layout.text.cy)};
  }
  SIZE CaptionRoom() const override {
    const SIZE client = Win32Peer::CaptionRoom();
    return {client.cx - 2 * kFrame, client.cy - 2 * kFrame};
  }
  // The glyph and the caption, as DrawItem places them.
  POINT CaptionOrigin() const override {
    const Layout l = LayoutOf(GetDC(Handle()), true);
    const SIZE client = Win32Peer::CaptionRoom();
    return {(client.cx - l.totalW) / 2, client.cy / 2 - std::max<LONG>(l.glyphH, l.text.cy) / 2};
  }
  RECT TextBox() const override {
    const Layout l = LayoutOf(GetDC(Handle()), true);
    const SIZE client = Win32Peer::CaptionRoom();
    const LONG left = (client.cx - l.totalW) / 2 + l.glyphW + l.spacing;
    const LONG top = client.cy / 2 - l.text.cy / 2;
    return {left, top, left + l.text.cx, top + l.text.cy};
  }

 private:
  // The frame's width, the default frame and the 3-D edge together: GDI
  // draws them one pixel a line at every DPI.
  static constexpr int kFrame = 3;

  struct Layout {
    const TBitmap* glyph;
    int count, glyphW, glyphH, spacing, totalW;
    SIZE text;
  };
  Layout LayoutOf(HDC dc, bool release) const;

  bool defaultLook_ = false;
};

// Glyph and caption at the button's DPI: the glyph at its design size
// scaled, 4 design pixels between them.
ButtonPeer::Layout ButtonPeer::LayoutOf(HDC dc, bool release) const {
  static const TBitmap empty;
  const auto* bitBtn = dynamic_cast<const TBitBtn*>(&Button());
  Layout l{};
  l.glyph = bitBtn ? &bitBtn->Glyph() : &empty;
  l.count = bitBtn ? bitBtn->NumGlyphs() : 1;
  l.glyphW = l.glyph->Empty() ? 0 : Scaled(l.glyph->Width() / l.count);
  l.glyphH = l.glyph->Empty() ? 0 : Scaled(l.glyph->Height());
  const std::string& caption = Control().Caption();
  l.text = TextExtent(dc, Font(), caption);
  if (release) ReleaseDC(Handle(), dc);
  l.spacing = (l.glyphW > 0 && !caption.empty()) ? Scaled(4) : 0;
  l.totalW = l.glyphW + l.spacing + static_cast<int>(l.text.cx);
  return l;
}

// The VCL's TBitBtn layout: glyph left of the caption, 4 pixels apart,
// the pair centred; pressed, both move one pixel down and right.
void ButtonPeer::DrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  if (defaultLook_) {
    FrameRect(dc, &r, BrushOfRgb(FrameColor()));
    InflateRect(&r, -1, -1);
  }
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0));
  if (pressed) FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));

  const Layout l = LayoutOf(dc, false);
  const int glyphW = l.glyphW, glyphH = l.glyphH, spacing = l.spacing, totalW = l.totalW;
  const SIZE text = l.text;
  HFONT font = Font();
  const std::string& caption = Control().Caption();
  const int shift = pressed ? 1 : 0;
  const int x = item.rcItem.left + (item.rcItem.right - item.rcItem.left - totalW) / 2 + shift;
  const int midY = (item.rcItem.top + item.rcItem.bottom) / 2 + shift;
  if (glyphW > 0) {
    const int index = disabled && l.count >= 2 ? 1 : 0;
    DrawGlyph(dc, x, midY - glyphH / 2, *l.glyph, index, l.count, GetSysColor(COLOR_BTNFACE),
              disabled && l.count < 2, Dpi());
  }
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  RECT tr{x + glyphW + spacing, midY - text.cy / 2, x + totalW, midY - text.cy / 2 + text.cy};
  if (disabled) {
    OffsetRect(&tr, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &tr,
              DT_SINGLELINE | DT_NOCLIP);
    OffsetRect(&tr, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  } else {
    // The face is the system's, so the caption is in the scheme's colour.
    SetTextColor(dc, TextColorOf(Control().Font().Color, clBtnFace));
  }
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &tr, DT_SINGLELINE | DT_NOCLIP);
  SelectObject(dc, oldFont);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = r;
    InflateRect(&focus, -Scaled(3), -Scaled(3));
    DrawFocusRect(dc, &focus);
  }
}

// --- check boxes and radio buttons: the layer holds the state ---

class CheckPeer : public Win32Peer {
 public:
  CheckPeer(TControl& control, DWORD kind) : Win32Peer(control) {
    CreateChild("BUTTON", kind | WS_TABSTOP, 0, true);
  }

  void Command(WORD code) override {
    if (code == BN_CLICKED) UserClicked(Control());
  }

  void SyncState() override {
    // The kind selects the cast, so this peer must be made for check boxes and radio buttons and
    // nothing else. MakeStandardPeer sees to that.
    const bool checked = Control().WidgetKind() == ControlKind::CheckBox
                             ? static_cast<TCheckBox&>(Control()).Checked()
                             : static_cast<TRadioButton&>(Control()).Checked();
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Only the chosen radio button of a group is a Tab stop.
    if (Control().WidgetKind() == ControlKind::RadioButton) SetStyleBits(WS_TABSTOP, checked);
  }

  HBRUSH CtlColor(HDC dc) override {
    SetTextColor(dc, TextColorOf(Control().Font().Color, Control().Color()));
    SetBkColor(dc, BackColorOf(Control().Color()));
    return BrushOf(Control().Color());
  }

  // The system draws the box or circle at the window's DPI, as wide as a
  // menu's check mark, and the caption a few pixels to its right.
  SIZE CaptionRoom() const override {
    const SIZE client = Win32Peer::CaptionRoom();
    return {client.cx - BoxWidth(), client.cy};
  }
  POINT CaptionOrigin() const override {
    return {BoxWidth(), (Win32Peer::CaptionRoom().cy - CaptionExtent().cy) / 2};
  }

 private:
  int BoxWidth() const { return MetricForDpi(SM_CXMENUCHECK, Dpi()) + Scaled(4); }
};

// The room of a text that scrolls is its height: one line must show whole.
// Nothing when there is no text.
SIZE LineExtent(const Win32Peer& peer, bool hasText) {
  if (!hasText) return {0, 0};
  HDC dc = GetDC(peer.Handle());
  HGDIOBJ old = SelectObject(dc, peer.Font());
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(peer.Handle(), dc);
  return {0, tm.tmHeight};
}

// --- edits ---

class EditPeer : public Win32Peer {
 public:
  explicit EditPeer(TEdit& edit) : Win32Peer(edit) {
    CreateChild("EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, true);
  }

  SIZE CaptionExtent() const override { return LineExtent(*this, !Edit().Text().empty()); }

  TEdit& Edit() const { return static_cast<TEdit&>(Control()); }

  void Command(WORD code) override {
    // A single-line edit sends EN_CHANGE for text set by the program as well as for typing. The
    // syncing_ test keeps the layer's own updates from coming back as edits by the user.
    if (code == EN_CHANGE && !syncing_) UserEditedText(Edit(), WindowText());
  }

  void SyncText() override {
    // Setting the text moves the caret to the start. After typing, the window already holds what
    // the layer was told, so the comparison leaves the caret where the user has it.
    if (WindowText() != Edit().Text()) SetWindowTextFromControl(Edit().Text());
  }
  void SyncState() override { SendMessageA(Handle(), EM_SETREADONLY, Edit().ReadOnly(), 0); }

  int SelStart() const override {
    DWORD start = 0, end = 0;
    // The positions are fetched through pointers because the packed return value has only 16 bits
    // for each. The end is the position after the last selected character, so start 2 and end 5
    // mean a length of 3.
    SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
  }
  int SelLength() const override {
    DWORD start = 0, end = 0;
    SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
  }
  void SetSelection(int start, int length) override {
    SendMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(start),
                 static_cast<LPARAM>(start + length));
  }
};

// A memo keeps Enter and Esc from the dialog manager: Enter is a line
// break while it wants returns and nothing otherwise, Esc is nothing; Tab
// moves on as from any control.
class MemoPeer : public Win32Peer {
 public:
  explicit MemoPeer(TMemo& memo) : Win32Peer(memo) {
    CreateChild("EDIT", ES_MULTILINE | WS_TABSTOP, 0, true);
  }

  SIZE CaptionExtent() const override { return LineExtent(*this, Memo().Lines().Count() > 0); }

  TMemo& Memo() const { return static_cast<TMemo&>(Control()); }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
    switch (msg) {
      case WM_GETDLGCODE: {
        LRESULT code = CallDefault(msg, wp, lp);
        const auto* m = reinterpret_cast<const MSG*>(lp);
        // A multi-line edit claims all keys. Both claims are withdrawn just for a Tab press, which
        // lets the dialog manager move the focus; lp is null when the question is not about a
        // particular key, and the answer then stays the system's.
        if (m && m->message == WM_KEYDOWN && m->wParam == VK_TAB)
          code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS);
        return code;
      }
      case WM_KEYDOWN:
        // Stopped before the system's edit sees them: without ES_WANTRETURN, its Enter would press
        // the dialog's default button.
        if (KeptKey(wp)) return 0;
        if (wp == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
          SendMessageA(Handle(), EM_SETSEL, 0, -1);
          return 0;
        }
        break;
      case WM_CHAR:
        // TranslateMessage queues a character for a key even when its WM_KEYDOWN was swallowed, so
        // Enter, Esc and Ctrl+A (0x01) have to be stopped here a second time. Enter passes when
        // the memo takes returns.
        if (wp == '\r' || wp == 0x1B || wp == 0x01) {
          if (!(wp == '\r' && WantsReturn())) return 0;
        }
        break;
      default: break;
    }
    return Win32Peer::WindowProc(msg, wp, lp, handled);
  }

  void Command(WORD code) override {
    if (code == EN_CHANGE && !syncing_) UserEditedMemo(Memo(), WindowText());
  }

  // A memo's text lives in Lines, and SyncState carries it to the window.
  void SyncText() override {}

  // A memo made with its form's windows is made with its style, rather
  // than made and made again.
  void CreateHandle() override {
    SetChildStyle(Style());
    Win32Peer::CreateHandle();
  }

  void SyncState() override {
    const TMemo& memo = Memo();
    std::string text;
    // The edit control breaks lines at "\r\n". The break goes between lines, not after the last:
    // "a" and "b" become "a\r\nb", and no lines give an empty text.
    for (int i = 0; i < memo.Lines().Count(); ++i) {
      if (i) text += "\r\n";
      text += memo.Lines()[i];
    }
    // The style comes first because it may replace the window; the text and the read-only flag
    // must reach the one that stays. The two WS_ bits are added because ApplyStyle compares with
    // the style read back from a live child window.
    ApplyStyle(Style() | WS_CHILD | WS_CLIPSIBLINGS);
    // A multi-line edit sends no EN_CHANGE for text set this way, so Command does not take it for
    // typing. Equal text is skipped to spare the caret and scroll position.
    if (WindowText() != text) SetWindowTextA(Handle(), text.c_str());
    SendMessageA(Handle(), EM_SETREADONLY, memo.ReadOnly(), 0);
  }

  int TopLine() const override {
    return static_cast<int>(SendMessageA(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
  }

 private:
  bool WantsReturn() const { return Memo().WantReturns() && !Memo().ReadOnly(); }

  DWORD Style() const {
    const TMemo& memo = Memo();
    DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP;
    style |= memo.Alignment() == taCenter         ? ES_CENTER
             : memo.Alignment() == taRightJustify ? ES_RIGHT
                                                  : ES_LEFT;
    // A multi-line edit wraps at its right edge unless it may scroll sideways.
    if (!memo.WordWrap()) style |= ES_AUTOHSCROLL;
    if (memo.ScrollBars() == ssVertical || memo.ScrollBars() == ssBoth) style |= WS_VSCROLL;
    if (memo.ScrollBars() == ssHorizontal || memo.ScrollBars() == ssBoth) style |= WS_HSCROLL;
    // This ties the style to ReadOnly too: switching it on a memo that wants returns changes the
    // style, and ApplyStyle then makes the window anew.
    if (WantsReturn()) style |= ES_WANTRETURN;
    return style;
  }
  bool KeptKey(WPARAM vk) const { return vk == VK_ESCAPE || (vk == VK_RETURN && !WantsReturn()); }

  // Alignment, wrapping and scroll bars are fixed when an edit is made:
  // a change of them makes the window anew in the same place.
  void ApplyStyle(DWORD style) {
    // These bits change during the window's life, outside Style(). They are left out of the
    // comparison, or a hidden or disabled memo would be remade at each sync, and are carried over
    // to the new window.
    const DWORD keep = WS_VISIBLE | WS_DISABLED | WS_GROUP | ES_READONLY;
    const auto current = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE));
    if ((current & ~keep) == style) return;
    const auto ex = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_EXSTYLE));
    Recreate("EDIT", style | (current & keep), ex);
  }
};

// --- labels ---

class LabelPeer : public Win32Peer {
 public:
  explicit LabelPeer(TLabel& label) : Win32Peer(label) { CreateChild("STATIC", SS_LEFT, 0, true); }
  TLabel& Label() const { return static_cast<TLabel&>(Control()); }

  void SyncState() override {
    const TAlignment a = Label().Alignment();
    // The alignments are values of one field, not free flags: SS_CENTER is 1 and SS_RIGHT is 2,
    // and both together make 3, which is SS_ICON. So the old one is cleared before the new one is
    // set.
    SetStyleBits(SS_CENTER | SS_RIGHT, false);
    if (a == taCenter) SetStyleBits(SS_CENTER, true);
    if (a == taRightJustify) SetStyleBits(SS_RIGHT, true);
    // With this bit an ampersand is shown as it stands; without it, it underlines the next
    // character.
    SetStyleBits(SS_NOPREFIX, !Label().ShowAccelChar());
    InvalidateRect(Handle(), nullptr, TRUE);
  }

  // A static of SS_LEFT breaks its lines between words, as wide as it is.
  SIZE CaptionExtent() const override {
    const std::string& text = Control().Caption();
    if (text.empty()) return {0, 0};
    const SIZE room = CaptionRoom();
    RECT r{0, 0, room.cx, 0};
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, Font());
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS |
                  (Label().ShowAccelChar() ? 0 : DT_NOPREFIX));
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    return {r.right - r.left, r.bottom - r.top};
  }

  POINT CaptionOrigin() const override {
    const LONG spare = CaptionRoom().cx - CaptionExtent().cx;
    const TAlignment a = Label().Alignment();
    return {a == taCenter ? spare / 2 : a == taRightJustify ? spare : 0, 0};
  }

  HBRUSH CtlColor(HDC dc) override {
    SetTextColor(dc, TextColorOf(Control().Font().Color, Control().Color()));
    if (Label().Transparent()) {
      SetBkMode(dc, TRANSPARENT);
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    SetBkColor(dc, BackColorOf(Control().Color()));
    return BrushOf(Control().Color());
  }
};

// --- lists ---

void FillList(HWND hwnd, const TStrings& items, UINT reset, UINT add, UINT count, UINT get) {
  // Compares the window's items with the layer's and refills only on a difference, as a reset
  // would lose the scroll position and selection. The message numbers are parameters because list
  // boxes and combo boxes use different ones for the same four requests.
  bool same = static_cast<int>(SendMessageA(hwnd, count, 0, 0)) == items.Count();
  for (int i = 0; same && i < items.Count(); ++i) {
    char buffer[1024] = {};
    const LRESULT n =
        SendMessageA(hwnd, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    // An error comes back as a negative length, which must be ruled out before it is turned into a
    // size; it counts as a difference and leads to a refill.
    same = n >= 0 && items[i] == std::string(buffer, static_cast<std::size_t>(n));
  }
  if (same) return;
  SendMessageA(hwnd, reset, 0, 0);
  for (const std::string& item : items.Lines())
    SendMessageA(hwnd, add, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

class ListBoxPeer : public Win32Peer {
 public:
  explicit ListBoxPeer(TListBox& list) : Win32Peer(list) {
    // Without LBS_NOTIFY the list would send neither of the codes that Command waits for.
    // LBS_NOINTEGRALHEIGHT keeps the height the form gives, instead of trimming it to whole rows.
    // No sorting style is set, so window and layer indexes agree.
    CreateChild("LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                WS_EX_CLIENTEDGE, true);
  }
  TListBox& List() const { return static_cast<TListBox&>(Control()); }

  SIZE CaptionExtent() const override { return LineExtent(*this, List().Items().Count() > 0); }

  void Command(WORD code) override {
    if (syncing_) return;
    if (code == LBN_SELCHANGE)
      UserSelected(List(), static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0)));
    if (code == LBN_DBLCLK) UserDoubleClicked(List());
  }

  void SyncState() override {
    FillList(Handle(), List().Items(), LB_RESETCONTENT, LB_ADDSTRING, LB_GETCOUNT, LB_GETTEXT);
    // Comes after FillList, since a refill drops the selection. An index of -1 clears it.
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(List().ItemIndex()), 0);
  }
};

// The height the layer gives a combo box is its closed height; the
// window is as tall as the open list.
class ComboBoxPeer : public Win32Peer {
 public:
  explicit ComboBoxPeer(TComboBox& combo) : Win32Peer(combo) {
    CreateChild("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, true);
  }
  TComboBox& Combo() const { return static_cast<TComboBox&>(Control()); }

  void Command(WORD code) override {
    if (code == CBN_SELCHANGE && !syncing_) {
      UserPicked(Combo(), static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0)));
    }
  }

  TRect WindowBounds() const override {
    TRect r = Control().BoundsRect();
    // Adds room for the dropped list: a combo box from 100 to 121 gets a window down to 321, while
    // the layer's own bounds stay as they are.
    r.Bottom += 200;
    return r;
  }

  // The closed box: the chosen item's text beside the drop-down button.
  SIZE CaptionExtent() const override {
    const TComboBox& combo = Combo();
    const std::string text =
        combo.ItemIndex() >= 0 ? combo.Items()[combo.ItemIndex()] : std::string();
    HDC dc = GetDC(Handle());
    SIZE size = TextExtent(dc, Font(), text);
    ReleaseDC(Handle(), dc);
    size.cy = LineExtent(*this, true).cy;
    return size;
  }
  SIZE CaptionRoom() const override {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(Handle(), &info);
    return {info.rcItem.right - info.rcItem.left, info.rcItem.bottom - info.rcItem.top};
  }

  void SyncState() override {
    FillList(Handle(), Combo().Items(), CB_RESETCONTENT, CB_ADDSTRING, CB_GETCOUNT, CB_GETLBTEXT);
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Combo().ItemIndex()), 0);
  }
};

}  // namespace

// The casts rely on WidgetKind matching the control's real class. A bitmap button shares the push
// button's peer, which looks for the glyph itself when drawing. Null means the kind has no
// standard control here, so the caller has to test for it.
std::unique_ptr<ControlPeer> MakeStandardPeer(TControl& control) {
  switch (control.WidgetKind()) {
    case ControlKind::Button:
    case ControlKind::BitBtn: return std::make_unique<ButtonPeer>(static_cast<TButton&>(control));
    case ControlKind::Edit: return std::make_unique<EditPeer>(static_cast<TEdit&>(control));
    case ControlKind::Memo: return std::make_unique<MemoPeer>(static_cast<TMemo&>(control));
    case ControlKind::Label: return std::make_unique<LabelPeer>(static_cast<TLabel&>(control));
    // BS_CHECKBOX does not toggle itself when clicked, so its mark waits for SyncState.
    // BS_AUTORADIOBUTTON does mark itself and clears the others of its group; SyncState then sets
    // it to what the layer holds.
    case ControlKind::CheckBox: return std::make_unique<CheckPeer>(control, BS_CHECKBOX);
    case ControlKind::RadioButton: return std::make_unique<CheckPeer>(control, BS_AUTORADIOBUTTON);
    case ControlKind::ListBox:
      return std::make_unique<ListBoxPeer>(static_cast<TListBox&>(control));
    case ControlKind::ComboBox:
      return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control));
    default: return nullptr;
  }
}

}  // namespace gui::win32
