// The wizard's pictures and licence texts, carried inside the program so
// that the setup stays one file. Drawn by scripts/draw-assets.py; the bytes
// are the files of assets/ unchanged, but that each picture is carried as a
// 32-bit bitmap of the same pixels, and the Windows program's Polish licence
// in code page 1250.
#pragma once
#include <string_view>

namespace wizard::assets {

std::string_view Banner();          // JPEG (bitmap), 212 x 312, baseline, 3 components
std::string_view Banner150();       // JPEG, 318 x 468, baseline: the banner at 150 %
std::string_view Banner200();       // JPEG, 424 x 624, baseline: the banner at 200 %
std::string_view WindowIcon();      // PNG (bitmap), 32 x 32, 16 colours
std::string_view NextArrow();       // PNG (bitmap), 13 x 13: the green arrow of "Next"
std::string_view CancelPair();      // PNG (bitmap), 36 x 18: red cross, its disabled outline
std::string_view StockOk();         // PNG (bitmap), 18 x 18: green tick
std::string_view StockCancel();     // PNG (bitmap), 18 x 18: red cross
std::string_view StockNo();         // PNG (bitmap), 18 x 18: red circle with a bar
// The icon and the glyphs drawn at 150 or 200 % (bitmaps): the design's
// size times 1.5 or 2, rounded; `percent` is 150 or 200.
std::string_view WindowIcon(int percent);
std::string_view NextArrow(int percent);
std::string_view CancelPair(int percent);
std::string_view StockOk(int percent);
std::string_view StockCancel(int percent);
std::string_view StockNo(int percent);
std::string_view LicenceEnglish();  // UTF-8 text, LF line ends
std::string_view LicencePolish();   // the ANSI code page's text (1250 on Windows), LF line ends

}  // namespace wizard::assets
