#include "CTabwrightApp.h"

#include "TabwrightBuildOptions.h"
#include "app/CTabwrightDlg.h"
#include "convert/RunContext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

void CTabwrightApp::AnswerInformationOptions(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    QCommandLineParser parser;
    // One dash or two name the same option, and "-reverse" (an option of Qt's own) is never
    // read as -r -e -v ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Copies MySQL tables into an Oracle database. Without options it opens "
                       "the wizard window."));
    // Qt's own help option would also offer --help-all, whose Qt options a window-less answer
    // cannot list completely.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    // Options it does not know and other arguments are left alone: the window opens as before.
    (void)parser.parse(arguments);
    if (!parser.isSet(help) && !parser.isSet(version)) {
        return;
    }
    SetIdentity();
    // The parser prints through the core application; no window system is involved.
    QCoreApplication console(argc, argv);
    if (parser.isSet(help)) {
        parser.showHelp(0);
    }
    parser.showVersion();
}

void CTabwrightApp::SetIdentity() {
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Tabwright"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TABWRIGHT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TABWRIGHT_DESKTOP_FILE_NAME));
}

bool CTabwrightApp::InitInstance() {
    // Qt's widgets, the progress bar among them, need no registration before use.
    SetIdentity();

    // The window goes before the context it works on.
    RunContext context;
    CTabwrightDlg window(context);
    window.exec();
    return false;
}
