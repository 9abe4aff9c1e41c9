#include "WatchedSource.h"

std::optional<SourceResult> WatchedSource::ListFields(const std::string& table) {
    // The names of one database's table list differ, so a new name is a new table.
    if (!m_any || table != m_current) {
        m_any = true;
        m_current = table;
        if (onTableTakenUp)
            onTableTakenUp(table);
    }
    return SourceConnection::ListFields(table);
}
