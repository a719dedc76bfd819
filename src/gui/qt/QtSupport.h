// Conversions between the layer's values and Qt's, and the map from a Qt
// widget back to the peer that made it.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string>

#include "gui/Graphics.h"

class QWidget;

namespace gui::qt {

class QtPeer;

inline QString ToQ(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQ(const QString& text) { return text.toStdString(); }

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
QFont ToQFont(const TFont& font);
QImage ToQImage(const TBitmap& bitmap);
// The glyph with the colour of its bottom-left pixel made transparent.
QImage GlyphImage(const TBitmap& bitmap, int index, int count);
// A caption without its access-key marks ("&&" becomes "&").
QString WithoutAccessMarks(const std::string& caption);

void RegisterWidget(QWidget* widget, QtPeer* peer);
void UnregisterWidget(QWidget* widget);
// The peer of the widget or of its nearest parent that has one.
QtPeer* PeerOf(QWidget* widget);

}  // namespace gui::qt
