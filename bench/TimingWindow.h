#pragma once

#include "bench/BenchProbes.h"
#include "convert/ConversionWindow.h"

#include <string>
#include <vector>

// A window for one run; answers every message box with OK and keeps only what the report
// needs, so that it adds nothing to the memory figure.
class QuietWindow : public ConversionWindow {
public:
    void ShowMessage(const std::string& text, MessageIcon) override { messages.push_back(text); }
    void SetTitle(const std::string& text) override { title = text; }
    void SetProgressText(const std::string&) override {}
    void StartActivityTimer() override {}
    void StopActivityTimer() override {}
    void StepTableBar() override {}
    void UncheckTable(int) override {}
    void RestoreConvertButton() override {}
    void BeginRunControls(int) override {}
    void EndRunControls() override {}

    std::vector<std::string> messages;
    std::string title;
};

// Forwards every call to another window and adds the time each took to the window phase of
// the probes: what the worker waits for the window. The probes must outlive it.
class TimingWindow : public ConversionWindow {
public:
    TimingWindow(ConversionWindow& inner, BenchProbes& probes) : m_inner(inner), m_probes(probes) {}

    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowCompletionMessage(const std::string& text, MessageIcon icon,
                               const std::string& details) override;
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

    // Only the worker writes these; read them after it has been joined.
    std::vector<std::string> messages;

private:
    ConversionWindow& m_inner;
    BenchProbes& m_probes;
};
