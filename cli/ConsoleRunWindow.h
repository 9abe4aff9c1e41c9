#pragma once

#include "convert/ConversionWindow.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>

// The window of a command-line run. Every message box becomes lines on standard error, its
// kind first, and needs no answer; a question is answered by its option or else by the
// window's default button. Progress is one line per table: on a terminal it updates in
// place at most ten times a second, elsewhere it is written once, plainly, when the table
// ends. A title other than the row caption is a line of its own. The completion message is
// kept for the summary on standard output.
class ConsoleRunWindow : public ConversionWindow {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        bool terminal = false;
        std::size_t width = 0; // terminal columns; 0 when unknown
        bool readWholeTables = false;
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
    };

    ConsoleRunWindow(std::ostream& err, Settings settings);

    // The run takes up its next table (MySQL name).
    void TableTakenUp(const std::string& table);

    // Called on the run's thread once the run has reset its stop and interrupt signals.
    std::function<void()> onRunBegins;

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowCompletionMessage(const std::string& text, MessageIcon icon,
                               const std::string& details) override;
    bool AskYesNo(const std::string& text, bool defaultAnswer) override;
    void SetTitle(const std::string& title) override;
    void SetProgressText(const std::string&) override {}
    void StartActivityTimer() override {}
    void StopActivityTimer() override {}
    void StepTableBar() override {}
    void UncheckTable(int) override {}
    void RestoreConvertButton() override {}
    void BeginRunControls(int tablesChecked) override;
    void EndRunControls() override;

    bool HasCompletion() const;
    std::string CompletionText() const;
    std::string CompletionDetails() const;

private:
    // With m_mutex held.
    void EraseLine();
    void DrawLine();
    void EndTable();
    void Write(const std::string& text);

    mutable std::mutex m_mutex;
    std::ostream& m_err;
    Settings m_settings;

    bool m_inTable = false;
    std::string m_table;
    std::int64_t m_rowsCopied = 0;
    Clock::time_point m_tableStart;
    Clock::time_point m_lastDraw;
    bool m_lineShown = false; // a progress line without its line end is on the terminal
    std::string m_otherTitle; // the latest title that was no row caption

    bool m_hasCompletion = false;
    std::string m_completionText;
    std::string m_completionDetails;
};
