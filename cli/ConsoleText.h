#pragma once

#include "convert/ConnectionTexts.h"
#include "convert/ConversionWindow.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ConversionRun;
struct TargetError;

// Texts as the command line prints them. Names and messages come from the servers, so
// nothing printed may steer the terminal: control characters (C0, DEL and C1) are written as
// visible escapes (\x1B, \u009B) instead.
std::string Printable(std::string_view text);

// The word a message box's icon becomes: the window shows Oracle's and the connection's
// errors without an icon.
const char* MessageKind(MessageIcon icon);

// One message box as lines: "<kind>: <first line>", further lines indented by two blanks.
// The blank lines and line ends of Oracle's error texts are left out.
std::string MessageLines(std::string_view kind, std::string_view text);

// The row count of the engine's caption "Converting Table: [<name>] <n> rows converted...";
// nothing for any other title.
std::optional<std::int64_t> RowsInCaption(std::string_view caption);

// "<table>: <n> rows copied, <r> rows/s". The table's name is cut at a character boundary,
// ending in "...", where the line would be longer than width columns (0: no limit).
std::string ProgressLine(std::string_view table, std::int64_t rowsCopied, double seconds,
                         std::size_t width = 0);

// The end of a run on standard output: the completion text, then the details, one line per
// table.
std::string RunSummary(std::string_view completionText, std::string_view details);

// 0 when every table and row arrived; 1 when the run completed with errors or never started
// (there was no table to convert); 130 after an interrupt.
int RunExitStatus(const ConversionRun& run, bool interrupted);

inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;
