#pragma once

#include "convert/ConversionWindow.h"

// The run over the whole table list: for each checked table the column list, the key clause,
// the table's creation and its rows. It runs on the conversion worker and reaches the window
// only through ConversionWindow.
void RunConversion(ConversionWindow& window);

// The worker thread's entry point.
int ConversionThreadProc(ConversionWindow* window);

// Starts the worker of a Convert on ConversionThreadProc. Refuses (false) while the worker
// of an earlier run is still running; a finished one is joined first.
bool StartConversionWorker(ConversionWindow& window);
