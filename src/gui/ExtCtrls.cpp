// Panels (bevels that inset the children's area) and pictures.
#include "gui/ExtCtrls.h"

#include <algorithm>

#include "gui/Peer.h"

namespace gui {

// Holds the settings of panels and pictures and passes each visual change to the peer with a State
// sync. A panel also realigns its children after a bevel change, because ClientRect, where they
// are placed, depends on the bevels. Both constructors set the default size before they create the
// peer.
TPanel::TPanel(TWinControl* parent)
    : TWinControl(parent, ControlKind::Panel, clBtnFace, false, false) {
  SetBounds(0, 0, 185, 41);
  CreatePeer();
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
  bevelOuter_ = bevel;
  BordersChanged();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
  bevelInner_ = bevel;
  BordersChanged();
}

void TPanel::SetBevelWidth(int width) {
  bevelWidth_ = std::max(1, width);
  BordersChanged();
}

void TPanel::BordersChanged() {
  if (Peer()) Peer()->Sync(Aspect::State);
  Realign();
}

TRect TPanel::ClientRect() const {
  int inset = 0;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  // A new panel of 185 by 41 has one bevel of width 1, giving {1, 1, 184, 40}; max keeps a tiny
  // panel's area from turning negative.
  return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

TImage::TImage(TWinControl* parent) : TGraphicControl(parent, ControlKind::Image, clBtnFace, true) {
  SetBounds(0, 0, 105, 105);
  CreatePeer();
}

void TImage::SetPicture(const TBitmap& picture) {
  picture_ = picture;
  if (Peer()) Peer()->Sync(Aspect::State);
}

void TImage::SetCenter(bool value) {
  center_ = value;
  if (Peer()) Peer()->Sync(Aspect::State);
}

void TImage::SetStretch(bool value) {
  stretch_ = value;
  if (Peer()) Peer()->Sync(Aspect::State);
}

}  // namespace gui
