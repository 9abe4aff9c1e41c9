#include "ExtentListWidget.h"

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

void ExtentListWidget::updateGeometries() {
    // The extent is handed to the list as the width of its contents, so that the list's own
    // scroll bar arithmetic, which settles which bars to show in one pass, uses it. Setting
    // the range here afterwards would show or hide a bar from inside the geometry update and
    // start the update over, without end when the two widths disagree about the bar.
    resizeContents(m_horizontalExtent, contentsSize().height());
    QListWidget::updateGeometries();
}
