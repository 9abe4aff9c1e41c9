#pragma once

#include "app/DialogRunWindow.h"
#include "app/HelpViewer.h"
#include "convert/RunContext.h"

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class CTabwrightDlg;
}
class ImageButton;
class QProgressBar;

// The program's one window: the connection page, the selection page and the progress of a
// conversion run. The conversion worker reaches it only through its DialogRunWindow.
class CTabwrightDlg : public QDialog {
    Q_OBJECT

public:
    // The context holds the connections the pages make and the runs of Convert; it must
    // outlive the window.
    explicit CTabwrightDlg(RunContext& context, QWidget* parent = nullptr);
    ~CTabwrightDlg() override;

    void OnNext();
    void OnBack();
    void OnDatabaseSelChange();
    void OnSelectAll();
    void OnTableSelChange();
    void OnConvert();
    void OnStop();
    void OnTimer();
    void OnClose();
    void OnHelpButton();
    bool OnHelpInfo();
    void OnLogoButton();

    void ConfirmExit();
    void OpenHelpFile();
    void ShowConnectionPage();
    void ShowSelectionPage();
    void FillDatabaseList();
    void FillTableList(const QString& database);
    // What the two fills show once the server has given the names: the list then holds
    // exactly these, and reports no selection change while it is filled.
    void ShowDatabaseNames(const std::vector<std::string>& names);
    void ShowTableNames(const std::vector<std::string>& names);
    // Slot i holds the name of item i of the table list, as the server listed it.
    const std::vector<std::string>& TableNames() const { return m_tableNames; }
    // How many items, from the first, the end of a run unchecks: the item count when Select
    // All or a check last changed, 0 once Select All was cleared.
    std::size_t CheckedTableCount() const { return m_checkedTableCount; }
    // The connections and runs the window works on.
    RunContext& Context() { return m_context; }
    // The window as the runs of Convert see it; callable from the conversion worker.
    ConversionWindow& RunWindow() { return m_runWindow; }

    // The page the Yes of the exit question opens: the build's product page, by default the
    // help document's section about the program (a file: URL).
    static QString ProductPageAddress();
    // Where the Help button and F1 look for the help document.
    static QString HelpFilePath();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    // The run's calls work on the controls of the run.
    friend class DialogRunWindow;

    void OnInitDialog();
    void SetConnectionPageVisible(bool visible);
    void SetSelectionPageVisible(bool visible);
    // The window's own changes of the Select All mark, which leave the tables alone.
    void SetSelectAllMark(bool checked);
    static void StepProgress(QProgressBar* bar, int step);

    ImageButton* m_pNextButton = nullptr;
    ImageButton* m_pLogoButton = nullptr;
    ImageButton* m_pHelpButton = nullptr;
    ImageButton* m_pExitButton = nullptr;
    ImageButton* m_pConvertButton = nullptr;
    ImageButton* m_pConvertDisabledImage = nullptr;
    ImageButton* m_pBackButton = nullptr;
    ImageButton* m_pStopButton = nullptr; // the template's IDC_STOP
    QIcon m_hIcon;
    QString m_strOracleService;
    QString m_strOracleUser;
    QString m_strOraclePassword;
    QString m_strMySqlServer;
    QString m_strMySqlLogin;
    QString m_strMySqlPassword;
    QFont m_groupFont;
    std::unique_ptr<Ui::CTabwrightDlg> m_ui;

    RunContext& m_context;
    std::vector<std::string> m_tableNames;
    std::size_t m_checkedTableCount = 0;

    QTimer m_activityTimer; // timer 1
    DialogRunWindow m_runWindow;
    bool m_exiting = false;
    HelpViewer m_helpViewer;
};
