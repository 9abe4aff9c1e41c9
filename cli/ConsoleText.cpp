#include "ConsoleText.h"

#include "convert/ConversionRun.h"
#include "convert/Utf8.h"
#include "target/TargetConnection.h"

#include <cmath>
#include <cstdio>

namespace {

void AppendHex(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

// Code points, which stand in for terminal columns well enough to keep a line on one row.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++columns;
    }
    return columns;
}

// The first columns characters of text.
std::string_view FirstColumns(std::string_view text, std::size_t columns) {
    std::size_t at = 0;
    std::size_t taken = 0;
    while (at < text.size()) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0u) != 0x80u) {
            if (taken == columns)
                break;
            ++taken;
        }
        ++at;
    }
    return text.substr(0, at);
}

} // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text.substr(at), codePoint);
        if (length == 0) {
            AppendHex(out, "\\x%02X", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (codePoint < 0x20 || codePoint == 0x7F)
            AppendHex(out, "\\x%02X", static_cast<unsigned>(codePoint));
        else if (codePoint >= 0x80 && codePoint <= 0x9F)
            AppendHex(out, "\\u%04X", static_cast<unsigned>(codePoint));
        else
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

const char* MessageKind(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return "information";
    case MessageIcon::Exclamation:
        return "warning";
    case MessageIcon::Question:
        return "question";
    case MessageIcon::None:
        break;
    }
    return "error";
}

std::string MessageLines(std::string_view kind, std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            out += out.empty() ? std::string(kind) + ": " : std::string("  ");
            out += Printable(line);
            out += '\n';
        }
        start = end + 1;
    }
    if (out.empty())
        out = std::string(kind) + ":\n";
    return out;
}

std::optional<std::int64_t> RowsInCaption(std::string_view caption) {
    constexpr std::string_view prefix = "Converting Table: [";
    constexpr std::string_view suffix = " rows converted...";
    if (caption.substr(0, prefix.size()) != prefix ||
        caption.size() < prefix.size() + suffix.size())
        return std::nullopt;
    if (caption.substr(caption.size() - suffix.size()) != suffix)
        return std::nullopt;
    // The name may hold "] " itself: the count is read from the end.
    const std::string_view rest = caption.substr(0, caption.size() - suffix.size());
    std::size_t digits = rest.size();
    while (digits > 0 && rest[digits - 1] >= '0' && rest[digits - 1] <= '9')
        --digits;
    if (digits == rest.size() || rest.size() - digits > 18 || digits < prefix.size() + 2 ||
        rest.substr(digits - 2, 2) != "] ")
        return std::nullopt;
    std::int64_t rows = 0;
    for (char digit : rest.substr(digits))
        rows = rows * 10 + (digit - '0');
    return rows;
}

std::string ProgressLine(std::string_view table, std::int64_t rowsCopied, double seconds,
                         std::size_t width) {
    const auto perSecond =
        seconds > 0
            ? static_cast<std::int64_t>(std::llround(static_cast<double>(rowsCopied) / seconds))
            : std::int64_t{0};
    const std::string tail = ": " + std::to_string(rowsCopied) + " rows copied, " +
                             std::to_string(perSecond) + " rows/s";
    std::string name = Printable(table);
    if (width > 0 && Columns(name) + Columns(tail) > width) {
        const std::size_t room = width > Columns(tail) + 3 ? width - Columns(tail) - 3 : 0;
        name = std::string(FirstColumns(name, room)) + "...";
    }
    return name + tail;
}

std::string RunSummary(std::string_view completionText, std::string_view details) {
    std::string out = Printable(completionText) + "\n";
    std::size_t start = 0;
    while (start < details.size()) {
        std::size_t end = details.find('\n', start);
        if (end == std::string_view::npos)
            end = details.size();
        out += Printable(details.substr(start, end - start));
        out += '\n';
        start = end + 1;
    }
    return out;
}

int RunExitStatus(const ConversionRun& run, bool interrupted) {
    if (interrupted)
        return kExitInterrupted;
    if (!run.started)
        return 1;
    return run.tablesFailed == 0 && run.RowsNotCopied() == 0 && !run.stoppedEarly ? 0 : 1;
}
