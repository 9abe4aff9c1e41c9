#pragma once

#include <QListWidget>

// A list whose sideways scrolling covers a width the program sets, the way a list box's
// horizontal extent does, instead of the width Qt derives from its items.
class ExtentListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit ExtentListWidget(QWidget* parent = nullptr);

    int HorizontalExtent() const { return m_horizontalExtent; }
    void SetHorizontalExtent(int extent);
    // What a fill does for each name about to be added: the extent grows to hold the widest
    // name so far plus one average character and 20 pixels of margin. maximum is the fill's
    // running maximum, 0 at its start.
    void ApplyExtentRule(const QString& name, int& maximum);

protected:
    void updateGeometries() override;

private:
    int m_horizontalExtent = 0;
};
