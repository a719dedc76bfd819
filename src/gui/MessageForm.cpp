// The message dialog as the VCL builds it: a form of the layer's own
// controls, not the system's box, so that its words ("&Yes", "&No") are the
// program's in every system language, Esc and the close box answer as the
// program says, and the same form stands on every backend. The backend
// measures text and gives the stock icon; every size and place is worked
// out here, in dialog units of the form's font as the VCL works them out.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/Peer.h"

namespace gui {

namespace {

// The VCL's order of the buttons in a row, and their names.
constexpr std::array<std::pair<TMsgDlgButtons, const char*>, 7> kButtons{{{mbYes, "Yes"},
                                                                          {mbNo, "No"},
                                                                          {mbOK, "OK"},
                                                                          {mbCancel, "Cancel"},
                                                                          {mbAbort, "Abort"},
                                                                          {mbRetry, "Retry"},
                                                                          {mbIgnore, "Ignore"}}};

int MulDiv(int number, int numerator, int denominator) {
  const long long product = static_cast<long long>(number) * numerator;
  return static_cast<int>((product + denominator / 2) / denominator);
}

// Spacing in pixels from dialog units: a horizontal unit is a quarter of
// the font's average character width (over A-Z and a-z), a vertical one an
// eighth of its height.
struct Metrics {
  int horzMargin, vertMargin, horzSpacing, vertSpacing;
  int buttonWidth, buttonHeight, buttonSpacing;
};

Metrics MetricsOf(ApplicationPeer& peer, const TFont& font) {
  const TPoint alphabet =
      peer.TextExtent(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 0);
  const int unitX = alphabet.X / 52, unitY = alphabet.Y;
  return {MulDiv(8, unitX, 4),  MulDiv(8, unitY, 8),  MulDiv(10, unitX, 4), MulDiv(10, unitY, 8),
          MulDiv(50, unitX, 4), MulDiv(14, unitY, 8), MulDiv(4, unitX, 4)};
}

// A button is as wide as the widest caption needs (its text and 8 pixels),
// and never narrower than 50 dialog units.
int ButtonWidth(ApplicationPeer& peer, const TFont& font, const MessageBoxRequest& request,
                int least) {
  int width = least;
  for (const auto& [button, name] : kButtons) {
    if (!(request.buttons & button)) continue;
    width = std::max(width, peer.TextExtent(font, MessageButtonCaption(button), 0).X + 8);
  }
  return width;
}

int ButtonCount(TMsgDlgButtons buttons) {
  int count = 0;
  for (const auto& entry : kButtons) count += (buttons & entry.first) ? 1 : 0;
  return count;
}

// An icon's transparent parts show the form's face.
TBitmap IconOn(ApplicationPeer& peer, MessageIcon icon, TColor face) {
  return icon == MessageIcon::None ? TBitmap() : peer.StockIcon(icon, ColorToRGB(face));
}

void AddButtons(TForm& form, const MessageBoxRequest& request, const Metrics& m, int top) {
  const int count = ButtonCount(request.buttons);
  const int rowWidth = m.buttonWidth * count + m.buttonSpacing * (count - 1);
  int left = (form.ClientWidth() - rowWidth) / 2;
  for (const auto& [button, name] : kButtons) {
    if (!(request.buttons & button)) continue;
    auto* b = new TButton(&form);
    b->SetName(name);
    b->SetCaption(MessageButtonCaption(button));
    b->SetModalResult(MessageButtonResult(button));
    b->SetDefault(button == request.defaultButton);
    // As the VCL has it: the default button holds the focus, also where it
    // is not the first of the row ("Cancel" before "Retry"), so that Enter
    // answers with it.
    if (button == request.defaultButton) form.SetActiveControl(b);
    b->SetCancel(button == request.escapeButton);
    b->SetBounds(left, top, m.buttonWidth, m.buttonHeight);
    left += m.buttonWidth + m.buttonSpacing;
  }
}

}  // namespace

std::unique_ptr<TForm> CreateMessageDialog(const MessageBoxRequest& request) {
  ApplicationPeer& peer = Application().Peer();
  auto form = std::make_unique<TForm>();
  form->SetName("MessageForm");
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(biSystemMenu);
  form->SetPosition(poScreenCenter);
  form->SetCaption(request.title);
  const TFont font = form->Font();
  Metrics m = MetricsOf(peer, font);
  m.buttonWidth = ButtonWidth(peer, font, request, m.buttonWidth);

  const TPoint text = peer.TextExtent(font, request.text, peer.ScreenWidth() / 2);
  const TBitmap icon = IconOn(peer, request.icon, form->Color());
  int iconTextWidth = text.X, iconTextHeight = text.Y;
  if (!icon.Empty()) {
    iconTextWidth += 32 + m.horzSpacing;
    iconTextHeight = std::max(iconTextHeight, 32);
  }
  const int count = ButtonCount(request.buttons);
  const int rowWidth = count ? m.buttonWidth * count + m.buttonSpacing * (count - 1) : 0;
  form->SetClientWidth(std::max(iconTextWidth, rowWidth) + m.horzMargin * 2);
  form->SetClientHeight(iconTextHeight + m.buttonHeight + m.vertSpacing + m.vertMargin * 2);

  if (!icon.Empty()) {
    auto* image = new TImage(form.get());
    image->SetName("Image");
    image->SetBounds(m.horzMargin, m.vertMargin, 32, 32);
    image->SetPicture(icon);
  }
  auto* message = new TLabel(form.get());
  message->SetName("Message");
  message->SetWordWrap(true);
  message->SetShowAccelChar(false);  // a path with "&" is shown as it is
  message->SetCaption(request.text);
  message->SetBounds(iconTextWidth - text.X + m.horzMargin, m.vertMargin, text.X, text.Y);
  AddButtons(*form, request, m, iconTextHeight + m.vertMargin + m.vertSpacing);
  return form;
}

}  // namespace gui
