// The control tree: ownership, inherited fonts and colours, visibility
// along the parents, Tab order and the alignment of children.
#include "gui/Controls.h"

#include <algorithm>

#include "base/Exception.h"
#include "gui/Forms.h"
#include "gui/Peer.h"

namespace gui {

TControl::TControl(TWinControl* parent, ControlKind kind, TColor defaultColor, bool parentColor)
    : kind_(kind), parent_(parent), color_(defaultColor), parentColor_(parentColor) {
  // The parent lists the child from here on, but peer_ stays null until CreatePeer runs; the
  // setters check for that and just store their values.
  if (parent_) parent_->Adopt(this);
}

TControl::~TControl() {
  // When a form gets here its TForm part is already destroyed, so it must not be fetched through
  // OwnerForm() and used as a form.
  if (kind_ != ControlKind::Form) {
    if (TForm* form = OwnerForm(); form && form->ActiveControl() == this)
      form->SetActiveControl(nullptr);
  }
  // Reset by hand so that the peer goes while the control is still in its parent's lists; left to
  // member destruction, it would go after Release.
  peer_.reset();
  if (parent_) parent_->Release(this);
}

void TControl::CreatePeer() {
  peer_ = Application().Peer().CreateControlPeer(*this);
  // Brings the new peer up to date with everything set before it existed. Visible comes last, so
  // that place, font, colour and text are known before the peer is told to show itself.
  for (Aspect aspect : {Aspect::Bounds, Aspect::Font, Aspect::Color, Aspect::Text, Aspect::State,
                        Aspect::Enabled, Aspect::Visible}) {
    peer_->Sync(aspect);
  }
}

// Climbs to the root of the tree. A form without a parent is its own owner; a tree whose root is
// not a form gives null.
TForm* TControl::OwnerForm() {
  TControl* c = this;
  while (c->parent_) c = c->parent_;
  return c->kind_ == ControlKind::Form ? static_cast<TForm*>(c) : nullptr;
}

int TControl::Left() const {
  // A form with a peer reports where its window really is, while bounds_ holds only the last
  // position given through ApplyBounds.
  if (kind_ == ControlKind::Form && peer_) return peer_->ScreenPosition().X;
  return bounds_.Left;
}

int TControl::Top() const {
  if (kind_ == ControlKind::Form && peer_) return peer_->ScreenPosition().Y;
  return bounds_.Top;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes become 0: (10, 10, -5, 20) is stored as left 10, top 10, right 10, bottom 30.
  ApplyBounds({left, top, left + std::max(0, width), top + std::max(0, height)});
  // For an aligned control the parent has the last word on position. Its own size still counts in
  // one direction: an alTop child keeps the height given here and is stretched to the width of the
  // room.
  if (align_ != alNone && parent_) parent_->Realign();
}

void TControl::ApplyBounds(const TRect& rect) {
  if (rect == bounds_) return;
  const bool resized = rect.Width() != bounds_.Width() || rect.Height() != bounds_.Height();
  bounds_ = rect;
  if (peer_) peer_->Sync(Aspect::Bounds);
  // A mere move stops here: children are placed relative to ClientRect, which starts at 0, 0
  // wherever the control lies.
  if (!resized) return;
  if (auto* self = dynamic_cast<TWinControl*>(this)) self->Realign();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (peer_) peer_->Sync(Aspect::Text);
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (peer_) peer_->Sync(Aspect::Enabled);
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (peer_) peer_->Sync(Aspect::Visible);
  // Hiding an aligned control frees its strip for its siblings and showing it claims the strip
  // back. An unaligned one takes no room, so nothing moves.
  if (align_ != alNone && parent_) parent_->Realign();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

bool TControl::EnabledAll() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->enabled_) return false;
  }
  return true;
}

// Returns the font of the nearest control upwards, itself included, that does not inherit, or the
// root's. Nothing is copied down, so a font set on an ancestor is seen here at once.
const TFont& TControl::Font() const {
  const TControl* c = this;
  while (c->parentFont_ && c->parent_) c = c->parent_;
  return c->font_;
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  // Cleared before the spread, because Font() would otherwise still answer with the parent's font
  // while the peers sync.
  parentFont_ = false;
  PropagateFont();
}

void TControl::PropagateFont() {
  FontChanged();
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    for (TControl* child : self->Controls()) {
      // A child with its own font ends the spread for its whole branch: whatever inherits below it
      // takes that child's font, which has not changed.
      if (child->parentFont_) child->PropagateFont();
    }
  }
}

void TControl::FontChanged() {
  if (peer_) peer_->Sync(Aspect::Font);
}

TColor TControl::Color() const {
  const TControl* c = this;
  while (c->parentColor_ && c->parent_) c = c->parent_;
  return c->color_;
}

void TControl::SetColor(TColor color) {
  color_ = color;
  // As with the font, the flag must be off before the peers ask for Color().
  parentColor_ = false;
  PropagateColor();
}

void TControl::PropagateColor() {
  if (peer_) peer_->Sync(Aspect::Color);
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    for (TControl* child : self->Controls()) {
      if (child->parentColor_) child->PropagateColor();
    }
  }
}

void TControl::Repaint() {
  if (peer_) peer_->Repaint();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// --- TWinControl ---

TWinControl::TWinControl(TWinControl* parent, ControlKind kind, TColor defaultColor,
                         bool parentColor, bool tabStop)
    : TControl(parent, kind, defaultColor, parentColor), tabStop_(tabStop) {
  // Only now is this a windowed control (TControl's constructor could not tell).
  if (parent) parent->tabOrder_.push_back(this);
}

// A parent owns its children, which must therefore come from new. They are deleted here, while
// children_ and tabOrder_ still exist, because each child's destructor calls Release on this
// object.
TWinControl::~TWinControl() { DestroyChildren(); }

void TWinControl::DestroyChildren() {
  // Each delete shortens children_ through Release, so the loop asks for the last element afresh
  // instead of iterating. Children go in the reverse order of their adoption.
  while (!children_.empty()) {
    TControl* last = children_.back();
    delete last;  // its destructor takes it out of both lists
  }
}

void TWinControl::Adopt(TControl* child) { children_.push_back(child); }

void TWinControl::Release(TControl* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  // Finds nothing for a child that is not a windowed control, since only those enter tabOrder_.
  tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), child), tabOrder_.end());
}

int TWinControl::TabOrder() const {
  if (!Parent()) return 0;
  const auto& list = Parent()->tabOrder_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tabOrder_;
  // Taken out first, so the order is clamped against the other controls only: among three, order 5
  // becomes 2, the last place.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const int at = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + at, this);
}

// A copy, so a caller can walk it while controls are reordered or destroyed.
std::vector<TWinControl*> TWinControl::TabList() const { return tabOrder_; }

bool TWinControl::Focused() const { return Peer() && Peer()->HasFocus(); }

bool TWinControl::CanFocus() const {
  if (!Showing() || !EnabledAll()) return false;
  const TControl* root = this;
  while (root->Parent()) root = root->Parent();
  // A control in a tree that does not end in a form cannot take the focus, even if visible and
  // enabled.
  return root->WidgetKind() == ControlKind::Form;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw base::Exception("Cannot focus a disabled or invisible window");
  // The form learns of its active control before the peer takes the focus. A form focusing itself
  // is left out, as it is not its own active control.
  if (TForm* form = OwnerForm(); form && form != this) form->SetActiveControl(this);
  if (Peer()) Peer()->SetFocus();
}

TRect TWinControl::ClientRect() const { return {0, 0, Width(), Height()}; }

namespace {

// One pass of the VCL's alignment: each aligned child takes its strip of
// what is left, in the order top, bottom, left, right, client.
void PlaceAligned(TControl& c, TAlign align, TRect& room) {
  // Read before SetBounds overwrites them. In a room of 300 by 200, an alTop child 40 high gets 0,
  // 0, 300, 40 and leaves Top at 40; an alLeft child 50 wide then gets 0, 40, 50, 200.
  const int w = c.Width(), h = c.Height();
  TRect r;
  switch (align) {
    case alTop:
      r = {room.Left, room.Top, room.Right, room.Top + h};
      room.Top += h;
      break;
    case alBottom:
      r = {room.Left, room.Bottom - h, room.Right, room.Bottom};
      room.Bottom -= h;
      break;
    case alLeft:
      r = {room.Left, room.Top, room.Left + w, room.Bottom};
      room.Left += w;
      break;
    case alRight:
      r = {room.Right - w, room.Top, room.Right, room.Bottom};
      room.Right -= w;
      break;
    // The room is not reduced, so several alClient children all get the same rectangle.
    case alClient: r = room; break;
    case alNone: return;
  }
  // Once earlier strips have used up the room, its edges can cross; the strip then shrinks to zero
  // size.
  r.Right = std::max(r.Left, r.Right);
  r.Bottom = std::max(r.Top, r.Bottom);
  c.SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

}  // namespace

void TWinControl::Realign() {
  TRect room = ClientRect();
  // The kind of alignment outranks the order of creation: an alTop child made last still spans the
  // full width above an alLeft one. Within one pass, children are placed in the order of
  // children_.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* child : children_) {
      if (child->Align() != pass || !child->Visible()) continue;
      // The child's own size decides its strip; placing it must not recurse here.
      const TAlign keep = child->align_;
      child->align_ = alNone;
      // A child that changes size still realigns its own children through ApplyBounds, so nested
      // layouts settle from the outside in.
      PlaceAligned(*child, pass, room);
      child->align_ = keep;
    }
  }
}

}  // namespace gui
