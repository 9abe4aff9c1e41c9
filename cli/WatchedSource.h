#pragma once

#include "source/SourceConnection.h"

#include <functional>
#include <string>

// The MySQL connection of a command-line run, which tells when the run takes up a table: the
// engine lists a table's fields first, before anything else is done for it, and lists them
// again for every row of the same table. Everything else is the plain connection.
class WatchedSource : public SourceConnection {
public:
    // Called on the run's thread with the MySQL name of each table the run takes up.
    std::function<void(const std::string& table)> onTableTakenUp;

    std::optional<SourceResult> ListFields(const std::string& table) override;

private:
    std::string m_current;
    bool m_any = false;
};
