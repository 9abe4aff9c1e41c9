#pragma once

#include "convert/ConversionRun.h"
#include "convert/ConversionWindow.h"
#include "convert/RunContext.h"

// The run over the whole table list: for each checked table the column list, the key clause,
// the table's creation and its rows. It reaches the window only through ConversionWindow and
// the servers only through the context's connections. The stop signal is read before each
// table, the interrupt before each row; both are cleared at the end of the run (its starter
// clears them before it starts, so that a signal given while it starts is not lost).
ConversionRun RunConversion(SourceConnection& source, TargetConnection& target,
                            ConversionWindow& window, const RunRequest& request,
                            RunSignals& runSignals);
