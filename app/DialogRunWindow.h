#pragma once

#include "app/WindowHandOver.h"
#include "convert/ConversionWindow.h"
#include "convert/RunContext.h"

#include <QString>

#include <cstddef>
#include <string>

class CTabwrightDlg;

// The main window as a conversion run sees it. The worker reaches the window only through
// these calls; each is carried out on the window thread, the caption and the progress text
// without the worker waiting for them, every other call while it waits.
class DialogRunWindow : public ConversionWindow {
public:
    // Made by the window, on its thread, and never outliving it.
    explicit DialogRunWindow(CTabwrightDlg& window);

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowCompletionMessage(const std::string& text, MessageIcon icon,
                               const std::string& details) override;
    // What Convert hands the run: the selected database and the table list as they stand.
    RunRequest RequestFromLists() const;

    bool AskYesNo(const std::string& text, bool defaultAnswer) override;
    void SetTitle(const std::string& title) override;
    void SetProgressText(const std::string& text) override;
    void StartActivityTimer() override;
    void StopActivityTimer() override;
    void StepTableBar() override;
    void UncheckTable(int index) override;
    void RestoreConvertButton() override;
    void BeginRunControls(int tablesChecked) override;
    void EndRunControls() override;

private:
    // The kinds of text the worker hands over without waiting.
    enum HandedOverText : std::size_t { Caption, ProgressText };

    CTabwrightDlg& m_window;
    WindowHandOver m_handOver;
    int m_tableBarStep = 1;
    QString m_waitText; // the wait text of the template, kept while a Stop shows another
};
