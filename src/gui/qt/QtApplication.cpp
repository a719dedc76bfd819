// The Qt application object. Its notify is where every event enters the
// program: the forms' keyboard rules are applied there, and no exception
// gets past it into Qt's event loop.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "base/Exception.h"
#include "gui/Keyboard.h"
#include "gui/MakeApplication.h"
#include "gui/Peer.h"
#include "gui/qt/QtAccessible.h"
#include "gui/qt/QtImaging.h"
#include "gui/qt/QtPeer.h"
#include "gui/qt/QtSingleInstance.h"
#include "gui/qt/QtSupport.h"

namespace gui::qt {

namespace {

bool TranslateKey(const QKeyEvent& event, Key& vk, TShiftState& shift) {
  shift = 0;
  if (event.modifiers() & Qt::ShiftModifier) shift |= ssShift;
  if (event.modifiers() & Qt::AltModifier) shift |= ssAlt;
  if (event.modifiers() & Qt::ControlModifier) shift |= ssCtrl;
  const int key = event.key();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: vk = Key::Return; return true;
    case Qt::Key_Escape: vk = Key::Escape; return true;
    case Qt::Key_Tab: vk = Key::Tab; return true;
    case Qt::Key_Backtab:
      vk = Key::Tab;
      shift |= ssShift;
      return true;
    case Qt::Key_Left: vk = Key::Left; return true;
    case Qt::Key_Right: vk = Key::Right; return true;
    case Qt::Key_Up: vk = Key::Up; return true;
    case Qt::Key_Down: vk = Key::Down; return true;
    case Qt::Key_F4: vk = Key::F4; return true;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    vk = Key{key};  // Qt's codes for these are their upper-case ASCII codes
    return true;
  }
  return false;
}

// True when the event is taken by the form's rules (and must go no further).
bool HandleFormKey(QObject* receiver, QKeyEvent* event, bool isOverride) {
  if (QApplication::activePopupWidget() || !receiver->isWidgetType()) return false;
  QtPeer* peer = PeerOf(static_cast<QWidget*>(receiver));
  TForm* form = peer ? peer->Control().OwnerForm() : nullptr;
  if (!form) return false;
  if (TForm* modal = Application().ModalForm(); modal && modal != form) return !isOverride;
  Key vk{};
  TShiftState shift = 0;
  if (!TranslateKey(*event, vk, shift)) return false;
  TWinControl* focused = peer->WinControl();
  if (!focused || focused == form) focused = form->ActiveControl();
  const KeyAction action = DecideKey(*form, focused, vk, shift);
  if (action.kind == KeyActionKind::None) return false;
  event->accept();
  if (!isOverride) Application().Guard([&] { ApplyKeyAction(*form, action); });
  return true;
}

class QtApp : public QApplication {
 public:
  QtApp(int& argc, char** argv) : QApplication(argc, argv) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      const auto type = event->type();
      if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        if (HandleFormKey(receiver, static_cast<QKeyEvent*>(event),
                          type == QEvent::ShortcutOverride)) {
          return true;
        }
      }
      return QApplication::notify(receiver, event);
    } catch (...) {
      Report(std::current_exception());
      return false;
    }
  }

 private:
  static void Report(std::exception_ptr error) {
    try {
      Application().HandleException(error);
    } catch (...) {
      std::fputs("Setup: an error occurred while an error was being shown\n", stderr);
    }
  }
};

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QStyle::StandardPixmap StandardPixmapOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return QStyle::SP_MessageBoxCritical;
    case MessageIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageIcon::Information: return QStyle::SP_MessageBoxInformation;
    case MessageIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case MessageIcon::None: break;
  }
  return QStyle::SP_MessageBoxInformation;
}

// PNG is read by Qt's own handler. A reader that may guess the format asks
// every image plug-in whether it can read PNG, which loads them all; this
// one reads PNG, or anything else by content.
QImage ReadImage(std::string_view bytes) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  const bool png = bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
  QImageReader reader(&buffer, png ? QByteArrayLiteral("png") : QByteArray());
  reader.setAutoDetectImageFormat(!png);
  return reader.read();
}

// Qt keeps references to argc and argv for the application's life. The
// program reads no command line: Qt gets the program's name only, as the C
// library kept it from the command line.
int& ToolkitArgc() {
  static int argc = 1;
  return argc;
}

char** ToolkitArgv() {
  static char* argv[] = {program_invocation_name, nullptr};
  return argv;
}

class QtApplicationPeer : public ApplicationPeer {
 public:
  QtApplicationPeer() : app_(ToolkitArgc(), ToolkitArgv()) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"));
    QApplication::setFont(ToQFont(TFont{}));
    InstallAccessibleFactory();
  }

  std::unique_ptr<ControlPeer> CreateControlPeer(TControl& control) override {
    return MakeQtPeer(control);
  }

  void Exec() override {
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }

  void Quit() override {
    if (loop_) loop_->quit();
  }

  void ProcessEvents() override {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // The toolkit's own box, as the system's is on Windows: the default
  // error display only.
  TModalResult ShowMessageBox(const MessageBoxRequest& request) override {
    QMessageBox box(IconOf(request.icon), ToQ(request.title),
                    WithWindowsLineBreaks(ToQ(request.text)));
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, TMsgDlgButtons>> buttons;
    for (TMsgDlgButtons b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore}) {
      if (!(request.buttons & b)) continue;
      QPushButton* button = box.addButton(ToQ(MessageButtonCaption(b)), QMessageBox::ActionRole);
      buttons.emplace_back(button, b);
      if (b == request.defaultButton) box.setDefaultButton(button);
      if (b == request.escapeButton) box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, b] : buttons) {
      if (box.clickedButton() == button) return MessageButtonResult(b);
    }
    return MessageButtonResult(request.escapeButton);
  }

  TPoint TextExtent(const TFont& font, const std::string& text, int wrapWidth) override {
    const QFontMetrics metrics(ToQFont(font));
    const QString lines = WithWindowsLineBreaks(ToQ(text));
    const QSize size = wrapWidth > 0
                           ? metrics
                                 .boundingRect(QRect(0, 0, wrapWidth, 0),
                                               Qt::TextWordWrap | Qt::TextExpandTabs, lines)
                                 .size()
                           : metrics.size(Qt::TextExpandTabs, lines);
    return {size.width(), size.height()};
  }

  TBitmap StockIcon(MessageIcon icon, TColor background) override {
    const QStyle::StandardPixmap kind = StandardPixmapOf(icon);
    if (icon == MessageIcon::None) return {};
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(ToQColor(background));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, QApplication::style()->standardIcon(kind).pixmap(32, 32));
    painter.end();
    return FromQImage(image);
  }

  int ScreenWidth() override {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
  }

  void ListenForLaterStarts(const std::string& channel, std::function<void()> arrived) override {
    qt::ListenForLaterStarts(channel, std::move(arrived));
  }
  bool BringRunningProgramForward(const std::string& channel) override {
    return qt::BringRunningProgramForward(channel);
  }

  TBitmap DecodeImage(std::string_view bytes) override {
    if (std::optional<TBitmap> plain = ReadPlainBitmap(bytes)) return std::move(*plain);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
      return DecodeJpeg(bytes);
    }
    QImage image = ReadImage(bytes);
    if (image.isNull()) throw base::Exception("Bitmap image is not valid");
    return FromQImage(image);
  }

 private:
  QtApp app_;
  QEventLoop* loop_ = nullptr;
};

}  // namespace

}  // namespace gui::qt

namespace gui {
// Fontconfig reads its configuration and font caches before the first text
// is laid out, tens of milliseconds; it does so on a thread of its own while
// the application connects to the display, and is ready when the forms are
// made. Qt's own FcInit then finds it done.
std::unique_ptr<TApplication> MakeApplication() {
  return std::make_unique<TApplication>([](TApplication&) -> std::unique_ptr<ApplicationPeer> {
    std::thread fonts([] { FcInit(); });
    auto peer = std::make_unique<qt::QtApplicationPeer>();
    fonts.join();
    return peer;
  });
}
}  // namespace gui
