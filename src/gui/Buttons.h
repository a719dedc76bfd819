// The button with a picture. Its kind gives it a stock caption, glyph,
// key role and modal result, as the VCL's TBitBtn kinds do.
#pragma once
#include "gui/StdCtrls.h"

namespace gui {

enum TBitBtnKind {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};

// The glyph a kind shows. The program registers its own pictures once at
// start-up; a kind without one shows no picture.
void RegisterStockGlyph(TBitBtnKind kind, const TBitmap& glyph, int numGlyphs = 1);

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TWinControl* parent);

  TBitBtnKind Kind() const { return bitBtnKind_; }
  // bkOK: "OK", default, mrOk; bkCancel: "Cancel", cancel, mrCancel;
  // bkNo: "&No", cancel, mrNo; bkYes: "&Yes", default, mrYes; bkClose:
  // "&Close" (closes the form). Takes the stock glyph of the kind.
  void SetKind(TBitBtnKind kind);

  // The picture; its bottom-left pixel's colour is drawn transparent, as
  // the VCL draws glyphs. With NumGlyphs 2 the bitmap holds the normal and
  // the disabled picture side by side.
  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int count);

  void Click() override;  // bkClose closes the form

 private:
  void GlyphChanged();
  TBitBtnKind bitBtnKind_ = bkCustom;
  TBitmap glyph_;
  int numGlyphs_ = 1;
};

}  // namespace gui
