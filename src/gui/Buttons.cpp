// Bitmap buttons: what each kind brings (caption, glyph, key role, modal
// result), and the stock glyphs the program registers.
#include "gui/Buttons.h"

#include <map>

#include "gui/Forms.h"
#include "gui/Peer.h"

namespace gui {

namespace {

struct StockGlyph {
  TBitmap glyph;
  int numGlyphs = 1;
};

// The map is a local static, built on the first call, so a glyph can be registered at any point of
// start-up without depending on the order in which files are initialised.
std::map<TBitBtnKind, StockGlyph>& StockGlyphs() {
  static std::map<TBitBtnKind, StockGlyph> glyphs;
  return glyphs;
}

struct KindTraits {
  const char* caption;
  bool isDefault;
  bool isCancel;
  TModalResult result;
};

KindTraits TraitsOf(TBitBtnKind kind) {
  switch (kind) {
    case bkOK: return {"OK", true, false, mrOk};
    case bkCancel: return {"Cancel", false, true, mrCancel};
    case bkHelp: return {"&Help", false, false, mrNone};
    case bkYes: return {"&Yes", true, false, mrYes};
    case bkNo: return {"&No", false, true, mrNo};
    case bkClose: return {"&Close", false, false, mrNone};
    case bkAbort: return {"Abort", false, true, mrAbort};
    case bkRetry: return {"&Retry", false, false, mrRetry};
    case bkIgnore: return {"&Ignore", false, false, mrIgnore};
    case bkAll: return {"&All", true, false, 8};
    case bkCustom: break;
  }
  return {"", false, false, mrNone};
}

}  // namespace

// Registering a kind again replaces its entry. Buttons pick the glyph up only inside SetKind, so
// one whose kind was set earlier keeps what it had.
void RegisterStockGlyph(TBitBtnKind kind, const TBitmap& glyph, int numGlyphs) {
  StockGlyphs()[kind] = {glyph, numGlyphs};
}

// The peer is made in the body, when the glyph fields already have their initial values, because
// CreatePeer syncs every aspect at once.
TBitBtn::TBitBtn(TWinControl* parent) : TButton(parent, ControlKind::BitBtn) { CreatePeer(); }

void TBitBtn::SetKind(TBitBtnKind kind) {
  bitBtnKind_ = kind;
  // bkCustom changes nothing but the kind: caption, key roles, modal result and glyph stay as the
  // previous kind or the caller left them.
  if (kind == bkCustom) return;
  const KindTraits traits = TraitsOf(kind);
  SetCaption(traits.caption);
  SetDefault(traits.isDefault);
  SetCancel(traits.isCancel);
  SetModalResult(traits.result);
  const auto& stock = StockGlyphs();
  if (auto it = stock.find(kind); it != stock.end()) {
    glyph_ = it->second.glyph;
    numGlyphs_ = it->second.numGlyphs;
  } else {
    // Without a registered glyph the picture is cleared, so that none is left over from an earlier
    // kind.
    glyph_ = TBitmap();
    numGlyphs_ = 1;
  }
  GlyphChanged();
}

void TBitBtn::SetGlyph(const TBitmap& glyph) {
  glyph_ = glyph;
  GlyphChanged();
}

void TBitBtn::SetNumGlyphs(int count) {
  // Held to 1..4: 0 becomes 1 and 7 becomes 4.
  numGlyphs_ = count < 1 ? 1 : (count > 4 ? 4 : count);
  GlyphChanged();
}

void TBitBtn::GlyphChanged() {
  // The glyph travels under the State aspect. Without a peer nothing is lost, since CreatePeer
  // sends State later.
  if (Peer()) Peer()->Sync(Aspect::State);
}

void TBitBtn::Click() {
  if (bitBtnKind_ == bkClose) {
    if (TForm* form = OwnerForm()) form->Close();
    // A close button never reaches TButton::Click, even when it has no owner form to close.
    return;
  }
  TButton::Click();
}

}  // namespace gui
