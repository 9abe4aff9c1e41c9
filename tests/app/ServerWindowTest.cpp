// The main window against the test MariaDB and the Oracle simulator: Next and its failures,
// Back, the selection page, and a conversion from end to end in the real window.

#include "app/CheckListWidget.h"
#include "convert/ConversionRun.h"
#include "tests/app/WindowDriver.h"
#include "tests/support/TestMariaDb.h"
#include "tools/oracle-sim/OracleSimState.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

const char* const kService = "FREEPDB1";
const char* const kOracleUser = "SYSTEM";
const char* const kOraclePassword = "sim-secret";

// Databases of this test; "aaa_" sorts before every other database of the server.
const char* const kShop = "app_shop";
const char* const kEmpty = "app_no_tables";
const char* const kMany = "app_many_tables";
const char* const kFirstEmpty = "aaa_app_first_empty";
const char* const kOnlyEmptyLogin = "app_empty_viewer";
const char* const kThirtyShort = "app_thirty_short";
const char* const kBesideBar = "app_beside_bar";
constexpr int kManyTables = 1750;

const char* const kFieldNames[] = {"IDC_MYSQL_SERVER",   "IDC_MYSQL_LOGIN", "IDC_MYSQL_PASSWORD",
                                   "IDC_ORACLE_SERVICE", "IDC_ORACLE_USER", "IDC_ORACLE_PASSWORD"};

// What the server lists, in its order.
QStringList serverDatabases() {
    QStringList names;
    for (const TestMariaDb::Row& row : TestMariaDb::query("SHOW DATABASES")) {
        names.append(QString::fromStdString(row.at(0).value_or("")));
    }
    return names;
}

QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->item(i)->text());
    }
    return texts;
}

QList<Qt::CheckState> checkStates(const QListWidget* list) {
    QList<Qt::CheckState> states;
    for (int i = 0; i < list->count(); ++i) {
        states.append(list->item(i)->checkState());
    }
    return states;
}

void clickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        qFatal("no item %s", qPrintable(text));
    }
    list->scrollToItem(found.first());
    const QRect rect = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 4, rect.center().y()));
}

void clickCheckMark(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        qFatal("no item %s", qPrintable(text));
    }
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      checkMarkCentre(list, list->row(found.first())));
}

} // namespace

class ServerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void nextFailures_data();
    void nextFailures();
    void nextWithoutAnOracleClient();
    void nextOpensTheSelectionPageAndBackReturns();
    void selectionPageCountsAndSelectAll();
    void databaseChangeAndADatabaseWithoutTables();
    void databaseChangesThatBringAndTakeScrollBars();
    void firstDatabaseWithoutTablesRightAfterNext();
    void databasesThatCannotBeOpened();
    void selectionPageAfterTheConnectionWasLost();
    void moreThan1700Tables();
    void convertTwoTablesEndToEnd();
    void escapeWithNoDuringARunAndStop();
    void exitWithYesDuringARunEndsTheProcessAtOnce();

private:
    // Types the six fields as a person would, presses Next and answers every box with OK.
    void typeFields(const QStringList& values);
    void next(const QStringList& values);
    QStringList goodFields() const;

    QTemporaryDir m_folder;
    std::unique_ptr<OracleSimState> m_sim;
    std::unique_ptr<MessageAnswerer> m_answerer;
    std::unique_ptr<RunContext> m_context; // outlives the window
    std::unique_ptr<CTabwrightDlg> m_window;
};

void ServerWindowTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    try {
        std::string sql =
            "DROP DATABASE IF EXISTS app_shop; CREATE DATABASE app_shop; USE app_shop;"
            "CREATE TABLE items (id INT PRIMARY KEY, name VARCHAR(20));"
            "INSERT INTO items VALUES (1,'pen'),(2,'ink'),(3,'O''Brien''s pad');"
            "CREATE TABLE notes (note TEXT);"
            "INSERT INTO notes VALUES ('first'),(NULL);"
            "CREATE TABLE untouched (id INT);"
            "INSERT INTO untouched VALUES (7);"
            "CREATE TABLE "
            "a_table_whose_name_is_far_wider_than_the_list_that_shows_it (x INT);"
            "DROP DATABASE IF EXISTS app_no_tables; CREATE DATABASE app_no_tables;"
            "DROP DATABASE IF EXISTS aaa_app_first_empty;"
            "CREATE DATABASE aaa_app_first_empty;"
            "DROP USER IF EXISTS app_empty_viewer;"
            "CREATE USER app_empty_viewer IDENTIFIED BY 'viewer-secret';"
            "GRANT ALL ON aaa_app_first_empty.* TO app_empty_viewer;"
            "DROP USER IF EXISTS app_lister;"
            "CREATE USER app_lister IDENTIFIED BY 'lister-secret';"
            "GRANT SHOW DATABASES ON *.* TO app_lister;"
            "GRANT SELECT ON app_shop.* TO app_lister;"
            "DROP USER IF EXISTS app_killed;"
            "CREATE USER app_killed IDENTIFIED BY 'killed-secret';"
            "GRANT ALL ON app_shop.* TO app_killed;"
            "GRANT ALL ON app_no_tables.* TO app_killed;"
            "DROP DATABASE IF EXISTS app_exit; CREATE DATABASE app_exit;"
            "CREATE TABLE app_exit.slow (id INT PRIMARY KEY, label VARCHAR(10));";
        for (int i = 1; i <= 40; ++i) {
            sql += "INSERT INTO app_exit.slow VALUES (" + std::to_string(i) + ", 'row " +
                   std::to_string(i) + "');";
        }
        sql += "DROP DATABASE IF EXISTS app_many_tables; CREATE DATABASE app_many_tables;"
               "USE app_many_tables;";
        for (int i = 0; i < kManyTables; ++i) {
            sql += "CREATE TABLE t" + std::to_string(10000 + i) + " (id INT) ENGINE=MEMORY;";
        }
        TestMariaDb::exec(sql);
    } catch (const std::exception& error) {
        QFAIL(error.what());
    }
}

void ServerWindowTest::cleanupTestCase() {
    try {
        TestMariaDb::exec("DROP DATABASE IF EXISTS app_shop; DROP DATABASE IF EXISTS app_exit; "
                          "DROP DATABASE IF EXISTS "
                          "app_no_tables; DROP DATABASE IF EXISTS aaa_app_first_empty; DROP "
                          "DATABASE IF EXISTS app_many_tables; DROP USER IF EXISTS "
                          "app_empty_viewer; DROP USER IF EXISTS app_lister; DROP DATABASE IF "
                          "EXISTS app_thirty_short; DROP DATABASE IF EXISTS app_beside_bar");
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
    }
}

void ServerWindowTest::init() {
    const QString state = m_folder
                              .filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                                        QString::fromLatin1(QTest::currentDataTag()) + ".sqlite")
                              .replace(' ', '_');
    m_sim = std::make_unique<OracleSimState>(OracleSimState::create(state.toStdString()));
    m_sim->addService(kService);
    m_sim->addAccount(kService, kOracleUser, kOraclePassword, true);
    setenv("ORACLE_SIM_STATE", state.toLocal8Bit().constData(), 1);
    m_answerer = std::make_unique<MessageAnswerer>();
    m_context = std::make_unique<RunContext>();
    m_window = std::make_unique<CTabwrightDlg>(*m_context);
    QVERIFY(showAndActivate(*m_window));
}

void ServerWindowTest::cleanup() {
    m_window.reset();
    m_answerer.reset();
    m_sim.reset();
}

QStringList ServerWindowTest::goodFields() const {
    return {QString::fromStdString(TestMariaDb::host()),
            TestMariaDb::kLogin,
            TestMariaDb::kPassword,
            kService,
            kOracleUser,
            kOraclePassword};
}

void ServerWindowTest::typeFields(const QStringList& values) {
    for (int i = 0; i < 6; ++i) {
        auto* field = control<QLineEdit>(*m_window, kFieldNames[i]);
        field->clear();
        QTest::keyClicks(field, values[i]);
    }
}

void ServerWindowTest::next(const QStringList& values) {
    typeFields(values);
    QTest::mouseClick(control(*m_window, "IDC_STATIC_NEXT"), Qt::LeftButton);
}

void ServerWindowTest::nextFailures_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("simSwitch");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("focus");

    const QStringList good = goodFields();
    const auto with = [&](int index, const QString& value) {
        QStringList fields = good;
        fields[index] = value;
        return fields;
    };
    const int info = QMessageBox::Information;
    const int none = QMessageBox::NoIcon;

    QTest::newRow("Oracle service empty, after the MySQL connect")
        << with(3, "") << ""
        << "Please enter ORACLE Service Name." << info << with(3, "") << "IDC_ORACLE_SERVICE";
    QTest::newRow("Oracle user empty")
        << with(4, "") << ""
        << "Please enter ORACLE User Name." << info << with(4, "") << "IDC_ORACLE_USER";
    QTest::newRow("Oracle password empty")
        << with(5, "") << ""
        << "Please enter ORACLE Password." << info << with(5, "") << "IDC_ORACLE_PASSWORD";

    QStringList wrongMySql = good;
    wrongMySql[2] = "not-the-password";
    wrongMySql[3] = wrongMySql[4] = wrongMySql[5] = "";
    QStringList wrongMySqlAfter = wrongMySql;
    wrongMySqlAfter[1] = wrongMySqlAfter[2] = "";
    QTest::newRow("wrong MySQL password, Oracle fields not looked at")
        << wrongMySql << ""
        << "There is an error to connect with MySQL. Please check your input parameters or "
           "server configuration."
        << none << wrongMySqlAfter << "IDC_MYSQL_LOGIN";

    const QString badService = "Invalid ORACLE Service Name.";
    const QString badCredentials = "There is an error to connect with ORACLE. Please check your "
                                   "input parameters User Name/Password.";
    const QString unavailable =
        "Either ORACLE Database could not be initialized or System Shutdown is in Progress.";
    QStringList serviceGone = with(3, "NO_SUCH_SERVICE");
    QTest::newRow("unknown service")
        << serviceGone << "" << badService << none << with(3, "") << "IDC_ORACLE_SERVICE";
    QTest::newRow("unknown service, 23ai wording")
        << serviceGone << "23ai" << badService << none << with(3, "") << "IDC_ORACLE_SERVICE";
    QTest::newRow("Easy Connect to a service the listener does not know")
        << with(3, "localhost:1521/NO_SUCH_SERVICE") << "" << badService << none << with(3, "")
        << "IDC_ORACLE_SERVICE";
    QStringList credentialsGone = with(5, "wrong");
    QStringList credentialsAfter = good;
    credentialsAfter[4] = credentialsAfter[5] = "";
    QTest::newRow("wrong Oracle password")
        << credentialsGone << "" << badCredentials << none << credentialsAfter << "IDC_ORACLE_USER";
    QTest::newRow("wrong Oracle password, 23ai wording")
        << credentialsGone << "23ai" << badCredentials << none << credentialsAfter
        << "IDC_ORACLE_USER";
    QTest::newRow("Oracle not available")
        << good << "unavailable" << unavailable << none << good << "IDC_STATIC_NEXT";
}

void ServerWindowTest::nextFailures() {
    QFETCH(QStringList, fields);
    QFETCH(QString, simSwitch);
    QFETCH(QString, message);
    QFETCH(int, icon);
    QFETCH(QStringList, after);
    QFETCH(QString, focus);
    if (simSwitch == "23ai") {
        m_sim->setWording(OracleSimState::Wording::Oracle23ai);
    } else if (simSwitch == "unavailable") {
        m_sim->setUnavailable(true);
    }
    next(fields);

    QCOMPARE(m_answerer->texts(), QStringList{message});
    QCOMPARE(int(m_answerer->messages.first().icon), icon);
    QCOMPARE(m_answerer->messages.first().buttons, QMessageBox::Ok);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(control<QLineEdit>(*m_window, kFieldNames[i])->text(), after[i]);
    }
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(control(*m_window, "IDC_STATIC_NEXT")->isVisible());
    QVERIFY(control(*m_window, "IDC_MYSQL_LOGIN")->isVisible());
    QVERIFY(!control(*m_window, "IDC_DATABASE_LIST")->isVisible());
}

// Without any Oracle client the box still opens with the text of an Oracle that cannot be
// initialised, and goes on to say which names and folders were looked in and what to install.
void ServerWindowTest::nextWithoutAnOracleClient() {
    if (!qEnvironmentVariableIsSet("TABWRIGHT_TEST_NO_ORACLE_CLIENT")) {
        QSKIP("runs as app.server_window.no_client, where no client library can be found");
    }
    next(goodFields());

    QCOMPARE(m_answerer->texts().size(), 1);
    const QString text = m_answerer->texts().first();
    QVERIFY2(text.startsWith("Either ORACLE Database could not be initialized or System "
                             "Shutdown is in Progress.\n\n"),
             qPrintable(text));
    const QString home = qEnvironmentVariable("ORACLE_HOME");
    for (const QString& expected :
         {QString("libclntsh.so, libclntsh.so.23.1"), QString("libclntsh.so.11.1"),
          QString("system library search"), "in " + home + "/lib: not found",
          "in " + home + ": not found", QString("Instant Client"), QString("libaio1")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected + " missing from: " + text));
    }
    QVERIFY(!text.contains(kOraclePassword));
    QCOMPARE(int(m_answerer->messages.first().icon), int(QMessageBox::NoIcon));
    // Nothing to type again: the fields stay as they were.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(control<QLineEdit>(*m_window, kFieldNames[i])->text(), goodFields()[i]);
    }
    QVERIFY(control(*m_window, "IDC_STATIC_NEXT")->isVisible());
}

void ServerWindowTest::nextOpensTheSelectionPageAndBackReturns() {
    next(goodFields());
    QCOMPARE(m_answerer->texts(), QStringList());

    auto* databases = control<QListWidget>(*m_window, "IDC_DATABASE_LIST");
    const QStringList expected = serverDatabases();
    QCOMPARE(itemTexts(databases), expected);
    QCOMPARE(control<QLabel>(*m_window, "IDC_DATABASE_COUNT")->text(),
             QString::number(expected.size()));
    QCOMPARE(databases->currentRow(), 0);
    QVERIFY(databases->item(0)->isSelected());
    // The first database's tables are listed at once.
    auto* tables = control<QListWidget>(*m_window, "IDC_TABLE_LIST");
    QCOMPARE(control<QLabel>(*m_window, "IDC_TABLE_COUNT")->text(),
             QString::number(tables->count()));
    QVERIFY(withVisibility(*m_window, selectionPageSet(), false).isEmpty());
    QVERIFY(withVisibility(*m_window, connectionPageSet(), true).isEmpty());
    QVERIFY(control(*m_window, "IDC_STATIC_CONVERT")->isVisible());
    QVERIFY(control(*m_window, "IDC_STATIC_BACK")->isVisible());
    QVERIFY(!control(*m_window, "IDC_STATIC_NEXT")->isVisible());
    QVERIFY(!control(*m_window, "IDC_STOP")->isVisible());
    // Nothing was emptied on the way.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(control<QLineEdit>(*m_window, kFieldNames[i])->text(), goodFields()[i]);
    }

    clickItem(databases, kShop);
    auto* selectAll = control<QCheckBox>(*m_window, "IDC_SELECT_ALL");
    QTest::mouseClick(selectAll, Qt::LeftButton);
    QVERIFY(selectAll->isChecked());

    QTest::mouseClick(control(*m_window, "IDC_STATIC_BACK"), Qt::LeftButton);
    const QStringList kept = {goodFields()[0], "", "", "", "", ""};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(control<QLineEdit>(*m_window, kFieldNames[i])->text(), kept[i]);
    }
    QVERIFY(!selectAll->isChecked());
    QCOMPARE(tables->count(), 0);
    QCOMPARE(itemTexts(databases), expected); // the database list keeps its items
    QVERIFY(withVisibility(*m_window, selectionPageSet(), true).isEmpty());
    QVERIFY(withVisibility(*m_window, connectionPageSet(), false).isEmpty());
    QVERIFY(control(*m_window, "IDC_STATIC_NEXT")->isVisible());
    QVERIFY(!control(*m_window, "IDC_STATIC_CONVERT")->isVisible());
    QVERIFY(!control(*m_window, "IDC_STATIC_BACK")->isVisible());

    // Both connections are made anew by the next Next.
    next(goodFields());
    QCOMPARE(m_answerer->texts(), QStringList());
    QVERIFY(control(*m_window, "IDC_TABLE_LIST")->isVisible());
}

void ServerWindowTest::selectionPageCountsAndSelectAll() {
    next(goodFields());
    auto* tables = control<CheckListWidget>(*m_window, "IDC_TABLE_LIST");
    auto* selectAll = control<QCheckBox>(*m_window, "IDC_SELECT_ALL");
    clickItem(control<QListWidget>(*m_window, "IDC_DATABASE_LIST"), kShop);

    const QStringList names = {"a_table_whose_name_is_far_wider_than_the_list_that_shows_it",
                               "items", "notes", "untouched"};
    QCOMPARE(itemTexts(tables), names);
    QCOMPARE(control<QLabel>(*m_window, "IDC_TABLE_COUNT")->text(), QString("4"));
    QCOMPARE(checkStates(tables), QList<Qt::CheckState>(4, Qt::Unchecked));
    QCOMPARE(tables->currentRow(), 0);
    QVERIFY(m_window->TableNames().size() >= kTableNameSlots);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(QString::fromStdString(m_window->TableNames()[std::size_t(i)]), names[i]);
    }
    QVERIFY(selectAll->isVisible());
    QVERIFY(!selectAll->isChecked());

    // The widest name sets how far the list scrolls sideways.
    const QFontMetrics metrics(tables->font());
    QCOMPARE(tables->HorizontalExtent(),
             metrics.averageCharWidth() + metrics.horizontalAdvance(names[0]) + 20);
    QVERIFY(tables->horizontalScrollBar()->maximum() > 0);

    QTest::mouseClick(selectAll, Qt::LeftButton);
    QCOMPARE(checkStates(tables), QList<Qt::CheckState>(4, Qt::Checked));
    QCOMPARE(m_window->CheckedTableCount(), std::size_t(4));
    QCOMPARE(QApplication::focusWidget(), control(*m_window, "IDC_STATIC_BACK"));

    QTest::mouseClick(selectAll, Qt::LeftButton);
    QCOMPARE(checkStates(tables), QList<Qt::CheckState>(4, Qt::Unchecked));
    QCOMPARE(m_window->CheckedTableCount(), std::size_t(0));

    // Marks made one by one: Select All follows at the next selection change.
    for (const QString& name : names) {
        clickCheckMark(tables, name);
    }
    QVERIFY(selectAll->isChecked());
    QCOMPARE(m_window->CheckedTableCount(), std::size_t(4));
    clickCheckMark(tables, "untouched"); // the selected item: the mark alone
    QVERIFY(selectAll->isChecked());
    clickItem(tables, "notes");
    QVERIFY(!selectAll->isChecked());
}

void ServerWindowTest::databaseChangeAndADatabaseWithoutTables() {
    next(goodFields());
    auto* databases = control<QListWidget>(*m_window, "IDC_DATABASE_LIST");
    auto* tables = control<QListWidget>(*m_window, "IDC_TABLE_LIST");
    auto* selectAll = control<QCheckBox>(*m_window, "IDC_SELECT_ALL");
    clickItem(databases, kShop);
    QTest::mouseClick(selectAll, Qt::LeftButton);
    QCOMPARE(m_window->CheckedTableCount(), std::size_t(4));

    clickItem(databases, kEmpty);
    QCOMPARE(tables->count(), 0);
    QCOMPARE(control<QLabel>(*m_window, "IDC_TABLE_COUNT")->text(), QString("0"));
    QVERIFY(!selectAll->isVisible());
    QVERIFY(!selectAll->isChecked());
    QCOMPARE(m_window->CheckedTableCount(), std::size_t(4)); // a database change leaves it alone

    clickItem(databases, kShop);
    QCOMPARE(tables->count(), 4);
    QCOMPARE(checkStates(tables), QList<Qt::CheckState>(4, Qt::Unchecked));
    QVERIFY(selectAll->isVisible());
    QVERIFY(!selectAll->isChecked());
}

void ServerWindowTest::databaseChangesThatBringAndTakeScrollBars() {
    auto* tables = control<CheckListWidget>(*m_window, "IDC_TABLE_LIST");
    // A table whose name needs sideways scrolling only while a vertical bar narrows the list:
    // leaving a database of thirty tables for it once made the list lay itself out for ever.
    const QFontMetrics metrics(tables->font());
    const int narrowWidth =
        tables->maximumViewportSize().width() - tables->verticalScrollBar()->sizeHint().width();
    const int margin = metrics.averageCharWidth() + 20;
    QString besideBar = "m";
    while (metrics.horizontalAdvance(besideBar + 'm') + margin <= narrowWidth) {
        besideBar += 'm';
    }
    while (metrics.horizontalAdvance(besideBar) + margin <= narrowWidth) {
        besideBar += 'i';
    }
    QVERIFY(besideBar.size() <= 64);
    QVERIFY(metrics.horizontalAdvance(besideBar) + margin < tables->maximumViewportSize().width());
    std::string sql = "DROP DATABASE IF EXISTS app_thirty_short; CREATE DATABASE app_thirty_short;"
                      "DROP DATABASE IF EXISTS app_beside_bar; CREATE DATABASE app_beside_bar;"
                      "CREATE TABLE app_beside_bar." +
                      besideBar.toStdString() + " (x INT);";
    for (int i = 0; i < 30; ++i) {
        sql += "CREATE TABLE app_thirty_short.t" + std::to_string(10 + i) + " (x INT);";
    }
    TestMariaDb::exec(sql);

    next(goodFields());
    auto* databases = control<QListWidget>(*m_window, "IDC_DATABASE_LIST");
    const struct {
        const char* database;
        int tables;
        bool horizontal, vertical;
    } walk[] = {
        {kThirtyShort, 30, false, true}, {kBesideBar, 1, false, false},
        {kThirtyShort, 30, false, true}, {kShop, 4, true, false},
        {kThirtyShort, 30, false, true}, {kEmpty, 0, false, false},
        {kBesideBar, 1, false, false},   {kShop, 4, true, false},
        {kBesideBar, 1, false, false},   {kEmpty, 0, false, false},
    };
    for (const auto& step : walk) {
        clickItem(databases, step.database);
        QApplication::processEvents();
        QCOMPARE(tables->count(), step.tables);
        QCOMPARE(control<QLabel>(*m_window, "IDC_TABLE_COUNT")->text(),
                 QString::number(step.tables));
        QVERIFY2(unsettledScrollBars(tables).isEmpty(), step.database);
        QCOMPARE(tables->horizontalScrollBar()->isVisible(), step.horizontal);
        QCOMPARE(tables->verticalScrollBar()->isVisible(), step.vertical);
    }
    QCOMPARE(m_answerer->texts(), QStringList());
}

void ServerWindowTest::firstDatabaseWithoutTablesRightAfterNext() {
    QStringList fields = goodFields();
    fields[1] = kOnlyEmptyLogin;
    fields[2] = "viewer-secret";
    next(fields);
    QCOMPARE(m_answerer->texts(), QStringList());
    auto* databases = control<QListWidget>(*m_window, "IDC_DATABASE_LIST");
    QCOMPARE(databases->item(0)->text(), QString(kFirstEmpty));
    QCOMPARE(control<QListWidget>(*m_window, "IDC_TABLE_LIST")->count(), 0);
    QCOMPARE(control<QLabel>(*m_window, "IDC_TABLE_COUNT")->text(), QString("0"));
    // Next shows Select All even when the first database has no tables.
    QVERIFY(control(*m_window, "IDC_SELECT_ALL")->isVisible());
}

// A login that sees every database but may open only one: choosing another lists no tables
// (not the tables of the database that stays current) and says why.
void ServerWindowTest::databasesThatCannotBeOpened() {
    QStringList fields = goodFields();
    fields[1] = "app_lister";
    fields[2] = "lister-secret";
    next(fields);
    auto* databases = control<QListWidget>(*m_window, "IDC_DATABASE_LIST");
    auto* tables = control<QListWidget>(*m_window, "IDC_TABLE_LIST");
    auto* count = control<QLabel>(*m_window, "IDC_TABLE_COUNT");
    QVERIFY(databases->count() > 3);
    const QString first = databases->item(0)->text();
    QCOMPARE(m_answerer->texts(), QStringList{first + " database could not be opened."});
    QCOMPARE(tables->count(), 0);

    clickItem(databases, kShop);
    QCOMPARE(tables->count(), 4);
    QCOMPARE(count->text(), QString("4"));

    clickItem(databases, kEmpty);
    QCOMPARE(m_answerer->texts().last(), QString(kEmpty) + " database could not be opened.");
    QCOMPARE(tables->count(), 0);
    QCOMPARE(count->text(), QString("0"));
    QVERIFY(!control(*m_window, "IDC_SELECT_ALL")->isVisible());
    for (std::size_t i = 0; i < 4; ++i)
        QVERIFY(m_window->TableNames()[i].empty());

    // Nothing of the shop can be converted under the other name.
    QTest::mouseClick(control(*m_window, "IDC_STATIC_CONVERT"), Qt::LeftButton);
    QTRY_COMPARE(m_answerer->texts().last(),
                 QString("Please select at least one table to continue the conversion."));
    QVERIFY(m_sim->tables().empty());
}

void ServerWindowTest::moreThan1700Tables() {
    next(goodFields());
    auto* tables = control<QListWidget>(*m_window, "IDC_TABLE_LIST");
    clickItem(control<QListWidget>(*m_window, "IDC_DATABASE_LIST"), kMany);
    QCOMPARE(tables->count(), kManyTables);
    QCOMPARE(control<QLabel>(*m_window, "IDC_TABLE_COUNT")->text(), QString::number(kManyTables));
    QCOMPARE(m_window->TableNames().size(), std::size_t(kManyTables));
    for (int i = 0; i < kManyTables; ++i) {
        const std::string expected = "t" + std::to_string(10000 + i);
        if (m_window->TableNames()[std::size_t(i)] != expected ||
            tables->item(i)->text() != QString::fromStdString(expected)) {
            QFAIL(qPrintable(QString("slot %1 does not hold %2").arg(i).arg(expected.c_str())));
        }
    }
    QTest::mouseClick(control(*m_window, "IDC_SELECT_ALL"), Qt::LeftButton);
    QCOMPARE(m_window->CheckedTableCount(), std::size_t(kManyTables));
    QCOMPARE(tables->item(kManyTables - 1)->checkState(), Qt::Checked);
}

void ServerWindowTest::convertTwoTablesEndToEnd() {
    // Each statement takes a moment, so that the activity bar has time to move.
    m_sim->setStatementDelay(std::chrono::milliseconds(15));
    next(goodFields());
    auto* tables = control<CheckListWidget>(*m_window, "IDC_TABLE_LIST");
    clickItem(control<QListWidget>(*m_window, "IDC_DATABASE_LIST"), kShop);
    clickCheckMark(tables, "items");
    clickCheckMark(tables, "notes");

    QSignalSpy activity(control<QProgressBar>(*m_window, "IDC_PROGRESS_1"),
                        &QProgressBar::valueChanged);
    QSignalSpy tableBar(control<QProgressBar>(*m_window, "IDC_PROGRESS_2"),
                        &QProgressBar::valueChanged);
    QSignalSpy titles(m_window.get(), &QWidget::windowTitleChanged);
    bool stopShownDuringRun = false;
    bool convertHiddenDuringRun = false;
    // Seen while rows are copied.
    connect(
        m_window.get(), &QWidget::windowTitleChanged, m_window.get(), [&](const QString& title) {
            if (title.startsWith("Converting Table:")) {
                stopShownDuringRun = control(*m_window, "IDC_STOP")->isVisible();
                convertHiddenDuringRun = !control(*m_window, "IDC_STATIC_CONVERT")->isVisible() &&
                                         control(*m_window, "IDC_STATIC_CONVERTD")->isVisible() &&
                                         !control(*m_window, "IDC_STATIC_BACK")->isVisible() &&
                                         !control(*m_window, "IDC_TABLE_LIST")->isEnabled();
            }
        });
    QTest::mouseClick(control(*m_window, "IDC_STATIC_CONVERT"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_answerer->messages.isEmpty(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_context->Running(), 10000);

    QCOMPARE(m_answerer->texts(),
             QStringList{"MySQL to ORACLE conversion completed successfully."});
    QCOMPARE(m_answerer->messages.first().icon, QMessageBox::Information);
    // Behind "Show Details...": what each checked table became.
    QCOMPARE(m_answerer->messages.first().details,
             QString("items \u2192 ITEMS: 3 row(s) read, 3 copied, 0 not copied; converted\n"
                     "notes \u2192 NOTES: 2 row(s) read, 2 copied, 0 not copied; converted\n"));
    QVERIFY(activity.size() > 0);
    QList<int> tableBarValues;
    for (const QList<QVariant>& change : tableBar) {
        tableBarValues.append(change.at(0).toInt());
    }
    QVERIFY(tableBarValues.contains(1));
    QVERIFY(tableBarValues.contains(2));
    QStringList titleTexts;
    for (const QList<QVariant>& change : titles) {
        titleTexts.append(change.at(0).toString());
    }
    QVERIFY2(titleTexts.contains("Converting Table: [ITEMS] 3 rows converted..."),
             qPrintable(titleTexts.join('|')));
    QVERIFY(titleTexts.contains("Converting Table: [NOTES] 2 rows converted..."));
    QCOMPARE(control<QLabel>(*m_window, "IDC_PROGRESS_TEXT")->text(),
             QString("2 of 2 Table(s) are converted."));
    QVERIFY(stopShownDuringRun);
    QVERIFY(convertHiddenDuringRun);

    using Row = OracleSimState::Row;
    QCOMPARE(m_sim->rows("SYSTEM", "ITEMS"),
             (std::vector<Row>{{"1", "pen"}, {"2", "ink"}, {"3", "O'Brien's pad"}}));
    QCOMPARE(m_sim->rows("SYSTEM", "NOTES"), (std::vector<Row>{{"first"}, {std::nullopt}}));
    QVERIFY(!m_sim->hasTable("SYSTEM", "UNTOUCHED"));

    // Idle again, ready for another Convert.
    QCOMPARE(m_window->windowTitle(), QString("Vorlane Database Converter - MySQL to ORACLE"));
    QVERIFY(withVisibility(*m_window, runSet(), true).isEmpty());
    QVERIFY(control(*m_window, "IDC_STATIC_CONVERT")->isVisible());
    QVERIFY(control(*m_window, "IDC_STATIC_CONVERT")->isEnabled());
    QVERIFY(control(*m_window, "IDC_STATIC_BACK")->isVisible());
    QVERIFY(tables->isEnabled());
    QVERIFY(control(*m_window, "IDC_DATABASE_LIST")->isEnabled());
    QVERIFY(control(*m_window, "IDC_SELECT_ALL")->isEnabled());
    QVERIFY(!control<QCheckBox>(*m_window, "IDC_SELECT_ALL")->isChecked());
    QCOMPARE(checkStates(tables), QList<Qt::CheckState>(4, Qt::Unchecked));

    // Convert with nothing checked warns and changes nothing else.
    QTest::mouseClick(control(*m_window, "IDC_STATIC_CONVERT"), Qt::LeftButton);
    QTRY_COMPARE(m_answerer->messages.size(), 2);
    QTRY_VERIFY(!m_context->Running());
    QCOMPARE(m_answerer->messages.last().text,
             QString("Please select at least one table to continue the conversion."));
    QCOMPARE(m_answerer->messages.last().icon, QMessageBox::Warning);
    QVERIFY(control(*m_window, "IDC_STATIC_CONVERT")->isVisible());
    QVERIFY(!control(*m_window, "IDC_STATIC_CONVERTD")->isVisible());

    // Exit after a finished run closes the window the ordinary way; the process goes on.
    OpenRecorder opener;
    m_answerer->answer = QMessageBox::Yes;
    QTest::mouseClick(control(*m_window, "IDC_STATIC_EXIT"), Qt::LeftButton);
    QTRY_VERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QCOMPARE(opener.opened.size(), 1);
    QCOMPARE(opener.opened.first().target, CTabwrightDlg::ProductPageAddress());
}

// The connection made at Next is lost while the selection page is open (a server restart, an
// administrator's KILL): the next click connects again and lists the tables, and when that is
// impossible the page says the connection is lost, never that the database cannot be opened.
void ServerWindowTest::selectionPageAfterTheConnectionWasLost() {
    QStringList fields = goodFields();
    fields[1] = "app_killed";
    fields[2] = "killed-secret";
    next(fields);
    auto* databases = control<QListWidget>(*m_window, "IDC_DATABASE_LIST");
    auto* tables = control<QListWidget>(*m_window, "IDC_TABLE_LIST");
    clickItem(databases, kShop);
    QCOMPARE(tables->count(), 4);
    const auto killConnections = [] {
        for (const TestMariaDb::Row& row : TestMariaDb::query(
                 "SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'app_killed'"))
            TestMariaDb::exec("KILL CONNECTION " + row.at(0).value());
    };
    const int messagesBefore = static_cast<int>(m_answerer->messages.size());

    killConnections();
    clickItem(databases, kEmpty);
    QCOMPARE(tables->count(), 0);
    QCOMPARE(static_cast<int>(m_answerer->messages.size()), messagesBefore);
    clickItem(databases, kShop);
    QCOMPARE(tables->count(), 4);
    QCOMPARE(static_cast<int>(m_answerer->messages.size()), messagesBefore);

    // The login is gone too: connecting again fails, and the page says what happened.
    TestMariaDb::exec("DROP USER app_killed");
    killConnections();
    clickItem(databases, kEmpty);
    TestMariaDb::exec("CREATE USER app_killed IDENTIFIED BY 'killed-secret';"
                      "GRANT ALL ON app_shop.* TO app_killed;"
                      "GRANT ALL ON app_no_tables.* TO app_killed");
    QCOMPARE(m_answerer->texts().last(),
             QString("The connection to the MySQL server is lost. Press Back, then Next to "
                     "connect again."));
    QCOMPARE(tables->count(), 0);
}

void ServerWindowTest::escapeWithNoDuringARunAndStop() {
    m_sim->setStatementDelay(std::chrono::milliseconds(40));
    next(goodFields());
    auto* tables = control<CheckListWidget>(*m_window, "IDC_TABLE_LIST");
    clickItem(control<QListWidget>(*m_window, "IDC_DATABASE_LIST"), kShop);
    clickCheckMark(tables, "items");
    clickCheckMark(tables, "notes");
    clickCheckMark(tables, "untouched");
    OpenRecorder opener;
    m_answerer->answer = QMessageBox::No;

    QTest::mouseClick(control(*m_window, "IDC_STATIC_CONVERT"), Qt::LeftButton);
    QTRY_VERIFY(control(*m_window, "IDC_STOP")->isVisible());
    // Esc with No: the question, and the run carries on.
    QTest::keyClick(tables, Qt::Key_Escape);
    QCOMPARE(m_answerer->messages.size(), 1);
    QCOMPARE(m_answerer->messages.first().icon, QMessageBox::Question);
    QVERIFY(opener.opened.isEmpty());
    QVERIFY(m_context->Running());
    QVERIFY(control(*m_window, "IDC_STOP")->isVisible());

    // Stop while the first table is copied: it is finished, no later table is touched. Stop
    // shows before the walk takes up the first table, so the test waits for its rows.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->windowTitle().startsWith("Converting Table: [ITEMS]"),
                             30000);
    m_answerer->answer = QMessageBox::Ok;
    auto* waitText = control<QLabel>(*m_window, "IDC_WAIT_TEXT");
    const QString runningText = waitText->text();
    QTest::mouseClick(control(*m_window, "IDC_STOP"), Qt::LeftButton);
    // The Stop is taken at once, though the run ends only after the table in hand; the title
    // keeps counting its rows meanwhile.
    QVERIFY(!control(*m_window, "IDC_STOP")->isEnabled());
    QCOMPARE(waitText->text(),
             QString("Please wait.. The conversion stops once the current table is finished."));
    QVERIFY(m_context->Running());
    const QString titleAtStop = m_window->windowTitle();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->windowTitle() != titleAtStop || !m_context->Running(),
                             30000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_context->Running(), 60000);
    QCOMPARE(m_answerer->messages.size(), 2);
    QVERIFY2(m_answerer->messages.last().text.startsWith("MySQL to ORACLE conversion stopped"),
             qPrintable(m_answerer->messages.last().text));
    QCOMPARE(m_sim->rows("SYSTEM", "ITEMS").size(), std::size_t(3));
    QVERIFY(!m_sim->hasTable("SYSTEM", "NOTES"));
    QVERIFY(!m_sim->hasTable("SYSTEM", "UNTOUCHED"));
    QVERIFY(m_window->isVisible());
    QVERIFY(control(*m_window, "IDC_STATIC_CONVERT")->isVisible());

    // The next run starts with Stop usable and the usual wait text.
    clickCheckMark(tables, "untouched");
    QTest::mouseClick(control(*m_window, "IDC_STATIC_CONVERT"), Qt::LeftButton);
    QTRY_VERIFY(control(*m_window, "IDC_STOP")->isVisible());
    QVERIFY(control(*m_window, "IDC_STOP")->isEnabled());
    QCOMPARE(waitText->text(), runningText);
    QTRY_VERIFY_WITH_TIMEOUT(!m_context->Running(), 60000);
}

void ServerWindowTest::exitWithYesDuringARunEndsTheProcessAtOnce() {
    // About 40 rows at two slowed statements each: the run would take seconds more.
    m_sim->setStatementDelay(std::chrono::milliseconds(25));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.start(APP_EXIT_CHILD, {});
    QVERIFY(child.waitForStarted());
    QStringList input = goodFields();
    input << "app_exit"
          << "slow"
          << "Converting Table: [SLOW] 5 rows converted...";
    child.write((input.join('\n') + '\n').toUtf8());
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);

    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(output));
    QVERIFY2(lines.contains("escape"), qPrintable(output));
    QVERIFY(lines.contains(
        "message Do you want to exit from Vorlane Database Converter - MySQL to ORACLE?"));
    QVERIFY(lines.contains("opened " + CTabwrightDlg::ProductPageAddress()));
    QVERIFY2(lines.last() == "opened " + CTabwrightDlg::ProductPageAddress(), qPrintable(output));
    QVERIFY(!output.contains("conversion completed"));

    // What was committed stays; the row in hand when the process ended is not there.
    const std::vector<OracleSimState::Row> rows = m_sim->rows("SYSTEM", "SLOW");
    QVERIFY2(rows.size() >= 5 && rows.size() < 40, qPrintable(QString::number(rows.size())));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const OracleSimState::Row expected{std::to_string(i + 1), "row " + std::to_string(i + 1)};
        QCOMPARE(rows[i], expected);
    }
    std::size_t commits = 0;
    std::size_t inserts = 0;
    for (const OracleSimState::Statement& statement : m_sim->statements()) {
        commits += statement.ora == 0 && statement.text == "COMMIT" ? 1 : 0;
        inserts += statement.ora == 0 && statement.text.rfind("INSERT", 0) == 0 ? 1 : 0;
    }
    QCOMPARE(rows.size(), commits);
    QVERIFY(inserts == commits || inserts == commits + 1);
}

QTEST_MAIN(ServerWindowTest)
#include "ServerWindowTest.moc"
