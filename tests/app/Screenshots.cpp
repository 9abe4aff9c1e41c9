// Writes pictures of the window for the README: the connection page, the selection page, a
// run in progress, a completion message with its details and the About box, on whatever platform Qt
// is started with (offscreen works). The lists are filled with sample names; no server is needed.
//   app_screenshots <folder>

#include "app/CAboutDlg.h"
#include "app/CTabwrightDlg.h"
#include "app/CheckListWidget.h"
#include "app/MessageDialog.h"
#include "convert/RunContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cstdio>

namespace {

bool save(QWidget& widget, const QDir& folder, const char* name) {
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        return 1;
    }

    RunContext windowContext;

    CTabwrightDlg window(windowContext);
    window.show();
    window.findChild<QLineEdit*>("IDC_MYSQL_LOGIN")->setText("shopkeeper");
    window.findChild<QLineEdit*>("IDC_MYSQL_PASSWORD")->setText("password");
    window.findChild<QLineEdit*>("IDC_ORACLE_SERVICE")->setText("FREEPDB1");
    window.findChild<QLineEdit*>("IDC_ORACLE_USER")->setText("SYSTEM");
    window.findChild<QLineEdit*>("IDC_ORACLE_PASSWORD")->setText("password");
    bool saved = save(window, folder, "connection-page.png");

    auto* databases = window.findChild<QListWidget*>("IDC_DATABASE_LIST");
    {
        const QSignalBlocker blocker(databases);
        databases->addItems(
            {"information_schema", "library", "mysql", "performance_schema", "shop", "sys"});
        databases->setCurrentRow(4);
    }
    auto* tables = window.findChild<CheckListWidget*>("IDC_TABLE_LIST");
    const QStringList names = {"customers", "order_items", "orders",
                               "payments",  "products",    "suppliers"};
    for (const QString& name : names) {
        tables->AddCheckItem(name);
    }
    tables->item(0)->setCheckState(Qt::Checked);
    tables->item(2)->setCheckState(Qt::Checked);
    tables->setCurrentRow(2);
    window.findChild<QLabel*>("IDC_DATABASE_COUNT")->setText("6");
    window.findChild<QLabel*>("IDC_TABLE_COUNT")->setText(QString::number(names.size()));
    window.ShowSelectionPage();
    saved = save(window, folder, "selection-page.png") && saved;

    window.RunWindow().BeginRunControls(2);
    window.RunWindow().SetProgressText("1 of 2 Table(s) are converted.");
    window.RunWindow().SetTitle("Converting Table: [ORDERS] 1234 rows converted...");
    for (int tick = 0; tick < 6; ++tick) {
        window.OnTimer();
    }
    window.RunWindow().StepTableBar();
    saved = save(window, folder, "conversion-run.png") && saved;

    // The completion message with its details opened.
    window.RunWindow().EndRunControls();
    const std::unique_ptr<QMessageBox> completion = MessageDialog::Create(
        &window,
        "MySQL to ORACLE conversion completed with errors: 4 of 6 Table(s) are converted, 2 "
        "Table(s) failed and 3 row(s) were not copied.",
        QMessageBox::Warning, QMessageBox::Ok,
        QString::fromUtf8(
            "customers \u2192 CUSTOMERS: 120 row(s) read, 120 copied, 0 not copied; converted\n"
            "order_items \u2192 ORDER_ITEMS: 342 row(s) read, 342 copied, 0 not copied; "
            "converted\n"
            "orders \u2192 ORDERS: 87 row(s) read, 87 copied, 0 not copied; converted\n"
            "Orders \u2192 ORDERS: 0 row(s) read, 0 copied, 0 not copied; refused: its ORACLE "
            "name is already taken by table orders\n"
            "products \u2192 PRODUCTS: 150 row(s) read, 147 copied, 3 not copied; converted\n"
            "store_locations \u2192 STORE_LOCATIONS: 0 row(s) read, 0 copied, 0 not copied; "
            "creation failed: ORA-02263: need to specify the datatype for this column\n"));
    completion->show();
    for (QAbstractButton* button : completion->buttons()) {
        if (completion->buttonRole(button) == QMessageBox::ActionRole)
            button->click();
    }
    saved = save(*completion, folder, "completion-details.png") && saved;

    CAboutDlg about(&window);
    about.show();
    saved = save(about, folder, "about-box.png") && saved;
    return saved ? 0 : 1;
}
