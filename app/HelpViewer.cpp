#include "HelpViewer.h"

#include "app/ProductLook.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget& owner) : m_owner(owner) {}

void HelpViewer::Show(const QString& path, const QIcon& icon) {
    // Qt's browser reads HTML only, not the compiled help of Windows; an absent document is
    // not reported, as the desktop would not have reported it either.
    if (!path.endsWith(QStringLiteral(".html")) || !QFileInfo(path).isReadable()) {
        return;
    }
    if (m_window == nullptr) {
        m_window = new QDialog(&m_owner);
        m_window->setObjectName(QStringLiteral("HelpViewer"));
        m_window->setWindowIcon(icon);
        auto* browser = new QTextBrowser(m_window);
        browser->setObjectName(QStringLiteral("HelpBrowser"));
        browser->setOpenExternalLinks(true);
        browser->setSource(QUrl::fromLocalFile(path));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, m_window);
        QObject::connect(buttons, &QDialogButtonBox::rejected, m_window, &QDialog::reject);
        auto* layout = new QVBoxLayout(m_window);
        layout->addWidget(browser);
        layout->addWidget(buttons);
        m_window->setWindowTitle(browser->documentTitle().isEmpty() ? ProductLook::ProductName()
                                                                    : browser->documentTitle());
        m_window->resize(640, 560);
    }
    // Beside the window, not in its way: the wizard goes on while the help is open.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
