// Lays the files of assets/ into the program with the assembler's .incbin,
// so that no multi-kilobyte array goes through the compiler.
// TOVRA_ASSETS_DIR is the assets folder as a string literal (from CMake).
#include "wizard/Assets.h"

// TOVRA_POLISH_LICENCE is the Polish licence's file: the one of assets/,
// or on Windows its copy in code page 1250 that the build makes. The
// pictures are the build's bitmaps of them in TOVRA_PICTURES_DIR, each named
// as in assets/ with ".bmp" after it.
#if !defined(TOVRA_ASSETS_DIR) || !defined(TOVRA_POLISH_LICENCE) || !defined(TOVRA_PICTURES_DIR)
#error "TOVRA_ASSETS_DIR, TOVRA_POLISH_LICENCE and TOVRA_PICTURES_DIR must name the assets"
#endif

// Each block: begin and end labels. On ELF they are hidden, so that the
// static library's users link to them without a dynamic relocation; PE has
// no such thing, knows no .previous, and on x86 puts an underscore before
// every C name (__USER_LABEL_PREFIX__).
#define TOVRA_STRINGIFY2(x) #x
#define TOVRA_STRINGIFY(x) TOVRA_STRINGIFY2(x)
#define TOVRA_LABEL(name) TOVRA_STRINGIFY(__USER_LABEL_PREFIX__) name
#if defined(_WIN32)
#define TOVRA_ASSET_SECTION ".section .rdata,\"dr\"\n"
#define TOVRA_ASSET_HIDDEN(label) ""
#define TOVRA_ASSET_SECTION_END ".text\n"
#else
#define TOVRA_ASSET_SECTION ".section .rodata\n"
#define TOVRA_ASSET_HIDDEN(label) ".hidden " label "\n"
#define TOVRA_ASSET_SECTION_END ".previous\n"
#endif

#define TOVRA_ASSET(sym, file) TOVRA_ASSET_AT(sym, TOVRA_ASSETS_DIR "/" file)
#define TOVRA_PICTURE(sym, file) \
  TOVRA_ASSET_AT(sym, TOVRA_PICTURES_DIR "/" file ".bmp")
#define TOVRA_ASSET_AT(sym, path)                                       \
  asm(TOVRA_ASSET_SECTION                                             \
      ".balign 16\n"                                                  \
      ".globl " TOVRA_LABEL("tovra_asset_" #sym "_begin") "\n"        \
      TOVRA_ASSET_HIDDEN(TOVRA_LABEL("tovra_asset_" #sym "_begin"))   \
      ".globl " TOVRA_LABEL("tovra_asset_" #sym "_end") "\n"          \
      TOVRA_ASSET_HIDDEN(TOVRA_LABEL("tovra_asset_" #sym "_end"))     \
      TOVRA_LABEL("tovra_asset_" #sym "_begin") ":\n"                 \
      ".incbin \"" path "\"\n"                                      \
      TOVRA_LABEL("tovra_asset_" #sym "_end") ":\n"                   \
      TOVRA_ASSET_SECTION_END); \
  extern "C" const char tovra_asset_##sym##_begin[];                    \
  extern "C" const char tovra_asset_##sym##_end[];

TOVRA_PICTURE(banner, "banner.jpg")
// The larger banners stay JPEG files: decoded only on a display that needs
// them, they would add megabytes to every program as bitmaps.
TOVRA_ASSET(banner_150, "banner-150.jpg")
TOVRA_ASSET(banner_200, "banner-200.jpg")
TOVRA_PICTURE(icon, "icon.png")
TOVRA_PICTURE(next, "next.png")
TOVRA_PICTURE(cancel_pair, "cancel-pair.png")
TOVRA_PICTURE(stock_ok, "stock-ok.png")
TOVRA_PICTURE(stock_cancel, "stock-cancel.png")
TOVRA_PICTURE(stock_no, "stock-no.png")
#define TOVRA_GLYPH_SCALES(sym, name)            \
  TOVRA_PICTURE(sym##_150, name "-150.png")      \
  TOVRA_PICTURE(sym##_200, name "-200.png")
TOVRA_GLYPH_SCALES(icon, "icon")
TOVRA_GLYPH_SCALES(next, "next")
TOVRA_GLYPH_SCALES(cancel_pair, "cancel-pair")
TOVRA_GLYPH_SCALES(stock_ok, "stock-ok")
TOVRA_GLYPH_SCALES(stock_cancel, "stock-cancel")
TOVRA_GLYPH_SCALES(stock_no, "stock-no")
TOVRA_ASSET(licence_en, "licence-en.txt")
TOVRA_ASSET_AT(licence_pl, TOVRA_POLISH_LICENCE)

namespace wizard::assets {

namespace {
std::string_view Block(const char* begin, const char* end) {
  return {begin, static_cast<std::string_view::size_type>(end - begin)};
}
}  // namespace

#define TOVRA_ASSET_VIEW(fn, sym) \
  std::string_view fn() { return Block(tovra_asset_##sym##_begin, tovra_asset_##sym##_end); }

TOVRA_ASSET_VIEW(Banner, banner)
TOVRA_ASSET_VIEW(Banner150, banner_150)
TOVRA_ASSET_VIEW(Banner200, banner_200)
TOVRA_ASSET_VIEW(WindowIcon, icon)
TOVRA_ASSET_VIEW(NextArrow, next)
TOVRA_ASSET_VIEW(CancelPair, cancel_pair)
TOVRA_ASSET_VIEW(StockOk, stock_ok)
TOVRA_ASSET_VIEW(StockCancel, stock_cancel)
TOVRA_ASSET_VIEW(StockNo, stock_no)

#define TOVRA_GLYPH_VIEW(fn, sym)                                                    \
  std::string_view fn(int percent) {                                                \
    return percent >= 200 ? Block(tovra_asset_##sym##_200_begin, tovra_asset_##sym##_200_end) \
                          : Block(tovra_asset_##sym##_150_begin, tovra_asset_##sym##_150_end); \
  }

TOVRA_GLYPH_VIEW(WindowIcon, icon)
TOVRA_GLYPH_VIEW(NextArrow, next)
TOVRA_GLYPH_VIEW(CancelPair, cancel_pair)
TOVRA_GLYPH_VIEW(StockOk, stock_ok)
TOVRA_GLYPH_VIEW(StockCancel, stock_cancel)
TOVRA_GLYPH_VIEW(StockNo, stock_no)
TOVRA_ASSET_VIEW(LicenceEnglish, licence_en)
TOVRA_ASSET_VIEW(LicencePolish, licence_pl)

}  // namespace wizard::assets
