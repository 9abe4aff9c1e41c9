// Preloaded into the installed program by desktop-name.sh: once the program's event loop runs,
// that is once its window is open, prints the desktop file name the application gave itself
// and the titles of its visible windows, then ends the process.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

void ReportOnceRunning() {
    QTimer::singleShot(0, [] {
        std::printf("desktop-file-name=%s\n", qPrintable(QGuiApplication::desktopFileName()));
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible()) {
                std::printf("visible-window=%s\n", qPrintable(window->title()));
            }
        }
        std::fflush(stdout);
        std::_Exit(0);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ReportOnceRunning)
