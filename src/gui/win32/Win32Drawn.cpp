// The controls the system has no class for, drawn as the VCL draws them:
// the group box (etched frame, caption in its top line) and the panel
// (bevels) as containers of their own class, the picture and the gauge.
// Their accessible objects are Win32Accessible.cpp's; the gauge tells the
// listeners each time its value changes.
#include <algorithm>
#include <string>

#include "gui/ExtCtrls.h"
#include "gui/Gauges.h"
#include "gui/StdCtrls.h"
#include "gui/win32/Win32Accessible.h"
#include "gui/win32/Win32Colors.h"
#include "gui/win32/Win32Dpi.h"
#include "gui/win32/Win32Peer.h"
#include "gui/win32/Win32Support.h"

namespace gui::win32 {

namespace {

class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
  ~PaintScope() { EndPaint(hwnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
  HDC dc_;
};

void Line(HDC dc, TColor color, int x1, int y1, int x2, int y2, int x3, int y3) {
  HPEN pen = CreatePen(PS_SOLID, 1, ColorRefOf(color));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  LineTo(dc, x3, y3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The VCL's Frame3D: `width` rings, top and left in one colour, bottom and
// right in the other; shrinks `r` by the rings drawn.
void Frame3D(HDC dc, RECT& r, TColor top, TColor bottom, int width) {
  --r.bottom;
  --r.right;
  for (; width > 0; --width) {
    Line(dc, top, r.left, r.bottom, r.left, r.top, r.right, r.top);
    Line(dc, bottom, r.right, r.top, r.right, r.bottom, r.left - 1, r.bottom);
    InflateRect(&r, -1, -1);
  }
  ++r.bottom;
  ++r.right;
}

// A caption drawn in the middle of the client area.
POINT Centred(const Win32Peer& peer) {
  RECT client;
  GetClientRect(peer.Handle(), &client);
  const SIZE text = peer.CaptionExtent();
  return {(client.right - text.cx) / 2, (client.bottom - text.cy) / 2};
}

class DrawnPeer : public Win32Peer {
 public:
  DrawnPeer(TControl& control, bool container) : Win32Peer(control) {
    if (container) {
      CreateChild(kContainerClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, false);
    } else {
      CreateChild(kDrawnClass, 0, 0, false);
    }
  }

  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
    switch (msg) {
      case WM_ERASEBKGND: return 1;  // Paint covers every pixel
      case WM_PAINT: {
        ++paints_;
        PaintScope scope(Handle());
        RECT r;
        GetClientRect(Handle(), &r);
        Paint(scope.Dc(), r);
        return 0;
      }
      case WM_LBUTTONUP: {
        RECT r;
        GetClientRect(Handle(), &r);
        const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        if (PtInRect(&r, p)) UserClicked(Control());
        return 0;
      }
      default: break;
    }
    return Win32Peer::WindowProc(msg, wp, lp, handled);
  }

  void SyncText() override { InvalidateRect(Handle(), nullptr, FALSE); }
  void SyncState() override { InvalidateRect(Handle(), nullptr, FALSE); }
  void SyncFont() override { InvalidateRect(Handle(), nullptr, FALSE); }

 protected:
  virtual void Paint(HDC dc, RECT r) = 0;
};

class GroupBoxPeer : public DrawnPeer {
  // Where the caption starts in the frame's top line, in design pixels.
  static constexpr int kCaptionLeft = 8;

 public:
  explicit GroupBoxPeer(TGroupBox& box) : DrawnPeer(box, true) {}

  // The dialog manager finds a group box's access key in its window text
  // and treats it as a static's (the focus goes into the box).
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp, bool& handled) override {
    if (msg == WM_GETDLGCODE) return DLGC_STATIC;
    return DrawnPeer::WindowProc(msg, wp, lp, handled);
  }
  void SyncText() override {
    SetWindowTextFromControl(Control().Caption());
    InvalidateRect(Handle(), nullptr, FALSE);
  }

  SIZE CaptionRoom() const override {
    const SIZE client = Win32Peer::CaptionRoom();
    return {client.cx - Scaled(kCaptionLeft), client.cy};
  }
  POINT CaptionOrigin() const override { return {Scaled(kCaptionLeft), 0}; }

 protected:
  void Paint(HDC dc, RECT client) override {
    FillRect(dc, &client, BrushOf(Control().Color()));
    HGDIOBJ oldFont = SelectObject(dc, Font());
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const int h = tm.tmHeight;
    RECT r{client.left, h / 2 - 1, client.right, client.bottom};
    ++r.left;
    ++r.top;
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    OffsetRect(&r, -1, -1);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    const std::string& text = Control().Caption();
    if (!text.empty()) {
      RECT t{Scaled(kCaptionLeft), 0, 0, h};
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE | DT_CALCRECT);
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, BackColorOf(Control().Color()));
      SetTextColor(dc, TextColorOf(Control().Font().Color, Control().Color()));
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
  }
};

class PanelPeer : public DrawnPeer {
 public:
  explicit PanelPeer(TPanel& panel) : DrawnPeer(panel, true) {}
  const TPanel& Panel() const { return static_cast<const TPanel&>(Control()); }

  SIZE CaptionRoom() const override {
    const SIZE client = Win32Peer::CaptionRoom();
    const TPanel& panel = Panel();
    const int bevels = (panel.BevelOuter() != bvNone ? 2 * panel.BevelWidth() : 0) +
                       (panel.BevelInner() != bvNone ? 2 * panel.BevelWidth() : 0);
    return {client.cx - bevels, client.cy - bevels};
  }
  POINT CaptionOrigin() const override { return Centred(*this); }

 protected:
  static TColor TopOf(TPanelBevel bevel) {
    return bevel == bvLowered ? clBtnShadow : clBtnHighlight;
  }
  static TColor BottomOf(TPanelBevel bevel) {
    return bevel == bvLowered ? clBtnHighlight : clBtnShadow;
  }

  void Paint(HDC dc, RECT r) override {
    const TPanel& panel = Panel();
    if (panel.BevelOuter() != bvNone) {
      Frame3D(dc, r, TopOf(panel.BevelOuter()), BottomOf(panel.BevelOuter()), panel.BevelWidth());
    }
    if (panel.BevelInner() != bvNone) {
      Frame3D(dc, r, TopOf(panel.BevelInner()), BottomOf(panel.BevelInner()), panel.BevelWidth());
    }
    // Bevels wider than the panel leave nothing inside (the main window's
    // one-pixel Panel1); GDI would fill a turned-over rectangle.
    if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, BrushOf(Control().Color()));
    const std::string& text = Control().Caption();
    if (text.empty()) return;
    HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColorOf(Control().Font().Color, Control().Color()));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    SelectObject(dc, oldFont);
  }
};

class ImagePeer : public DrawnPeer {
 public:
  explicit ImagePeer(TImage& image) : DrawnPeer(image, false) {}

 protected:
  void Paint(HDC dc, RECT r) override {
    const auto& image = static_cast<const TImage&>(Control());
    FillRect(dc, &r, BrushOf(Control().Color()));
    const TBitmap& picture = image.Picture();
    if (picture.Empty()) return;
    int x = 0, y = 0;
    if (image.Center()) {
      x = (r.right - Scaled(picture.Width())) / 2;
      y = (r.bottom - Scaled(picture.Height())) / 2;
    }
    DrawPicture(dc, x, y, picture, Dpi());
  }
};

// Drawn into a memory bitmap first, so that the many repaints of a run
// show no flicker.
class GaugePeer : public DrawnPeer {
  // The percentage centred in `inner`, only its part inside `part`.
  void DrawClipped(HDC dc, RECT inner, const RECT& part, COLORREF color) {
    if (part.right <= part.left) return;
    const std::string text = static_cast<const TGauge&>(Control()).PercentText();
    SaveDC(dc);
    IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
    SetTextColor(dc, color);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &inner,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RestoreDC(dc, -1);
  }

 public:
  explicit GaugePeer(TGauge& gauge) : DrawnPeer(gauge, false) {}

  SIZE CaptionExtent() const override {
    const auto& gauge = static_cast<const TGauge&>(Control());
    if (!gauge.ShowText()) return {0, 0};
    HDC dc = GetDC(Handle());
    const SIZE size = TextExtent(dc, Font(), gauge.PercentText());
    ReleaseDC(Handle(), dc);
    return size;
  }
  SIZE CaptionRoom() const override {
    const SIZE client = Win32Peer::CaptionRoom();
    const int frame = static_cast<const TGauge&>(Control()).BorderStyle() == gbsSingle ? 2 : 0;
    return {client.cx - frame, client.cy - frame};
  }
  POINT CaptionOrigin() const override { return Centred(*this); }

  // A window not yet made has no listener to tell.
  void ValueChanged() override {
    if (HandleAllocated()) NotifyValueChanged(Handle());
  }

 protected:
  void Paint(HDC target, RECT r) override {
    const auto& gauge = static_cast<const TGauge&>(Control());
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max(1L, r.right), std::max(1L, r.bottom));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT inner = r;
    if (gauge.BorderStyle() == gbsSingle) {
      FrameRect(dc, &inner, BrushOfRgb(FrameColor()));
      InflateRect(&inner, -1, -1);
    }
    const int done = (inner.right - inner.left) * gauge.PercentDone() / 100;
    RECT fore{inner.left, inner.top, inner.left + done, inner.bottom};
    RECT back{inner.left + done, inner.top, inner.right, inner.bottom};
    const TColor fill = SchemeGaugeFill(gauge.ForeColor(), HighContrast());
    const TColor empty = SchemeGaugeEmpty(gauge.BackColor(), HighContrast());
    FillRect(dc, &fore, BrushOf(fill));
    FillRect(dc, &back, BrushOf(empty));
    if (gauge.ShowText()) {
      // The text crosses both parts: over each it takes the colour that
      // belongs with that part's background.
      HGDIOBJ oldFont = SelectObject(dc, Font());
      SetBkMode(dc, TRANSPARENT);
      DrawClipped(dc, inner, fore, TextColorOf(Control().Font().Color, fill));
      DrawClipped(dc, inner, back, TextColorOf(Control().Font().Color, empty));
      SelectObject(dc, oldFont);
    }
    BitBlt(target, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

}  // namespace

std::unique_ptr<ControlPeer> MakeDrawnPeer(TControl& control) {
  switch (control.WidgetKind()) {
    case ControlKind::GroupBox:
      return std::make_unique<GroupBoxPeer>(static_cast<TGroupBox&>(control));
    case ControlKind::Panel: return std::make_unique<PanelPeer>(static_cast<TPanel&>(control));
    case ControlKind::Image: return std::make_unique<ImagePeer>(static_cast<TImage&>(control));
    case ControlKind::Gauge: return std::make_unique<GaugePeer>(static_cast<TGauge&>(control));
    default: return nullptr;
  }
}

}  // namespace gui::win32
