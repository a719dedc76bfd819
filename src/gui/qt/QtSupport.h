// Conversions between the layer's values and Qt's, and the map from a Qt
// widget back to the peer that made it.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <optional>
#include <string>

#include "gui/Graphics.h"

class QWidget;

namespace gui::qt {

class QtPeer;

inline QString ToQ(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQ(const QString& text) { return text.toStdString(); }
// A byte position in a UTF-8 string as a position in its QString (UTF-16
// units). One inside a character goes to that character's start, or to its
// end when `roundUp`; one out of range is clamped.
int ToQPosition(const std::string& text, long long bytes, bool roundUp = false);
// A position in a QString as a byte position in its UTF-8 form.
int FromQPosition(const QString& text, int position);

// The installed family a Windows font name is drawn with here
// ("MS Sans Serif" -> "DejaVu Sans", "Courier New" -> "DejaVu Sans Mono").
std::string HostFontFamily(const std::string& windowsName);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
QFont ToQFont(const TFont& font);
QImage ToQImage(const TBitmap& bitmap);
TBitmap FromQImage(const QImage& image);
// The glyph with the colour of its bottom-left pixel made transparent: the
// picture made for the nearest scale at or above `ratio`, carrying its own
// device pixel ratio so that Qt shows it at the design's size.
QImage GlyphImage(const TBitmap& design, int index, int count, qreal ratio = 1);
// A caption without its access-key marks ("&&" becomes "&").
QString WithoutAccessMarks(const std::string& caption);
// CR LF and a CR alone each start a line, as in Windows' labels and boxes.
QString WithWindowsLineBreaks(QString text);

void RegisterWidget(QWidget* widget, QtPeer* peer);
void UnregisterWidget(QWidget* widget);
// The peer of the widget or of its nearest parent that has one.
QtPeer* PeerOf(QWidget* widget);

// The name the running X11 window manager announces ("Openbox", "KWin"),
// or "" where none does or the platform is not X11.
std::string WindowManagerName();
// For tests: the name to give instead, until called with nullopt.
void PretendWindowManagerName(std::optional<std::string> name);

}  // namespace gui::qt
