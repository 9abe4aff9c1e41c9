#include "ConsoleRunWindow.h"

#include "cli/ConsoleText.h"

#include <ostream>

namespace {

// Back to the line's start and erase it: the only control characters the command line
// writes, and only to a terminal.
constexpr const char* kEraseLine = "\r\x1b[K";
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

} // namespace

ConsoleRunWindow::ConsoleRunWindow(std::ostream& err, Settings settings)
    : m_err(err), m_settings(std::move(settings)) {}

void ConsoleRunWindow::Write(const std::string& text) {
    m_err << text << std::flush;
}

void ConsoleRunWindow::EraseLine() {
    if (m_lineShown) {
        Write(kEraseLine);
        m_lineShown = false;
    }
}

void ConsoleRunWindow::DrawLine() {
    const Clock::time_point now = m_settings.now();
    const double seconds = std::chrono::duration<double>(now - m_tableStart).count();
    // One column short of the width: a line that fills the last column wraps on some
    // terminals, and the next "\r" would then go back only to the wrapped part.
    const std::size_t width = m_settings.width > 1 ? m_settings.width - 1 : 0;
    Write(kEraseLine + ProgressLine(m_table, m_rowsCopied, seconds, width));
    m_lineShown = true;
    m_lastDraw = now;
}

void ConsoleRunWindow::EndTable() {
    if (!m_inTable)
        return;
    if (m_settings.terminal) {
        DrawLine();
        Write("\n");
        m_lineShown = false;
    } else {
        const double seconds =
            std::chrono::duration<double>(m_settings.now() - m_tableStart).count();
        Write(ProgressLine(m_table, m_rowsCopied, seconds) + "\n");
    }
    m_inTable = false;
}

void ConsoleRunWindow::TableTakenUp(const std::string& table) {
    std::lock_guard lock(m_mutex);
    EndTable();
    m_inTable = true;
    m_table = table;
    m_rowsCopied = 0;
    m_tableStart = m_settings.now();
    if (m_settings.terminal)
        DrawLine();
}

void ConsoleRunWindow::ShowMessage(const std::string& text, MessageIcon icon) {
    std::lock_guard lock(m_mutex);
    EraseLine();
    Write(MessageLines(MessageKind(icon), text));
    if (m_settings.terminal && m_inTable)
        DrawLine();
}

void ConsoleRunWindow::ShowCompletionMessage(const std::string& text, MessageIcon icon,
                                             const std::string& details) {
    static_cast<void>(icon);
    std::lock_guard lock(m_mutex);
    m_hasCompletion = true;
    m_completionText = text;
    m_completionDetails = details;
}

bool ConsoleRunWindow::AskYesNo(const std::string& text, bool defaultAnswer) {
    // The run asks one question: whether a large table without a usable key is read whole.
    const bool answer = m_settings.readWholeTables || defaultAnswer;
    std::string how;
    if (m_settings.readWholeTables)
        how = "Yes (--read-whole-tables)";
    else
        how = std::string(answer ? "Yes" : "No") +
              " (the window's default; --read-whole-tables answers Yes)";
    std::lock_guard lock(m_mutex);
    EraseLine();
    Write(MessageLines(MessageKind(MessageIcon::Question), text) + "  answer: " + how + "\n");
    if (m_settings.terminal && m_inTable)
        DrawLine();
    return answer;
}

void ConsoleRunWindow::SetTitle(const std::string& title) {
    const std::optional<std::int64_t> rows = RowsInCaption(title);
    if (!rows) {
        // Any other title tells of a wait the row count does not show (a lost MySQL
        // connection being made again): it gets a line of its own.
        std::lock_guard lock(m_mutex);
        if (title.empty() || title == m_otherTitle)
            return;
        m_otherTitle = title;
        EraseLine();
        Write(MessageLines(MessageKind(MessageIcon::Information), title));
        if (m_settings.terminal && m_inTable)
            DrawLine();
        return;
    }
    std::lock_guard lock(m_mutex);
    m_otherTitle.clear();
    if (!m_inTable)
        return;
    m_rowsCopied = *rows;
    if (m_settings.terminal && m_settings.now() - m_lastDraw >= kRedrawInterval)
        DrawLine();
}

void ConsoleRunWindow::BeginRunControls(int tablesChecked) {
    static_cast<void>(tablesChecked);
    if (onRunBegins)
        onRunBegins();
}

void ConsoleRunWindow::EndRunControls() {
    std::lock_guard lock(m_mutex);
    EndTable();
}

bool ConsoleRunWindow::HasCompletion() const {
    std::lock_guard lock(m_mutex);
    return m_hasCompletion;
}

std::string ConsoleRunWindow::CompletionText() const {
    std::lock_guard lock(m_mutex);
    return m_completionText;
}

std::string ConsoleRunWindow::CompletionDetails() const {
    std::lock_guard lock(m_mutex);
    return m_completionDetails;
}
