// Conversions between the layer's values and Qt's.
#include "gui/qt/QtSupport.h"

#include <QHash>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "gui/Accessibility.h"

namespace gui::qt {

// Counts by converting only the bytes before the position and taking the UTF-16 length of the
// result. With "é!" (bytes C3 A9 21), byte 1 lies inside the é: it goes down to 0 and gives 0, or
// with roundUp goes up to 2 and gives 1. A four-byte character counts as two units.
int ToQPosition(const std::string& text, long long bytes, bool roundUp) {
  auto at = static_cast<std::size_t>(
      std::clamp<long long>(bytes, 0, static_cast<long long>(text.size())));
  // UTF-8 continuation bytes have the form 10xxxxxx. Position 0 and the end of the text never
  // count as inside, so the loop stops there even on malformed text.
  const auto insideCharacter = [&text](std::size_t i) {
    return i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  };
  while (insideCharacter(at)) roundUp ? ++at : --at;
  return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(at)).size());
}

// QString::left returns the whole string for a negative or too large position, so either gives the
// full byte length.
int FromQPosition(const QString& text, int position) {
  return static_cast<int>(text.left(position).toUtf8().size());
}

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(static_cast<int>(RedOf(rgb)), static_cast<int>(GreenOf(rgb)),
                static_cast<int>(BlueOf(rgb)));
}

TColor FromQColor(const QColor& color) {
  return MakeColor(static_cast<unsigned>(color.red()), static_cast<unsigned>(color.green()),
                   static_cast<unsigned>(color.blue()));
}

std::string HostFontFamily(const std::string& windowsName) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"MS Sans Serif", "DejaVu Sans"},    {"Microsoft Sans Serif", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},           {"Arial", "DejaVu Sans"},
      {"Courier New", "DejaVu Sans Mono"}, {"Courier", "DejaVu Sans Mono"},
      {"Times New Roman", "DejaVu Serif"},
  };
  for (const auto& [from, to] : kMap) {
    // The match is exact, case included; a family not listed goes to Qt under its own name.
    if (windowsName == from) return to;
  }
  return windowsName;
}

QFont ToQFont(const TFont& font) {
  QFont f(ToQ(HostFontFamily(font.Name)));
  // Qt refuses a pixel size of zero or less, so 1 is the floor.
  f.setPixelSize(std::max(1, font.PixelHeight()));
  f.setBold((font.Style & fsBold) != 0);
  f.setItalic((font.Style & fsItalic) != 0);
  f.setUnderline((font.Style & fsUnderline) != 0);
  f.setStrikeOut((font.Style & fsStrikeOut) != 0);
  return f;
}

// A TBitmap's pixels are QRgb values, row after row without padding, as a
// 32-bit QImage lays them out, so the image reads them where they are and
// holds a copy of the bitmap (its pixels are shared, never changed) until
// the image's last copy goes. A picture with no transparent pixel is
// RGB32, which Qt draws without blending.
QImage ToQImage(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  const auto& pixels = bitmap.Pixels();
  const bool opaque =
      std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p >> 24 == 0xFFu; });
  auto* kept = new TBitmap(bitmap);
  // The pointer to const makes Qt copy the pixels before any write to the image, which keeps the
  // shared bitmap unchanged.
  return QImage(
      reinterpret_cast<const uchar*>(kept->Pixels().data()), kept->Width(), kept->Height(),
      static_cast<qsizetype>(kept->Width()) * 4, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32,
      [](void* info) { delete static_cast<TBitmap*>(info); }, kept);
}

TBitmap FromQImage(const QImage& picture) {
  // Four bytes a pixel leave no padding between rows, so the whole picture can be copied below as
  // one run of width times height values.
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const auto* first = reinterpret_cast<const std::uint32_t*>(image.constBits());
  const auto count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
  return TBitmap(image.width(), image.height(), std::vector<std::uint32_t>(first, first + count));
}

// The design is a row of `count` glyphs of equal width, and `index` must lie in 0 to count - 1. If
// a 32-pixel design with two glyphs has a 48-pixel picture for ratio 1.5, glyph 1 is columns 24 to
// 47 and shows 16 units wide.
QImage GlyphImage(const TBitmap& design, int index, int count, qreal ratio) {
  if (design.Empty() || count < 1) return {};
  const TBitmap& bitmap = design.ForScale(static_cast<int>(std::lround(ratio * 100)));
  const int width = bitmap.Width() / count;
  // Taken from the whole row of glyphs, so every index shares the colour at the first glyph's
  // corner.
  const std::uint32_t transparent = bitmap.Pixel(0, bitmap.Height() - 1);
  QImage image(width, bitmap.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = bitmap.Pixel(index * width + x, y);
      line[x] = p == transparent ? 0u : p;
    }
  }
  // Worked out from the picture ForScale gave, not from the ratio asked for, since the two may
  // differ.
  image.setDevicePixelRatio(qreal(bitmap.Width()) / design.Width());
  return image;
}

QString WithoutAccessMarks(const std::string& caption) {
  return ToQ(gui::WithoutAccessMarks(caption));
}

QString WithWindowsLineBreaks(QString text) {
  // The pairs must go first: replacing single CRs before them would turn each CR LF into two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

namespace {
// Built on first use. It owns neither widgets nor peers, so an entry has to go before its widget
// does, as QtPeer's destructor sees to; a stale one could match a later widget at the same
// address.
QHash<const QWidget*, QtPeer*>& Registry() {
  static QHash<const QWidget*, QtPeer*> registry;
  return registry;
}
}  // namespace

void RegisterWidget(QWidget* widget, QtPeer* peer) { Registry().insert(widget, peer); }
void UnregisterWidget(QWidget* widget) { Registry().remove(widget); }

QtPeer* PeerOf(QWidget* widget) {
  // Widgets that Qt creates inside a control, such as a scroll area's viewport, have no entry of
  // their own and are found through their parents.
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (QtPeer* peer = Registry().value(w, nullptr)) return peer;
  }
  return nullptr;
}

}  // namespace gui::qt
