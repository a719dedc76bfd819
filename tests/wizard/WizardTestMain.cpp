// The wizard tests' main: one application object for the whole program, on
// Qt's offscreen platform so that no display is needed and sizes are those
// of 96 dpi.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>

#include "gui/MakeApplication.h"

namespace {

QtMessageHandler g_qtDefault = nullptr;

// The offscreen platform has no stacking order, and Qt says so each time a
// tool window is shown; every other message goes out as usual.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message == QStringLiteral("This plugin does not support raise()")) return;
  g_qtDefault(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  g_qtDefault = qInstallMessageHandler(QuietOffscreen);
  ::testing::InitGoogleTest(&argc, argv);
  const auto application = gui::MakeApplication();
  application->SetTitle("Setup");
  return RUN_ALL_TESTS();
}
