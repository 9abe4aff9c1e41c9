// The window as assistive technology sees and uses it, through Qt's accessibility interfaces:
// labels that show values, and the actions of Select All and of the table items.

#include "app/CheckListWidget.h"
#include "convert/ConversionRun.h"
#include "tests/app/WindowDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <functional>

namespace {

// Takes the accessibility events Qt sends in place of the platform's bridge. Qt sends them only
// while a bridge is active, as on a desktop whose accessibility bus a screen reader uses; on
// the offscreen platform there are none to take.
class EventRecorder {
public:
    struct Seen {
        QAccessible::Event type;
        QObject* object;
        QAccessibleInterface* target;
        QAccessible::State changed;
    };

    EventRecorder() {
        s_current = this;
        m_previous = QAccessible::installUpdateHandler(&Record);
    }
    ~EventRecorder() {
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    int count(QAccessible::Event type, const QObject* object) const {
        return int(std::count_if(seen.begin(), seen.end(), [&](const Seen& event) {
            return event.type == type && event.object == object;
        }));
    }

    QList<Seen> seen;

private:
    static void Record(QAccessibleEvent* event) {
        QAccessible::State changed;
        if (event->type() == QAccessible::StateChanged) {
            changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
        }
        s_current->seen.append(
            {event->type(), event->object(), event->accessibleInterface(), changed});
    }

    static inline EventRecorder* s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
};

QAccessibleInterface* accessibleOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr) {
        qFatal("%s has no accessible interface", qPrintable(widget->objectName()));
    }
    return accessible;
}

const QString kToggle = QAccessibleActionInterface::toggleAction();

// What a person sees of the selection page after a click.
struct SelectionState {
    QList<Qt::CheckState> marks;
    int currentRow = -1;
    QList<int> selectedRows;
    bool selectAll = false;
    std::size_t checkedSlots = 0;

    bool operator==(const SelectionState&) const = default;
};

SelectionState selectionState(CTabwrightDlg& window) {
    auto* tables = control<CheckListWidget>(window, "IDC_TABLE_LIST");
    SelectionState state;
    for (int row = 0; row < tables->count(); ++row) {
        state.marks.append(tables->item(row)->checkState());
        if (tables->item(row)->isSelected()) {
            state.selectedRows.append(row);
        }
    }
    state.currentRow = tables->currentRow();
    state.selectAll = control<QCheckBox>(window, "IDC_SELECT_ALL")->isChecked();
    state.checkedSlots = window.CheckedTableCount();
    return state;
}

char* describe(const SelectionState& state) {
    QStringList marks;
    for (const Qt::CheckState mark : state.marks) {
        marks.append(mark == Qt::Checked ? "x" : "-");
    }
    QStringList selected;
    for (const int row : state.selectedRows) {
        selected.append(QString::number(row));
    }
    return qstrdup(qPrintable(QStringLiteral("marks %1, current %2, selected %3, Select All %4, "
                                             "%5 slots")
                                  .arg(marks.join(""))
                                  .arg(state.currentRow)
                                  .arg(selected.join(","))
                                  .arg(state.selectAll)
                                  .arg(state.checkedSlots)));
}

} // namespace

namespace QTest {
template <> char* toString(const SelectionState& state) {
    return describe(state);
}
} // namespace QTest

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void valueLabelsSpeakTheirValue();
    void selectAllActsOnTheTables_data();
    void selectAllActsOnTheTables();
    void tableItemActionIsAClickOnItsMark();
    void tableItemsFollowTheList();
};

void AccessibilityTest::initTestCase() {
    // Run on the accessibility bus, the bridge must come up, or the events go unchecked.
    if (qEnvironmentVariableIsSet("TABWRIGHT_ACCESSIBILITY_BUS")) {
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    } else if (!QAccessible::isActive()) {
        qInfo("no accessibility bridge: the events Qt would send are not looked at");
    }
}

void AccessibilityTest::valueLabelsSpeakTheirValue() {
    EventRecorder events;
    RunContext windowContext;
    CTabwrightDlg window(windowContext);
    QVERIFY(showAndActivate(window));
    window.ShowSelectionPage();
    const std::vector<std::string> nine = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    const struct {
        const char* label;
        const char* meaning;
        std::function<void()> change;
        QString text;
    } cases[] = {
        {"IDC_DATABASE_COUNT", "Number of Databases", [&] { window.ShowDatabaseNames(nine); }, "9"},
        {"IDC_TABLE_COUNT", "Number of Tables",
         [&] {
             window.ShowTableNames({"a", "b", "c", "d", "e", "f"});
         },
         "6"},
        {"IDC_PROGRESS_TEXT", "Converted Tables",
         [&] { window.RunWindow().SetProgressText("1 of 3 Table(s) are converted."); },
         "1 of 3 Table(s) are converted."},
        {"IDC_DATABASE_COUNT", "Number of Databases", [&] { window.ShowDatabaseNames({"z"}); },
         "1"},
        {"IDC_TABLE_COUNT", "Number of Tables", [&] { window.ShowTableNames({}); }, "0"},
        {"IDC_PROGRESS_TEXT", "Converted Tables",
         [&] { window.RunWindow().SetProgressText("2 of 3 Table(s) are converted."); },
         "2 of 3 Table(s) are converted."},
    };
    for (const auto& step : cases) {
        auto* label = control<QLabel>(window, step.label);
        const int announcedBefore = events.count(QAccessible::NameChanged, label);
        step.change();
        QCOMPARE(label->text(), step.text);
        const QAccessibleInterface* accessible = accessibleOf(label);
        QCOMPARE(accessible->text(QAccessible::Name), step.text);
        QCOMPARE(accessible->text(QAccessible::Description), QString(step.meaning));
        if (QAccessible::isActive()) {
            QVERIFY2(events.count(QAccessible::NameChanged, label) > announcedBefore, step.label);
        }
    }
    // The captions beside the values keep their names.
    QCOMPARE(accessibleOf(control(window, "IDC_DATABASE_COUNT_LABEL"))->text(QAccessible::Name),
             QString("Total Number of Database(s)"));
    QCOMPARE(accessibleOf(control(window, "IDC_TABLE_COUNT_LABEL"))->text(QAccessible::Name),
             QString("Total Number of Table(s)"));
}

void AccessibilityTest::selectAllActsOnTheTables_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse click") << "click";
    QTest::newRow("toggle action") << "toggle";
    QTest::newRow("press action") << "press";
}

void AccessibilityTest::selectAllActsOnTheTables() {
    QFETCH(QString, how);
    EventRecorder events;
    RunContext windowContext;
    CTabwrightDlg window(windowContext);
    QVERIFY(showAndActivate(window));
    window.ShowSelectionPage();
    window.ShowTableNames({"orders", "customers", "items"});
    auto* tables = control<CheckListWidget>(window, "IDC_TABLE_LIST");
    auto* selectAll = control<QCheckBox>(window, "IDC_SELECT_ALL");
    QAccessibleInterface* accessible = accessibleOf(selectAll);
    QVERIFY(accessible->actionInterface() != nullptr);
    QVERIFY(accessible->actionInterface()->actionNames().contains(kToggle));
    const auto use = [&] {
        if (how == "click") {
            QTest::mouseClick(selectAll, Qt::LeftButton);
        } else if (how == "toggle") {
            accessible->actionInterface()->doAction(kToggle);
        } else {
            const bool before = selectAll->isChecked();
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(selectAll->isChecked() != before);
        }
    };

    use();
    QVERIFY(selectAll->isChecked());
    QVERIFY(accessible->state().checked);
    QCOMPARE(selectionState(window).marks, QList<Qt::CheckState>(3, Qt::Checked));
    QCOMPARE(window.CheckedTableCount(), std::size_t(3));
    QCOMPARE(QApplication::focusWidget(), control(window, "IDC_STATIC_BACK"));

    use();
    QVERIFY(!selectAll->isChecked());
    QCOMPARE(selectionState(window).marks, QList<Qt::CheckState>(3, Qt::Unchecked));
    QCOMPARE(window.CheckedTableCount(), std::size_t(0));

    // The window's own changes of the mark leave the tables as they are: the end of a run...
    use();
    window.RunWindow().EndRunControls();
    QVERIFY(!selectAll->isChecked());
    QCOMPARE(selectionState(window).marks, QList<Qt::CheckState>(3, Qt::Checked));
    // ...and a selection change once a mark has been cleared.
    use();
    QVERIFY(selectAll->isChecked());
    tables->item(1)->setCheckState(Qt::Unchecked);
    tables->setCurrentRow(1);
    QVERIFY(!selectAll->isChecked());
    QCOMPARE(selectionState(window).marks,
             (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
}

void AccessibilityTest::tableItemActionIsAClickOnItsMark() {
    // The same steps in two windows, by mouse on the check marks and by the items' actions.
    // The windows are made while a screen reader listens, as the list's first changes are
    // reported before it is complete.
    EventRecorder events;
    RunContext byMouseContext;
    CTabwrightDlg byMouse(byMouseContext);
    RunContext byActionContext;
    CTabwrightDlg byAction(byActionContext);
    const std::vector<std::string> names = {"orders", "customers", "items", "notes"};
    for (CTabwrightDlg* window : {&byMouse, &byAction}) {
        QVERIFY(showAndActivate(*window));
        window->ShowSelectionPage();
        window->ShowTableNames(names);
    }
    auto* mouseTables = control<CheckListWidget>(byMouse, "IDC_TABLE_LIST");
    auto* actionTables = control<CheckListWidget>(byAction, "IDC_TABLE_LIST");
    QAccessibleInterface* list = accessibleOf(actionTables);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), int(names.size()));

    // Marks on the selected item and on others, the last unmarked one, and marks cleared.
    for (const int row : {1, 1, 1, 0, 2, 3, 3, 0, 3, 2, 1, 0}) {
        QTest::mouseClick(mouseTables->viewport(), Qt::LeftButton, {},
                          checkMarkCentre(mouseTables, row));
        const SelectionState expected = selectionState(byMouse);

        QAccessibleInterface* item = list->child(row);
        QVERIFY(item != nullptr);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), QString::fromStdString(names[std::size_t(row)]));
        QVERIFY(item->state().checkable);
        QCOMPARE(item->actionInterface()->actionNames(), QStringList{kToggle});
        const bool wasChecked = item->state().checked;
        events.seen.clear();
        item->actionInterface()->doAction(kToggle);

        QCOMPARE(selectionState(byAction), expected);
        QCOMPARE(item->state().checked, !wasChecked);
        QVERIFY(item->state().selected);
        QCOMPARE(list->indexOfChild(item), row);
        // The change of the mark is announced on the item.
        QVERIFY(!QAccessible::isActive() ||
                std::any_of(events.seen.begin(), events.seen.end(), [&](const auto& seen) {
                    return seen.type == QAccessible::StateChanged && seen.target == item &&
                           seen.changed.checked;
                }));
    }

    // While a run works the list takes no clicks, and the items no action.
    byAction.RunWindow().BeginRunControls(1);
    QAccessibleInterface* item = list->child(0);
    QVERIFY(item->actionInterface()->actionNames().isEmpty());
    const SelectionState before = selectionState(byAction);
    item->actionInterface()->doAction(kToggle);
    QCOMPARE(selectionState(byAction), before);
}

void AccessibilityTest::tableItemsFollowTheList() {
    EventRecorder events;
    RunContext windowContext;
    CTabwrightDlg window(windowContext);
    QVERIFY(showAndActivate(window));
    window.ShowSelectionPage();
    window.ShowTableNames({"orders", "customers"});
    auto* tables = control<CheckListWidget>(window, "IDC_TABLE_LIST");
    QAccessibleInterface* list = accessibleOf(tables);
    QAccessibleInterface* customers = list->child(1);
    QVERIFY(customers != nullptr);
    const QAccessible::Id customersId = QAccessible::uniqueId(customers);
    QCOMPARE(list->child(1), customers); // asked again, the same item
    QVERIFY(list->child(2) == nullptr);
    QVERIFY(list->child(-1) == nullptr);
    QCOMPARE(customers->parent(), list);
    QVERIFY(customers->rect().intersects(list->rect()));
    QCOMPARE(list->childAt(customers->rect().center().x(), customers->rect().center().y()),
             customers);

    // Another database: the items of the old one are gone, the new ones are there.
    window.ShowTableNames({"t1", "t2", "t3"});
    QVERIFY(QAccessible::accessibleInterface(customersId) == nullptr);
    QCOMPARE(list->childCount(), 3);
    QCOMPARE(list->child(2)->text(QAccessible::Name), QString("t3"));
    tables->setFocus();
    QTRY_VERIFY(tables->hasFocus());
    tables->setCurrentRow(2);
    QCOMPARE(list->focusChild(), list->child(2));
    QVERIFY(list->child(2)->state().focused);
    QVERIFY(!list->child(0)->state().focused);
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
