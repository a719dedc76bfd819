// High contrast is a setting of the session that the user may switch while
// the program runs; the forms repaint when it changes (Win32Form.cpp), and
// every colour is resolved anew at each paint.
#include "gui/win32/Win32Colors.h"

#include "gui/win32/Win32Support.h"

namespace gui::win32 {

namespace {

bool ReadSystemState() {
  HIGHCONTRASTA state{};
  state.cbSize = sizeof(state);
  if (!SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(state), &state, 0)) return false;
  return (state.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

struct State {
  std::optional<bool> forTest;
  bool system = ReadSystemState();
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

bool HighContrast() {
  const State& s = Current();
  return s.forTest.value_or(s.system);
}

void RefreshHighContrast() { Current().system = ReadSystemState(); }

void SetHighContrastForTest(std::optional<bool> on) { Current().forTest = on; }

COLORREF BackColorOf(TColor back) { return ColorRefOf(SchemeBackground(back, HighContrast())); }

COLORREF TextColorOf(TColor fore, TColor back) {
  return ColorRefOf(SchemeText(fore, back, HighContrast()));
}

COLORREF FrameColor() { return HighContrast() ? GetSysColor(COLOR_WINDOWFRAME) : RGB(0, 0, 0); }

}  // namespace gui::win32
