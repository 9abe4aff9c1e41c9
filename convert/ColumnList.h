#pragma once

#include "convert/ConversionWindow.h"

#include <string>

// The body of a table's CREATE TABLE: one entry per column, its Oracle name in double quotes
// and its Oracle type, in the table's column order. A table whose columns MySQL will not list
// is reported and marked rejected in the run state; its list is empty.
std::string BuildColumnList(ConversionWindow& window, const std::string& tableName);
