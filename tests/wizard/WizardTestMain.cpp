// The wizard tests' main: one application object for the whole program, on
// Qt's offscreen platform so that no display is needed and sizes are those
// of 96 dpi.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/Forms.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  gui::TApplication application(argc, argv);
  application.SetTitle("Setup");
  return RUN_ALL_TESTS();
}
