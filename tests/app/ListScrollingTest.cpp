// The two lists of the selection page through database changes: whatever the list held before,
// its scroll bars settle on the new names at once, in the real window, without a server.

#include "app/CheckListWidget.h"
#include "app/ExtentListWidget.h"
#include "tests/app/WindowDriver.h"

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The sizes at which the bars of a list come and go, read from the shown list.
struct ListGeometry {
    int fullWidth = 0;   // the viewport without a vertical bar
    int narrowWidth = 0; // the viewport beside a vertical bar
    int fullHeight = 0;  // the viewport without a horizontal bar
    int rowHeight = 0;   // one name
    int rowsThatFit = 0; // in the full height
    int averageChar = 0; // of the list's font
    QFontMetrics metrics{QFont()};
};

// A name whose extent in the list, its width plus the margin the fill adds, is as near to
// `extent` as whole characters allow without going over it.
std::string nameOfExtent(const ListGeometry& geometry, int extent) {
    const int margin = geometry.averageChar + 20;
    const auto fits = [&](const QString& name) {
        return geometry.metrics.horizontalAdvance(name) + margin <= extent;
    };
    QString name = QStringLiteral("n");
    for (const QChar letter : {u'm', u'n', u'i'}) {
        while (fits(name + letter)) {
            name += letter;
        }
    }
    return name.toStdString();
}

Names shortNames(int count) {
    Names names;
    for (int i = 0; i < count; ++i) {
        names.push_back("t" + std::to_string(i));
    }
    return names;
}

Names with(Names names, const std::string& extra) {
    names.insert(names.begin() + std::ptrdiff_t(names.size() / 2), extra);
    return names;
}

// Everything about the bars that could still be moving.
QList<int> barState(const ExtentListWidget* list) {
    return {list->viewport()->width(),
            list->viewport()->height(),
            list->horizontalScrollBar()->isVisible(),
            list->horizontalScrollBar()->maximum(),
            list->verticalScrollBar()->isVisible(),
            list->verticalScrollBar()->maximum()};
}

} // namespace

class ListScrollingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyChangeBetweenKindsOfContents_data();
    void everyChangeBetweenKindsOfContents();
    void randomWalkOverSizesAndWidths();

private:
    ExtentListWidget* listNamed(const QString& which) const;
    // Fills a list as the window's own fill does and lets the window settle.
    void show(const QString& which, const Names& names);
    ListGeometry measure(const QString& which);
    // Fails the test with `context` when the list has not settled, or moves on afterwards.
    bool settled(const QString& which, const QString& context);

    RunContext m_context;
    std::unique_ptr<CTabwrightDlg> m_window;
};

void ListScrollingTest::init() {
    m_window = std::make_unique<CTabwrightDlg>(m_context);
    QVERIFY(showAndActivate(*m_window));
    m_window->ShowSelectionPage();
}

void ListScrollingTest::cleanup() {
    m_window.reset();
}

ExtentListWidget* ListScrollingTest::listNamed(const QString& which) const {
    return which == "tables" ? control<ExtentListWidget>(*m_window, "IDC_TABLE_LIST")
                             : control<ExtentListWidget>(*m_window, "IDC_DATABASE_LIST");
}

void ListScrollingTest::show(const QString& which, const Names& names) {
    if (which == "tables") {
        m_window->ShowTableNames(names);
    } else {
        m_window->ShowDatabaseNames(names);
    }
    QApplication::processEvents();
    QApplication::processEvents();
}

ListGeometry ListScrollingTest::measure(const QString& which) {
    ExtentListWidget* list = listNamed(which);
    show(which, shortNames(1));
    ListGeometry geometry;
    geometry.fullWidth = list->maximumViewportSize().width();
    geometry.narrowWidth = geometry.fullWidth - list->verticalScrollBar()->sizeHint().width();
    geometry.fullHeight = list->maximumViewportSize().height();
    geometry.rowHeight = list->sizeHintForRow(0);
    geometry.rowsThatFit = geometry.fullHeight / geometry.rowHeight;
    geometry.metrics = QFontMetrics(list->font());
    geometry.averageChar = geometry.metrics.averageCharWidth();
    return geometry;
}

bool ListScrollingTest::settled(const QString& which, const QString& context) {
    const ExtentListWidget* list = listNamed(which);
    const QString fault = unsettledScrollBars(list);
    if (!fault.isEmpty()) {
        QTest::qFail(qPrintable(context + ": " + fault), __FILE__, __LINE__);
        return false;
    }
    // Nothing goes on changing afterwards either, as a bar that comes and goes would.
    const QList<int> before = barState(list);
    QTest::qWait(20);
    if (barState(list) != before) {
        QTest::qFail(qPrintable(context + ": the bars still change"), __FILE__, __LINE__);
        return false;
    }
    return true;
}

void ListScrollingTest::everyChangeBetweenKindsOfContents_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("table list") << "tables";
    QTest::newRow("database list") << "databases";
}

void ListScrollingTest::everyChangeBetweenKindsOfContents() {
    QFETCH(QString, which);
    const ListGeometry geometry = measure(which);
    QVERIFY(geometry.rowsThatFit > 3);
    QVERIFY(geometry.narrowWidth < geometry.fullWidth);
    ExtentListWidget* list = listNamed(which);
    // A name that needs sideways scrolling only beside a vertical bar, and one that just fits.
    const std::string besideBar = nameOfExtent(geometry, geometry.narrowWidth + 4);
    const std::string fillsWidth = nameOfExtent(geometry, geometry.fullWidth);
    const std::string wide = nameOfExtent(geometry, 2 * geometry.fullWidth);
    for (const std::string& name : {besideBar, fillsWidth}) {
        show(which, {name});
        QVERIFY(list->HorizontalExtent() > geometry.narrowWidth);
        QVERIFY(list->HorizontalExtent() <= geometry.fullWidth);
    }
    QVERIFY(list->HorizontalExtent() > geometry.fullWidth - 4);
    const int many = geometry.rowsThatFit + 20;
    // As many rows as fit, and no more once a horizontal bar takes its height.
    const int fitWithoutBar = geometry.rowsThatFit;
    QVERIFY(geometry.fullHeight - fitWithoutBar * geometry.rowHeight <
            list->horizontalScrollBar()->sizeHint().height());

    struct Kind {
        const char* name;
        Names names;
        bool horizontal;
        bool vertical;
    };
    const Kind kinds[] = {
        {"no names", {}, false, false},
        {"three short names", shortNames(3), false, false},
        {"many short names", shortNames(many), false, true},
        {"three names, one wide", with(shortNames(2), wide), true, false},
        {"many names, one wide", with(shortNames(many), wide), true, true},
        {"three names, one too wide only beside a vertical bar", with(shortNames(2), besideBar),
         false, false},
        {"many names, one too wide only beside a vertical bar", with(shortNames(many), besideBar),
         true, true},
        {"three names, one exactly as wide as the list", with(shortNames(2), fillsWidth), false,
         false},
        {"as many names as fit, one wide", with(shortNames(fitWithoutBar - 1), wide), true, true},
        {"as many short names as fit", shortNames(fitWithoutBar), false, false},
    };
    // Every kind after every kind, itself included: each bar appears and disappears from
    // each state of the other.
    for (const Kind& from : kinds) {
        for (const Kind& to : kinds) {
            const QString context = QStringLiteral("%1 after %2").arg(to.name, from.name);
            show(which, from.names);
            show(which, to.names);
            QCOMPARE(list->count(), int(to.names.size()));
            if (!settled(which, context)) {
                return;
            }
            QVERIFY2(list->horizontalScrollBar()->isVisible() == to.horizontal,
                     qPrintable(context));
            QVERIFY2(list->verticalScrollBar()->isVisible() == to.vertical, qPrintable(context));
        }
    }
    const char* const countLabel = which == "tables" ? "IDC_TABLE_COUNT" : "IDC_DATABASE_COUNT";
    QCOMPARE(control<QLabel>(*m_window, countLabel)->text(),
             QString::number(std::size(kinds[std::size(kinds) - 1].names)));
}

void ListScrollingTest::randomWalkOverSizesAndWidths() {
    // A fixed seed walks the same way every time; TABWRIGHT_WALK_SEED tries another.
    const quint32 seed = qEnvironmentVariableIsSet("TABWRIGHT_WALK_SEED")
                             ? quint32(qEnvironmentVariableIntValue("TABWRIGHT_WALK_SEED"))
                             : 13u;
    QRandomGenerator random(seed);
    const ListGeometry tables = measure("tables");
    const ListGeometry databases = measure("databases");
    for (int step = 0; step < 400; ++step) {
        const bool onTables = random.bounded(2) == 0;
        const QString which = onTables ? "tables" : "databases";
        const ListGeometry& geometry = onTables ? tables : databases;
        // Lengths around the point where the vertical bar comes, widths mostly around the
        // two points where the horizontal one does.
        Names names = shortNames(random.bounded(2 * geometry.rowsThatFit + 2));
        for (int wider = random.bounded(3); wider > 0; --wider) {
            int extent = 0;
            switch (random.bounded(3)) {
            case 0:
                extent = geometry.narrowWidth - 4 + random.bounded(8);
                break;
            case 1:
                extent = geometry.fullWidth - 4 + random.bounded(8);
                break;
            default:
                extent = random.bounded(1, 3 * geometry.fullWidth);
                break;
            }
            names = with(names, nameOfExtent(geometry, extent));
        }
        show(which, names);
        const QString context = QStringLiteral("seed %1, step %2, %3 names in the %4 list")
                                    .arg(seed)
                                    .arg(step)
                                    .arg(names.size())
                                    .arg(which);
        QCOMPARE(listNamed(which)->count(), int(names.size()));
        if (!settled(which, context)) {
            return;
        }
    }
}

QTEST_MAIN(ListScrollingTest)
#include "ListScrollingTest.moc"
