#include "ExtentListWidget.h"

#include <QFontMetrics>

ExtentListWidget::ExtentListWidget(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void ExtentListWidget::SetHorizontalExtent(int extent) {
    if (extent == m_horizontalExtent) {
        return;
    }
    m_horizontalExtent = extent;
    updateGeometries();
}

void ExtentListWidget::ApplyExtentRule(const QString& name, int& maximum) {
    const QFontMetrics metrics(font());
    const int width = metrics.averageCharWidth() + metrics.horizontalAdvance(name);
    if (width > maximum) {
        maximum = width + 20;
    }
    SetHorizontalExtent(maximum);
}

void ExtentListWidget::updateGeometries() {
    // The extent is handed to the list as the width of its contents, so that the list's own
    // scroll bar arithmetic, which settles which bars to show in one pass, uses it. Setting
    // the range here afterwards would show or hide a bar from inside the geometry update and
    // start the update over, without end when the two widths disagree about the bar.
    resizeContents(m_horizontalExtent, contentsSize().height());
    QListWidget::updateGeometries();
}
