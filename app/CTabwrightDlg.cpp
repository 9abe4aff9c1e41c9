#include "CTabwrightDlg.h"

#include "TabwrightBuildOptions.h"
#include "app/CAboutDlg.h"
#include "app/CheckListWidget.h"
#include "app/ConnectionStep.h"
#include "app/DesktopOpener.h"
#include "app/ExtentListWidget.h"
#include "app/ImageButton.h"
#include "app/MainWindowLook.h"
#include "app/MessageDialog.h"
#include "app/ProductLook.h"
#include "convert/ConnectionTexts.h"
#include "convert/ConversionRun.h"
#include "source/SourceConnection.h"
#include "ui_CTabwrightDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <memory>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

constexpr int kActivityBarStep = 10;

#ifdef Q_OS_WIN
// The About entry that start-up adds to the system menu.
constexpr UINT kAboutCommand = 0x0010;
#endif

} // namespace

CTabwrightDlg::CTabwrightDlg(RunContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_hIcon(MainWindowLook::ProgramIcon()), m_ui(std::make_unique<Ui::CTabwrightDlg>()),
      m_context(context), m_runWindow(*this), m_helpViewer(*this) {
    m_ui->setupUi(this);
    m_pStopButton = m_ui->IDC_STOP;
    OnInitDialog();
}

CTabwrightDlg::~CTabwrightDlg() {
    qApp->removeEventFilter(this);
    // Only a test can get here with a run still working (the operator's exit ends the process
    // instead): let the run stop at its next table, answering its window calls meanwhile.
    m_context.RequestStop();
    while (m_context.Running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    m_context.WaitForRun();
}

QString CTabwrightDlg::ProductPageAddress() {
    const QString configured = QString::fromUtf8(TABWRIGHT_PRODUCT_PAGE);
    if (!configured.isEmpty()) {
        return configured;
    }
    // The help document is installed beside the program on every platform, so this page is
    // there wherever the program is, with or without a network.
    QUrl page = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/tabwright-help.html"));
    page.setFragment(QStringLiteral(TABWRIGHT_HELP_PROGRAM_SECTION));
    return page.toString(QUrl::FullyEncoded);
}

QString CTabwrightDlg::HelpFilePath() {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/chm.chm"));
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tabwright-help.html");
#endif
}

void CTabwrightDlg::OnInitDialog() {
#ifdef Q_OS_WIN
    // Windows only: the About entry at the end of the native system menu.
    if (HMENU systemMenu = ::GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE);
        systemMenu != nullptr && !ProductLook::ProductName().isEmpty()) {
        ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(systemMenu, MF_STRING, kAboutCommand,
                      reinterpret_cast<LPCWSTR>(ProductLook::ProductName().utf16()));
    }
#endif
    setWindowIcon(m_hIcon);

    const MainWindowLook::ImageButtons buttons = MainWindowLook::AddImageButtons(*this, *m_ui);
    m_pLogoButton = buttons.logo;
    m_pConvertButton = buttons.convert;
    m_pHelpButton = buttons.help;
    m_pExitButton = buttons.exit;
    m_pNextButton = buttons.next;
    m_pConvertDisabledImage = buttons.convertDisabled;
    m_pBackButton = buttons.back;

    m_pStopButton->hide();
    m_pConvertButton->hide();
    m_pConvertDisabledImage->hide();
    m_pBackButton->hide();
    SetSelectionPageVisible(false);
    m_ui->IDC_PROGRESS_1->hide();
    m_ui->IDC_PROGRESS_2->hide();
    m_ui->IDC_WAIT_TEXT->hide();
    m_ui->IDC_CONVERTED_LABEL->hide();
    m_ui->IDC_PROGRESS_TEXT->hide();

    m_ui->IDC_MYSQL_SERVER->setText(QStringLiteral("localhost"));

    m_groupFont = ProductLook::GroupFont();
    MainWindowLook::ApplyAppearance(*this, *m_ui, m_groupFont);
    MainWindowLook::ApplyAccessibleNames(*m_ui, buttons);

    connect(m_pNextButton, &QAbstractButton::clicked, this, &CTabwrightDlg::OnNext);
    connect(m_pBackButton, &QAbstractButton::clicked, this, &CTabwrightDlg::OnBack);
    connect(m_ui->IDC_DATABASE_LIST, &QListWidget::itemSelectionChanged, this,
            &CTabwrightDlg::OnDatabaseSelChange);
    connect(m_ui->IDC_TABLE_LIST, &QListWidget::itemSelectionChanged, this,
            &CTabwrightDlg::OnTableSelChange);
    // Assistive technology toggles Select All without a click; the window changes its mark
    // only with its signals blocked, so every toggle is the operator's and acts on the tables.
    connect(m_ui->IDC_SELECT_ALL, &QAbstractButton::toggled, this, &CTabwrightDlg::OnSelectAll);
    connect(m_pConvertButton, &QAbstractButton::clicked, this, &CTabwrightDlg::OnConvert);
    connect(m_pStopButton, &QAbstractButton::clicked, this, &CTabwrightDlg::OnStop);
    connect(m_pExitButton, &QAbstractButton::clicked, this, &CTabwrightDlg::OnClose);
    connect(m_pHelpButton, &QAbstractButton::clicked, this, &CTabwrightDlg::OnHelpButton);
    connect(m_pLogoButton, &QAbstractButton::clicked, this, &CTabwrightDlg::OnLogoButton);
    m_activityTimer.setInterval(10);
    connect(&m_activityTimer, &QTimer::timeout, this, &CTabwrightDlg::OnTimer);

    // Keys are looked at before any control of this window sees them.
    qApp->installEventFilter(this);

    m_ui->IDC_MYSQL_LOGIN->setFocus();
}

void CTabwrightDlg::SetConnectionPageVisible(bool visible) {
    QWidget* const controls[] = {
        m_ui->IDC_GROUP_ORACLE,         m_ui->IDC_ORACLE_SERVICE_LABEL,
        m_ui->IDC_ORACLE_SERVICE,       m_ui->IDC_ORACLE_USER_LABEL,
        m_ui->IDC_ORACLE_USER,          m_ui->IDC_ORACLE_PASSWORD_LABEL,
        m_ui->IDC_ORACLE_PASSWORD,      m_ui->IDC_GROUP_MYSQL,
        m_ui->IDC_MYSQL_SERVER_LABEL,   m_ui->IDC_MYSQL_SERVER,
        m_ui->IDC_MYSQL_LOGIN_LABEL,    m_ui->IDC_MYSQL_LOGIN,
        m_ui->IDC_MYSQL_PASSWORD_LABEL, m_ui->IDC_MYSQL_PASSWORD,
    };
    for (QWidget* control : controls) {
        control->setVisible(visible);
    }
}

void CTabwrightDlg::SetSelectionPageVisible(bool visible) {
    QWidget* const controls[] = {
        m_ui->IDC_GROUP_DATABASES,   m_ui->IDC_DATABASE_LIST,        m_ui->IDC_GROUP_TABLES,
        m_ui->IDC_TABLE_LIST,        m_ui->IDC_DATABASE_COUNT_LABEL, m_ui->IDC_DATABASE_COUNT,
        m_ui->IDC_TABLE_COUNT_LABEL, m_ui->IDC_TABLE_COUNT,          m_ui->IDC_SELECT_ALL,
    };
    for (QWidget* control : controls) {
        control->setVisible(visible);
    }
}

void CTabwrightDlg::ShowSelectionPage() {
    SetConnectionPageVisible(false);
    m_pNextButton->hide();
    m_pConvertButton->show();
    m_pBackButton->show();
    SetSelectionPageVisible(true);
}

void CTabwrightDlg::ShowConnectionPage() {
    SetConnectionPageVisible(true);
    m_pNextButton->show();
    m_pConvertButton->hide();
    m_pBackButton->hide();
    SetSelectionPageVisible(false);
}

void CTabwrightDlg::OnNext() {
    ConnectionStep step(*this, m_context,
                        {{m_ui->IDC_MYSQL_SERVER, m_strMySqlServer},
                         {m_ui->IDC_MYSQL_LOGIN, m_strMySqlLogin},
                         {m_ui->IDC_MYSQL_PASSWORD, m_strMySqlPassword},
                         {m_ui->IDC_ORACLE_SERVICE, m_strOracleService},
                         {m_ui->IDC_ORACLE_USER, m_strOracleUser},
                         {m_ui->IDC_ORACLE_PASSWORD, m_strOraclePassword}});
    if (!step.Connect()) {
        return;
    }

    FillDatabaseList();
    if (m_ui->IDC_DATABASE_LIST->count() > 0) {
        FillTableList(m_ui->IDC_DATABASE_LIST->item(0)->text());
    } else {
        // A server that lists no database: nothing to choose, and no table to list.
        const QSignalBlocker blocker(m_ui->IDC_TABLE_LIST);
        m_ui->IDC_TABLE_LIST->clear();
        m_ui->IDC_TABLE_COUNT->setText(QStringLiteral("0"));
    }
    ShowSelectionPage();
}

void CTabwrightDlg::OnBack() {
    m_ui->IDC_ORACLE_SERVICE->clear();
    m_ui->IDC_ORACLE_USER->clear();
    m_ui->IDC_ORACLE_PASSWORD->clear();
    m_ui->IDC_MYSQL_LOGIN->clear();
    m_ui->IDC_MYSQL_PASSWORD->clear();
    SetSelectAllMark(false);
    {
        const QSignalBlocker blocker(m_ui->IDC_TABLE_LIST);
        m_ui->IDC_TABLE_LIST->clear();
    }
    ShowConnectionPage();
}

void CTabwrightDlg::FillDatabaseList() {
    ShowDatabaseNames(m_context.Source().ListDatabases());
}

void CTabwrightDlg::ShowDatabaseNames(const std::vector<std::string>& names) {
    ExtentListWidget* list = m_ui->IDC_DATABASE_LIST;
    // Filling is not the operator's choice: no selection change is reported.
    const QSignalBlocker blocker(list);
    list->clear();
    m_ui->IDC_DATABASE_COUNT->setText(QStringLiteral("0"));
    int extent = 0;
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        list->ApplyExtentRule(text, extent);
        list->addItem(text);
    }
    m_ui->IDC_DATABASE_COUNT->setText(QString::number(names.size()));
    if (list->count() > 0) {
        list->setCurrentRow(0);
    }
}

void CTabwrightDlg::FillTableList(const QString& database) {
    SourceConnection& source = m_context.Source();
    const std::string name = database.toStdString();
    // A connection lost since Next (a server restart, a run that could not connect again) is
    // made again once before the database is blamed.
    const bool opened = source.UseDatabase(name) ||
                        (source.ConnectionGone() && source.Reconnect() && source.UseDatabase(name));
    // A database that cannot be made current lists nothing: the tables of the one that stays
    // current would be converted under the wrong name.
    if (!opened) {
        ShowTableNames({});
        MessageDialog::Show(this,
                            QString::fromStdString(source.ConnectionGone()
                                                       ? std::string(kMySqlConnectionLostText)
                                                       : DatabaseNotOpenedText(name)),
                            QMessageBox::NoIcon);
        return;
    }
    ShowTableNames(source.ListTables());
}

void CTabwrightDlg::ShowTableNames(const std::vector<std::string>& names) {
    m_tableNames.assign(std::max(kTableNameSlots, names.size()), std::string());
    m_ui->IDC_TABLE_COUNT->setText(QStringLiteral("0"));

    CheckListWidget* list = m_ui->IDC_TABLE_LIST;
    const QSignalBlocker blocker(list);
    list->clear();
    int extent = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QString text = QString::fromStdString(names[i]);
        list->ApplyExtentRule(text, extent);
        list->AddCheckItem(text);
        m_ui->IDC_TABLE_COUNT->setText(QString::number(i + 1));
        m_tableNames[i] = names[i];
    }
    if (list->count() > 0) {
        list->setCurrentRow(0);
    }
    m_ui->IDC_SELECT_ALL->setVisible(list->count() >= 1);
}

void CTabwrightDlg::OnDatabaseSelChange() {
    SetSelectAllMark(false);
    const QList<QListWidgetItem*> selected = m_ui->IDC_DATABASE_LIST->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    FillTableList(selected.first()->text());
}

void CTabwrightDlg::SetSelectAllMark(bool checked) {
    const QSignalBlocker blocker(m_ui->IDC_SELECT_ALL);
    m_ui->IDC_SELECT_ALL->setChecked(checked);
}

void CTabwrightDlg::OnSelectAll() {
    m_pBackButton->setFocus();
    CheckListWidget* list = m_ui->IDC_TABLE_LIST;
    const int count = list->count();
    m_checkedTableCount = static_cast<std::size_t>(count);
    const bool checked = m_ui->IDC_SELECT_ALL->isChecked();
    for (int i = 0; i < count; ++i) {
        list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    if (!checked) {
        m_checkedTableCount = 0;
    }
}

void CTabwrightDlg::OnTableSelChange() {
    CheckListWidget* list = m_ui->IDC_TABLE_LIST;
    const int count = list->count();
    m_checkedTableCount = static_cast<std::size_t>(count);
    if (count < 1) {
        return;
    }
    bool allChecked = true;
    for (int i = 0; i < count && allChecked; ++i) {
        allChecked = list->item(i)->checkState() == Qt::Checked;
    }
    SetSelectAllMark(allChecked);
}

void CTabwrightDlg::OnConvert() {
    // Convert is hidden while a run works, and the lists cannot change then: the run takes
    // them as they stand.
    m_context.StartRun(m_runWindow, m_runWindow.RequestFromLists());
}

void CTabwrightDlg::OnStop() {
    m_context.RequestStop();
    // The run stops only between two tables, maybe hours away: the Stop is taken at once.
    m_pStopButton->setEnabled(false);
    m_ui->IDC_WAIT_TEXT->setText(
        QStringLiteral("Please wait.. The conversion stops once the current table is finished."));
}

void CTabwrightDlg::StepProgress(QProgressBar* bar, int step) {
    // A step past the top starts the bar over from the bottom.
    int next = bar->value() + step;
    if (next > bar->maximum()) {
        next = bar->minimum();
    }
    bar->setValue(next);
}

void CTabwrightDlg::OnTimer() {
    StepProgress(m_ui->IDC_PROGRESS_1, kActivityBarStep);
}

void CTabwrightDlg::OnClose() {
    ConfirmExit();
}

void CTabwrightDlg::ConfirmExit() {
    const QMessageBox::StandardButton answer =
        MessageDialog::Show(this,
                            QStringLiteral("Do you want to exit from ") +
                                ProductLook::ProductName() + QStringLiteral("?"),
                            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    OpenWithDesktop(ProductPageAddress());
    if (m_context.Running()) {
        // The run ends where it stands: what Oracle has committed stays, the row in hand is
        // never committed. Ending the process is the one way that cannot wait for the worker
        // or tear anything down under it.
        std::_Exit(0);
    }
    m_exiting = true;
    done(QDialog::Rejected);
}

void CTabwrightDlg::OnHelpButton() {
    OpenHelpFile();
}

bool CTabwrightDlg::OnHelpInfo() {
    OpenHelpFile();
    return true;
}

void CTabwrightDlg::OpenHelpFile() {
    OpenWithDesktop(HelpFilePath(), true, this,
                    [this] { m_helpViewer.Show(HelpFilePath(), m_hIcon); });
}

void CTabwrightDlg::OnLogoButton() {
    CAboutDlg about(this);
    about.exec();
}

bool CTabwrightDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this) {
        return QDialog::eventFilter(watched, event);
    }
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return true;
    case Qt::Key_Escape:
        ConfirmExit();
        return true;
    case Qt::Key_F1:
        return OnHelpInfo();
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void CTabwrightDlg::closeEvent(QCloseEvent* event) {
    if (m_exiting) {
        event->accept();
        return;
    }
    event->ignore();
    OnClose();
}

#ifdef Q_OS_WIN
bool CTabwrightDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // Windows only: the About entry of the system menu.
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == kAboutCommand) {
        OnLogoButton();
        *result = 0;
        return true;
    }
    return QDialog::nativeEvent(eventType, message, result);
}
#endif
