// The reference for start-up: a bare Qt window of the main window's client
// size, nothing in it, shown at once.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(555, 316);
  window.setWindowTitle("Bare");
  window.show();
  return application.exec();
}
