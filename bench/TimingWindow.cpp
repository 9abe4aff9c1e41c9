#include "TimingWindow.h"

void TimingWindow::ShowMessage(const std::string& text, MessageIcon icon) {
    messages.push_back(text);
    PhaseTimer timer(m_probes.window);
    m_inner.ShowMessage(text, icon);
}

void TimingWindow::ShowCompletionMessage(const std::string& text, MessageIcon icon,
                                         const std::string& details) {
    messages.push_back(text);
    PhaseTimer timer(m_probes.window);
    m_inner.ShowCompletionMessage(text, icon, details);
}

bool TimingWindow::AskYesNo(const std::string& text, bool defaultAnswer) {
    messages.push_back(text);
    PhaseTimer timer(m_probes.window);
    return m_inner.AskYesNo(text, defaultAnswer);
}

void TimingWindow::SetTitle(const std::string& title) {
    PhaseTimer timer(m_probes.window);
    m_inner.SetTitle(title);
}

void TimingWindow::SetProgressText(const std::string& text) {
    PhaseTimer timer(m_probes.window);
    m_inner.SetProgressText(text);
}

void TimingWindow::StartActivityTimer() {
    PhaseTimer timer(m_probes.window);
    m_inner.StartActivityTimer();
}

void TimingWindow::StopActivityTimer() {
    PhaseTimer timer(m_probes.window);
    m_inner.StopActivityTimer();
}

void TimingWindow::StepTableBar() {
    PhaseTimer timer(m_probes.window);
    m_inner.StepTableBar();
}

void TimingWindow::UncheckTable(int index) {
    PhaseTimer timer(m_probes.window);
    m_inner.UncheckTable(index);
}

void TimingWindow::RestoreConvertButton() {
    PhaseTimer timer(m_probes.window);
    m_inner.RestoreConvertButton();
}

void TimingWindow::BeginRunControls(int tablesChecked) {
    PhaseTimer timer(m_probes.window);
    m_inner.BeginRunControls(tablesChecked);
}

void TimingWindow::EndRunControls() {
    PhaseTimer timer(m_probes.window);
    m_inner.EndRunControls();
}
