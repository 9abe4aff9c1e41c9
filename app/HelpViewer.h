#pragma once

#include <QDialog>
#include <QPointer>

class QIcon;
class QString;
class QWidget;

// The help document in a small window of the program's own, for a desktop that reports it
// cannot open the document. The window is made on first use, as a child of the main window.
class HelpViewer {
public:
    explicit HelpViewer(QWidget& owner);

    // Shows the document at path, raised and active, with the program's icon.
    void Show(const QString& path, const QIcon& icon);

private:
    QWidget& m_owner;
    QPointer<QDialog> m_window;
};
