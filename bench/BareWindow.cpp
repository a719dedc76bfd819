// The reference for start-up: a bare Qt window of the main window's client
// size, nothing in it, shown at once. Built a second time with
// TOVRA_WITH_TEXT, it shows one line of text in the wizard's font as well:
// what any window that shows text pays for fonts, for comparison.
#include <QApplication>
#include <QWidget>
#ifdef TOVRA_WITH_TEXT
#include <QFont>
#include <QLabel>
#endif

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(555, 316);
  window.setWindowTitle("Bare");
#ifdef TOVRA_WITH_TEXT
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  QLabel label(QStringLiteral("Welcome to the setup of the program."), &window);
  label.setFont(font);
  label.move(16, 16);
#endif
  window.show();
  return application.exec();
}
