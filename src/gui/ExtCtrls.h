// Panels and pictures.
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "gui/Controls.h"

namespace gui {

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A container drawn with an outer (and optional inner) bevel; the bevels'
// widths inset the area its aligned children fill.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent);

  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel bevel);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel bevel);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);

  TRect ClientRect() const override;

 private:
  void BordersChanged();
  TPanelBevel bevelOuter_ = bvRaised;
  TPanelBevel bevelInner_ = bvNone;
  int bevelWidth_ = 1;
};

// A picture drawn unscaled from its top-left corner (or centred); the
// part it does not cover shows the parent's colour.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TWinControl* parent);

  const TBitmap& Picture() const { return picture_; }
  void SetPicture(const TBitmap& picture);
  // Decodes with TBitmap::FromBytes (the backend's decoders).
  void LoadPictureFromBytes(std::string_view bytes) { SetPicture(TBitmap::FromBytes(bytes)); }
  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  // What the picture shows, in a few words: its name for a screen reader.
  // A picture without one is decoration and is read as nothing.
  const std::string& AltText() const { return altText_; }
  void SetAltText(std::string text) { altText_ = std::move(text); }

 private:
  TBitmap picture_;
  std::string altText_;
  bool center_ = false;
  bool stretch_ = false;
};

}  // namespace gui
