// The Win32 backend tests' main: one application object for the whole
// program, made by the backend linked in, as the program's main makes it.
#include <gtest/gtest.h>

#include "gui/MakeApplication.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const auto application = gui::MakeApplication();
  application->SetTitle("Setup");
  return RUN_ALL_TESTS();
}
