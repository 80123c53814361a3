#include "platform/ui/qt/application.h"

#include <dlfcn.h>

#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "platform/ui/qt/look.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace ui {
namespace {

// Never destroyed: by the time that static objects go, so have some that it needs.
QApplication* application = nullptr;
bool on_display = false;

// Qt warns of every window-system feature that the screen lacks, which no user can act on.
void PrintErrorsOnly(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Keeps the desktop's themes, input methods and buses out, for a quick start and one look.
void PrepareEnvironment() {
  for (const char* name : {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "SESSION_MANAGER"}) {
    qunsetenv(name);
  }
  qputenv("QT_QPA_PLATFORM", on_display ? "xcb" : "offscreen");
  qputenv("QT_IM_MODULE", on_display ? "compose" : "none");
  qputenv("QT_XCB_GL_INTEGRATION", "none");
  qputenv("QT_NO_GLIB", "1");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  if (!on_display) {
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) qunsetenv(name);
  }
  QApplication::setDesktopSettingsAware(false);
}

// Fontconfig loses a few hundred bytes while it reads its configuration, once in a process.
void LoadFonts() {
#ifdef __SANITIZE_ADDRESS__
  const __lsan::ScopedDisabler not_our_leak;
#endif
  QFontDatabase::families();
}

QPalette DialogPalette() {
  const QColor face = ToQColor(kButtonFace);
  QPalette palette(face, face);
  palette.setColor(QPalette::Highlight, QColor(48, 120, 198));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, QColor(150, 150, 150));
  }
  return palette;
}

}  // namespace

void StartApplication(Desktop::Screen screen) {
  if (application) return;
  on_display = screen == Desktop::Screen::kDisplay;
  qInstallMessageHandler(PrintErrorsOnly);
  PrepareEnvironment();

  static char name[] = "tovcal";
  static char* arguments[] = {name, nullptr};
  static int argument_count = 1;
  application = new QApplication(argument_count, arguments);
  LoadFonts();
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(DialogPalette());
  QApplication::setFont(DialogFont(/*bold=*/false));
  QApplication::setEffectEnabled(Qt::UI_General, false);
}

bool OnDisplay() { return on_display; }

void RefreshDisplay() {
  if (on_display) QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ReadDisplay() {
  if (on_display) QApplication::processEvents();
}

void AwaitDisplay(std::uint32_t milliseconds) {
  QTimer alarm;
  alarm.setTimerType(Qt::PreciseTimer);
  alarm.start(std::chrono::milliseconds(milliseconds));
  QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Qt aborts where it cannot connect, so the library that it would use is asked first.
bool DisplayAnswers() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
  void* xcb = dlopen("libxcb.so.1", RTLD_LAZY);
  if (!xcb) return false;
  const auto connect = reinterpret_cast<void* (*)(const char*, int*)>(dlsym(xcb, "xcb_connect"));
  const auto failed = reinterpret_cast<int (*)(void*)>(dlsym(xcb, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<void (*)(void*)>(dlsym(xcb, "xcb_disconnect"));
  void* connection = connect(nullptr, nullptr);
  const bool answers = !failed(connection);
  disconnect(connection);
  dlclose(xcb);
  return answers;
}

}  // namespace ui
