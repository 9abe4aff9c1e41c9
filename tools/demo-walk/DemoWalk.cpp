// Walks the demo by itself on the program's own window, for machines without a display: types
// the six values, presses Next, chooses the database, checks Select All, presses Convert,
// answers every message box that appears while it waits for the end of the run, and leaves
// with Exit and Yes. A picture of every step goes into the folder given, and each step and
// each message is printed. Nothing is opened on the desktop: what the window asks the desktop
// to open is printed instead, so no browser ever starts.
//
//   tabwright-demo-walk FOLDER DATABASE
//
// Standard input holds the six values, one a line, in the order of the fields: MySQL server,
// login and password, Oracle service name, user name and password (passwords never travel on
// a command line).

#include "app/CTabwrightApp.h"
#include "app/CTabwrightDlg.h"
#include "app/CheckListWidget.h"
#include "app/DesktopOpener.h"
#include "convert/ConversionRun.h"
#include "convert/RunContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

namespace {

const char* const kFieldNames[] = {"IDC_MYSQL_SERVER",   "IDC_MYSQL_LOGIN", "IDC_MYSQL_PASSWORD",
                                   "IDC_ORACLE_SERVICE", "IDC_ORACLE_USER", "IDC_ORACLE_PASSWORD"};
void Say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class DemoWalk {
public:
    DemoWalk(CTabwrightDlg& window, const QDir& folder, QStringList values, QString database)
        : m_window(window), m_folder(folder), m_values(std::move(values)),
          m_database(std::move(database)) {
        // Every message box is answered as it appears, whatever step the walk is at: a box
        // opens its own event loop, in which this timer keeps running.
        m_boxWatch.setInterval(100);
        QObject::connect(&m_boxWatch, &QTimer::timeout, [this] { AnswerOpenBoxes(); });
        m_boxWatch.start();
    }

    // True when the walk reached the exit; the window is closed then.
    bool Run() {
        if (!WaitUntil([this] { return m_window.isVisible(); }, 10000, "the window to open")) {
            return false;
        }
        Save("connection-page", "The wizard opens on its connection page.");

        for (int i = 0; i < 6; ++i) {
            auto* field = Control<QLineEdit>(kFieldNames[i]);
            // What a field holds already (the server field starts with "localhost") is
            // typed over, as a person selecting it first would.
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, m_values[i]);
        }
        Save("fields-typed", "Typed the six values.");

        Say("Pressing Next ...");
        Click(Control<QWidget>("IDC_STATIC_NEXT"));
        auto* databases = Control<QListWidget>("IDC_DATABASE_LIST");
        if (!WaitUntil([&] { return databases->isVisible() && databases->count() > 0; }, 30000,
                       "the selection page")) {
            return false;
        }
        Save("selection-page", QStringLiteral("Next opened the selection page: %1 databases.")
                                   .arg(databases->count()));

        const QList<QListWidgetItem*> found = databases->findItems(m_database, Qt::MatchExactly);
        if (found.isEmpty()) {
            Say("The server lists no database " + m_database + ".");
            return false;
        }
        databases->scrollToItem(found.first());
        const QRect item = databases->visualItemRect(found.first());
        QTest::mouseClick(databases->viewport(), Qt::LeftButton, {}, item.center());
        auto* tables = Control<CheckListWidget>("IDC_TABLE_LIST");
        if (!WaitUntil([&] { return databases->currentItem() == found.first(); }, 10000,
                       "the database to be chosen")) {
            return false;
        }
        Save("database-chosen",
             QStringLiteral("Chose %1: %2 tables.").arg(m_database).arg(tables->count()));

        Click(Control<QCheckBox>("IDC_SELECT_ALL"));
        Save("select-all", "Checked Select All.");

        Say("Pressing Convert ...");
        Click(Control<QWidget>("IDC_STATIC_CONVERT"));
        const RunContext& run = m_window.Context();
        if (WaitUntil(
                [&] { return m_window.windowTitle().startsWith("Converting") || !run.Running(); },
                60000, "the first table to be copied")) {
            if (run.Running()) {
                Save("converting", "Converting: " + m_window.windowTitle());
            }
        }
        if (!WaitUntil([&] { return !run.Running(); }, 15 * 60 * 1000,
                       "the end of the conversion")) {
            return false;
        }
        Save("run-ended", "The run has ended.");

        Say("Pressing Exit ...");
        Click(Control<QWidget>("IDC_STATIC_EXIT"));
        return WaitUntil([this] { return !m_window.isVisible(); }, 10000, "the window to close");
    }

private:
    template <typename T> T* Control(const char* name) {
        T* widget = m_window.findChild<T*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            qFatal("the window has no control %s", name);
        }
        return widget;
    }

    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    bool WaitUntil(const std::function<bool()>& done, int milliseconds, const char* what) {
        const QDeadlineTimer deadline(milliseconds);
        while (!done()) {
            if (deadline.hasExpired()) {
                Say(QStringLiteral("Gave up waiting for %1.").arg(QLatin1String(what)));
                return false;
            }
            QTest::qWait(50);
        }
        return true;
    }

    // The screen as it shows the window and the box in front of it; the widgets' own drawing
    // where the platform cannot take the screen.
    QPixmap Picture(QWidget* box) const {
        QRect area = m_window.frameGeometry();
        if (box != nullptr) {
            area |= box->frameGeometry();
        }
        QPixmap picture;
        if (QScreen* screen = m_window.screen()) {
            picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        }
        if (picture.isNull()) {
            picture = box != nullptr ? box->grab() : m_window.grab();
        }
        return picture;
    }

    void Save(const QString& name, const QString& what, QWidget* box = nullptr) {
        // Let the window finish drawing what the last step changed. Without a window manager
        // nothing redraws the screen where a closed box stood until the window paints itself
        // again, so it is made to.
        QTest::qWait(250);
        m_window.repaint();
        if (box != nullptr) {
            box->repaint();
        }
        QTest::qWait(50);
        const QString file = m_folder.filePath(
            QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QChar('0')).arg(name));
        if (Picture(box).save(file)) {
            Say(QStringLiteral("%1  [%2]").arg(what, QDir(file).dirName()));
        } else {
            Say(QStringLiteral("%1  (could not write %2)").arg(what, file));
        }
    }

    // The first words of a message, for a file name.
    static QString Slug(const QString& text) {
        QString slug = text.toLower();
        slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        slug = slug.left(40);
        while (slug.endsWith('-')) {
            slug.chop(1);
        }
        while (slug.startsWith('-')) {
            slug.remove(0, 1);
        }
        return slug;
    }

    // Yes where the box asks, otherwise OK, otherwise its default button.
    static QAbstractButton* Answer(QMessageBox* box) {
        for (const QMessageBox::StandardButton wanted : {QMessageBox::Yes, QMessageBox::Ok}) {
            if (QAbstractButton* button = box->button(wanted)) {
                return button;
            }
        }
        if (box->defaultButton() != nullptr) {
            return box->defaultButton();
        }
        return box->buttons().isEmpty() ? nullptr : box->buttons().first();
    }

    void AnswerOpenBoxes() {
        if (m_answering) {
            return;
        }
        m_answering = true;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible()) {
                continue;
            }
            (void)QTest::qWaitForWindowExposed(box);
            QAbstractButton* button = Answer(box);
            const QString answer = button != nullptr ? button->text().remove('&') : "nothing";
            Save(
                "message-" + Slug(box->text()),
                QStringLiteral("Message \"%1\": answered %2").arg(box->text().simplified(), answer),
                box);
            if (button != nullptr) {
                Click(button);
            }
        }
        m_answering = false;
    }

    CTabwrightDlg& m_window;
    QDir m_folder;
    QStringList m_values;
    QString m_database;
    QTimer m_boxWatch;
    bool m_answering = false;
    int m_step = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER DATABASE < six values, one a line\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 2;
    }
    QStringList values;
    for (int i = 0; i < 6; ++i) {
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::fprintf(stderr, "expected six values on standard input, one a line\n");
            return 2;
        }
        values.append(QString::fromStdString(line));
    }

    CTabwrightApp::SetIdentity();
    SetDesktopOpenerForTesting([](const QString& target, bool) {
        Say("The window asks the desktop to open " + target + " (the demo opens nothing).");
    });

    RunContext windowContext;

    CTabwrightDlg window(windowContext);
    DemoWalk walk(window, folder, values, QString::fromLocal8Bit(argv[2]));
    bool finished = false;
    // The walk runs inside the window's own modal loop, as a person's clicks would.
    QTimer::singleShot(0, &window, [&] {
        finished = walk.Run();
        if (!finished) {
            window.done(QDialog::Rejected);
        }
    });
    window.exec();
    return finished ? 0 : 1;
}
