#include "DesktopOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QObject>
#include <QUrl>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QProcess>
#include <QStandardPaths>
#endif

namespace {

std::function<bool(const QString&, bool)>& TestOpener() {
    static std::function<bool(const QString&, bool)> opener;
    return opener;
}

QUrl UrlOf(const QString& target) {
    return QFileInfo(target).isAbsolute() ? QUrl::fromLocalFile(target) : QUrl(target);
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// xdg-open, which stays until the program it started ends where the desktop has no opener of
// its own. Ending with the window ends only xdg-open itself, never what it opened, and without
// Qt's complaint about a process destroyed while running.
class DesktopOpenerProcess : public QProcess {
public:
    using QProcess::QProcess;
    ~DesktopOpenerProcess() override {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished();
        }
    }
};
#endif

} // namespace

void OpenWithDesktop(const QString& target, bool maximised) {
    if (TestOpener()) {
        TestOpener()(target, maximised);
        return;
    }
    // Linux desktops choose the window state of the opened document themselves.
    QDesktopServices::openUrl(UrlOf(target));
}

void OpenWithDesktop(const QString& target, bool maximised, QObject* context,
                     std::function<void()> cannotOpen) {
    if (TestOpener()) {
        if (!TestOpener()(target, maximised)) {
            cannotOpen();
        }
        return;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt hands the target to xdg-open and forgets it, so a desktop without any program for it
    // would go unnoticed; xdg-open is run here instead, and its verdict is listened to.
    if (const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        !xdgOpen.isEmpty()) {
        auto* process = new DesktopOpenerProcess(context);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, context,
                         [process, cannotOpen](int exitCode, QProcess::ExitStatus status) {
                             process->deleteLater();
                             if (status != QProcess::NormalExit || exitCode != 0) {
                                 cannotOpen();
                             }
                         });
        QObject::connect(process, &QProcess::errorOccurred, context,
                         [process, cannotOpen](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 process->deleteLater();
                                 cannotOpen();
                             }
                         });
        process->start(xdgOpen, {target});
        return;
    }
#endif
    if (!QDesktopServices::openUrl(UrlOf(target))) {
        cannotOpen();
    }
}

void SetDesktopOpenerForTesting(std::function<void(const QString&, bool)> opener) {
    if (!opener) {
        TestOpener() = {};
        return;
    }
    TestOpener() = [opener = std::move(opener)](const QString& target, bool maximised) {
        opener(target, maximised);
        return true;
    };
}

void SetAnsweringDesktopOpenerForTesting(std::function<bool(const QString&, bool)> opener) {
    TestOpener() = std::move(opener);
}
