// The local socket of the running program: each connection raises the
// window last worked in (a modal form over the main one, else the first
// shown), restored when minimised, and activates it.
#include "gui/qt/QtSingleInstance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "gui/qt/QtSupport.h"

namespace gui::qt {

namespace {

// How long a later start waits for the running program to take its call;
// it ends either way.
constexpr int kConnectMilliseconds = 2000;

QWidget* WindowLastWorkedIn() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) return widget;
  }
  return nullptr;
}

void BringForward() {
  QWidget* window = WindowLastWorkedIn();
  if (window == nullptr) return;
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace

void ListenForLaterStarts(const std::string& channel, std::function<void()> arrived) {
  if (channel.empty()) return;
  static QLocalServer* server = nullptr;
  if (server != nullptr) return;
  server = new QLocalServer(qApp);
  // Whoever made a socket there before is gone: the instance lock is ours.
  QLocalServer::removeServer(ToQ(channel));
  QObject::connect(server, &QLocalServer::newConnection, [arrived = std::move(arrived)] {
    while (QLocalSocket* call = server->nextPendingConnection()) {
      call->deleteLater();
      BringForward();
      if (arrived) arrived();
    }
  });
  server->listen(ToQ(channel));
}

bool BringRunningProgramForward(const std::string& channel) {
  if (channel.empty()) return false;
  QLocalSocket socket;
  socket.connectToServer(ToQ(channel));
  if (!socket.waitForConnected(kConnectMilliseconds)) return false;
  socket.disconnectFromServer();
  return true;
}

}  // namespace gui::qt
