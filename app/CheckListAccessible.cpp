#include "CheckListAccessible.h"

#include "app/CheckListWidget.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

namespace {

class CheckItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CheckItemAccessible(CheckListWidget* list, int row)
        : m_list(list), m_index(list->model()->index(row, 0)) {}

    bool isValid() const override { return Item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        const QListWidgetItem* item = Item();
        return item != nullptr && kind == QAccessible::Name ? item->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const QListWidgetItem* item = Item();
        if (item == nullptr) {
            return {};
        }
        const QRect place = m_list->visualItemRect(item);
        return {m_list->viewport()->mapToGlobal(place.topLeft()), place.size()};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        const QListWidgetItem* item = Item();
        if (item == nullptr) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = item->isSelected();
        state.focusable = true;
        state.focused = m_list->hasFocus() && m_list->currentItem() == item;
        state.checkable = true;
        state.checked = item->checkState() == Qt::Checked;
        state.disabled = !Usable();
        state.invisible = !m_list->isVisible();
        state.offscreen = !m_list->viewport()->rect().intersects(m_list->visualItemRect(item));
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return Usable() ? QStringList{toggleAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        if (name == toggleAction() && Usable()) {
            m_list->ClickCheckMark(m_index.row());
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QListWidgetItem* Item() const {
        return m_list && m_index.isValid() ? m_list->item(m_index.row()) : nullptr;
    }
    // A disabled list or item takes no clicks.
    bool Usable() const {
        const QListWidgetItem* item = Item();
        return item != nullptr && m_list->isEnabled() && (item->flags() & Qt::ItemIsEnabled);
    }

    QPointer<CheckListWidget> m_list;
    QPersistentModelIndex m_index;
};

} // namespace

CheckListAccessible::CheckListAccessible(CheckListWidget* list)
    : QAccessibleWidget(list, QAccessible::List) {
    const QAbstractItemModel* model = list->model();
    const auto forget = [this] { ForgetItems(); };
    m_connections = {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, list, forget),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, list, forget),
        QObject::connect(model, &QAbstractItemModel::rowsMoved, list, forget),
        QObject::connect(model, &QAbstractItemModel::modelReset, list, forget),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, list, forget),
        QObject::connect(model, &QAbstractItemModel::dataChanged, list,
                         [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                const QList<int>& roles) {
                             if (roles.isEmpty() || roles.contains(Qt::CheckStateRole)) {
                                 AnnounceCheckChange(topLeft.row(), bottomRight.row());
                             }
                         }),
    };
}

CheckListAccessible::~CheckListAccessible() {
    for (const QMetaObject::Connection& connection : m_connections) {
        QObject::disconnect(connection);
    }
    ForgetItems();
}

QAccessibleInterface* CheckListAccessible::Create(const QString& className, QObject* object) {
    if (className == QLatin1String("CheckListWidget") && object != nullptr &&
        object->isWidgetType()) {
        return new CheckListAccessible(static_cast<CheckListWidget*>(object));
    }
    return nullptr;
}

CheckListWidget* CheckListAccessible::List() const {
    return static_cast<CheckListWidget*>(widget());
}

int CheckListAccessible::childCount() const {
    return List()->count();
}

QAccessibleInterface* CheckListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    if (const auto found = m_items.constFind(index); found != m_items.constEnd()) {
        return QAccessible::accessibleInterface(found.value());
    }
    auto* item = new CheckItemAccessible(List(), index);
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int CheckListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child) {
            return it.key();
        }
    }
    return -1;
}

QAccessibleInterface* CheckListAccessible::childAt(int x, int y) const {
    const CheckListWidget* list = List();
    const QPoint inViewport = list->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = list->indexAt(inViewport);
    return index.isValid() && list->viewport()->rect().contains(inViewport) ? child(index.row())
                                                                            : nullptr;
}

QAccessibleInterface* CheckListAccessible::focusChild() const {
    const CheckListWidget* list = List();
    if (!list->hasFocus() || list->currentRow() < 0) {
        return nullptr;
    }
    return child(list->currentRow());
}

void CheckListAccessible::ForgetItems() {
    const QHash<int, QAccessible::Id> items = std::exchange(m_items, {});
    for (const QAccessible::Id id : items) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

void CheckListAccessible::AnnounceCheckChange(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        // Only an item someone has asked about can have been heard of.
        if (const auto found = m_items.constFind(row); found != m_items.constEnd()) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(QAccessible::accessibleInterface(found.value()),
                                              changed);
            QAccessible::updateAccessibility(&event);
        }
    }
}
