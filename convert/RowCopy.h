#pragma once

#include "convert/ConversionWindow.h"

#include <string>

// Copies every row of the table in hand into its new Oracle table, one INSERT and one COMMIT
// a row, so that a stopped or interrupted run keeps what it copied. An Oracle failure it does
// not handle itself leaves it as a TargetError.
void CopyTableRows(ConversionWindow& window, const std::string& targetName);
