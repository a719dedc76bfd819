// The main of every test program that shows forms: one application object
// for the whole program, made by the backend for tests, before any test.
#include <gtest/gtest.h>

#include "gui/Testing.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const auto application = gui::testing::MakeTestApplication();
  application->SetTitle("Setup");
  return RUN_ALL_TESTS();
}
