// The Qt side of the layer's accessibility table (gui/Accessibility.h),
// which Qt's AT-SPI bridge carries to Linux screen readers. Qt's own
// interfaces serve the widgets Qt has a class for, with one exception: a
// radio button that is not auto-exclusive (the layer keeps one of a group
// checked itself) is a check box to Qt. That one, the forms and the
// widgets the layer draws (panel, picture, gauge) get an interface that
// reads role, name, value and modal state from the table. The group box
// keeps Qt's, which already is a named grouping that labels what it holds.
#pragma once

namespace gui::qt {

// Made once, with the application; costs nothing until a screen reader asks.
void InstallAccessibleFactory();

}  // namespace gui::qt
