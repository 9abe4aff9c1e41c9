#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QMetaObject>

class CheckListWidget;

// What assistive technology sees of a check list: a list of check items whose toggle action
// does what a click on the item's check mark does. Qt's own list items would only change the
// selection on that action, so a person without a mouse could check no table at all.
class CheckListAccessible : public QAccessibleWidget {
public:
    explicit CheckListAccessible(CheckListWidget* list);
    ~CheckListAccessible() override;
    CheckListAccessible(const CheckListAccessible&) = delete;
    CheckListAccessible& operator=(const CheckListAccessible&) = delete;

    // The factory Qt asks for the interface of every object; answers for check lists only.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    CheckListWidget* List() const;
    // The items' interfaces are made when asked for and dropped whenever rows come or go.
    void ForgetItems();
    void AnnounceCheckChange(int firstRow, int lastRow);

    mutable QHash<int, QAccessible::Id> m_items;
    QList<QMetaObject::Connection> m_connections;
};
