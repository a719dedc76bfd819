// The control tree: TControl (position, size, text, state, font, colour,
// click) and TWinControl (a control that can hold the focus and children).
// A control is made with its parent, which owns it and deletes it; the
// toolkit's widget behind it is the backend's peer.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui/Classes.h"
#include "gui/Graphics.h"

namespace gui {

class ControlPeer;  // the backend's side of a control (gui/Peer.h)
class TWinControl;
class TForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// What kind of toolkit widget stands behind a control.
enum class ControlKind {
  Form,
  Button,
  BitBtn,
  Edit,
  Memo,
  Label,
  GroupBox,
  Panel,
  Image,
  CheckBox,
  RadioButton,
  ListBox,
  ComboBox,
  Gauge
};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

class TControl : public TObject {
 public:
  ~TControl() override;

  ControlKind WidgetKind() const { return kind_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TWinControl* Parent() const { return parent_; }
  // The form this control sits on (itself for a form).
  TForm* OwnerForm();

  int Left() const;
  int Top() const;
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  virtual void SetBounds(int left, int top, int width, int height);
  // Position within the parent's client area, after alignment.
  TRect BoundsRect() const { return bounds_; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // Caption and Text are the same string, as on a VCL control.
  const std::string& Caption() const { return text_; }
  void SetCaption(const std::string& text) { SetText(text); }
  virtual const std::string& Text() const { return text_; }
  virtual void SetText(const std::string& text);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and enabled itself and along every parent up to its form, and
  // that form shown: what a key needs before it may act on the control.
  bool Showing() const;
  bool EnabledAll() const;

  // A control uses its parent's font and colour until it is given its own
  // (ParentFont / ParentColor become false).
  const TFont& Font() const;
  void SetFont(const TFont& font);
  bool ParentFont() const { return parentFont_; }
  TColor Color() const;
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }

  // Paints the control now, without waiting for the event loop.
  virtual void Repaint();

  TNotifyEvent OnClick;
  // Runs OnClick (for a button also sets its form's modal result first).
  virtual void Click();

  ControlPeer* Peer() const { return peer_.get(); }

 protected:
  // parent is null only for a form.
  TControl(TWinControl* parent, ControlKind kind, TColor defaultColor, bool parentColor);
  void CreatePeer();
  virtual void FontChanged();
  const std::string& RawText() const { return text_; }
  void StoreText(const std::string& text) { text_ = text; }

 private:
  friend class TWinControl;
  void ApplyBounds(const TRect& rect);
  void PropagateFont();
  void PropagateColor();

  ControlKind kind_;
  TWinControl* parent_;
  std::string name_;
  TRect bounds_;
  TAlign align_ = alNone;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
  TFont font_;
  bool parentFont_ = true;
  TColor color_;
  bool parentColor_;
  std::unique_ptr<ControlPeer> peer_;
};

// A control that has no window of its own: never focused, never a tab stop.
class TGraphicControl : public TControl {
 protected:
  using TControl::TControl;
};

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  // Children in creation order (the order of alignment and of painting).
  const std::vector<TControl*>& Controls() const { return children_; }

  // Position among the parent's windowed children in Tab order; setting it
  // moves the control and shifts the others, as the VCL does.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool stop) { tabStop_ = stop; }
  // The windowed children in Tab order.
  std::vector<TWinControl*> TabList() const;

  bool Focused() const;
  // Showing and enabled all the way up.
  bool CanFocus() const;
  // Throws base::Exception("Cannot focus a disabled or invisible window")
  // when CanFocus is false.
  void SetFocus();

  // The client area children are placed in (a panel's bevels inset it).
  virtual TRect ClientRect() const;
  // Places the aligned children again (after a size, border or visibility change).
  void Realign();

 protected:
  TWinControl(TWinControl* parent, ControlKind kind, TColor defaultColor, bool parentColor,
              bool tabStop);
  // Deletes the children, last made first (a form does it before its own
  // parts go, so that children can still reach it).
  void DestroyChildren();

 private:
  friend class TControl;
  void Adopt(TControl* child);
  void Release(TControl* child);

  std::vector<TControl*> children_;  // owned
  std::vector<TWinControl*> tabOrder_;
  bool tabStop_;
};

}  // namespace gui
