// What start-up does between making the application and running its loop:
// the stock button pictures, then the program's four windows in order.
#pragma once
#include "gui/Forms.h"
#include "platform/Host.h"

namespace wizard {

// The pictures of the OK, Cancel and No kinds, drawn by the project.
void RegisterStockGlyphs();

// Creates Form2 (the main form), Form3, FormLicencja and FormLicencjaE,
// each through the application so that an error of its creation goes to
// the default error display and start-up goes on.
void CreateWizardForms(gui::TApplication& application, const platform::Host& host);

// The program from its application object to its end: the title from the
// program's file name, COM for this thread, the windows, the message loop,
// the windows destroyed and COM released. Returns the exit code: 0, or 1
// when the main window could not be made. While another Setup holds the
// instance claim it makes nothing: it brings that one forward and gives 0.
int RunSetup(gui::TApplication& application, const platform::Host& host);

}  // namespace wizard
