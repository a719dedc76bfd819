// The design is written in 96-dpi pixels; the windows are made at the DPI
// of the monitor they are on. These scale one to the other, as the VCL
// scales a form of a per-monitor-aware program (each of left, top, width,
// height and font height times DPI / 96, rounded), and give the system's
// metrics for a DPI where the system has the calls that take one.
#pragma once
#include "gui/Controls.h"
#include "platform/win32/WindowsSupport.h"

namespace gui::win32 {

inline constexpr int kDesignDpi = 96;

// A design length at `dpi`, rounded to the nearest pixel (halves away from 0).
int Scale(int value, int dpi);
// A length at `dpi` back in design pixels, rounded up, so that what was
// measured at `dpi` still fits once the design is scaled again.
int Unscale(int value, int dpi);
// The design's rectangle at `dpi`: each of its four numbers scaled.
TRect ScaleRect(const TRect& r, int dpi);

// The DPI of the system (GetDpiForSystem, else the screen's LOGPIXELSY),
// where a window not yet made will be laid out.
int SystemDpi();
// The DPI of a window (GetDpiForWindow, else the system's).
int WindowDpi(HWND hwnd);
// GetSystemMetricsForDpi, else GetSystemMetrics (the system's DPI).
int MetricForDpi(int index, int dpi);
// AdjustWindowRectExForDpi, else AdjustWindowRectEx.
void AdjustRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

}  // namespace gui::win32
