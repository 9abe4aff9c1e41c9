#include "SimSession.h"

#include "tools/oracle-sim/SimCatalog.h"
#include "tools/oracle-sim/SimValues.h"

#include <cstdlib>

namespace oraclesim {

MessageStyle environmentStyle() {
    MessageStyle style;
    if (const char* nls = std::getenv("NLS_LANG"))
        style.german = upperAscii(nls).rfind("GERMAN", 0) == 0;
    return style;
}

SimSession::SimSession(std::unique_ptr<SqliteDb> db) : m_db(std::move(db)) {}

SimSession::~SimSession() {
    // A session freed without logging off rolls back, as one whose process ends does; a
    // broken state file must not take the process down with it.
    try {
        releaseLocks();
    } catch (const std::exception&) {
    }
}

void SimSession::refresh() {
    // Only another connection changes the switches or the tables under this session, and
    // then the data version moves; after its own DDL the session drops its kept tables itself.
    const std::int64_t version = m_db->dataVersion();
    if (version == m_dataVersion)
        return;
    m_settings = readSettings(*m_db);
    m_tables.clear();
    m_dataVersion = version;
}

MessageStyle SimSession::style() const {
    MessageStyle style = environmentStyle();
    style.wording23ai = setting(m_settings, "wording", "classic") == "23ai";
    if (setting(m_settings, "language", "") == "german")
        style.german = true;
    return style;
}

ParserRules SimSession::rules() const {
    ParserRules rules;
    rules.wording23ai = setting(m_settings, "wording", "classic") == "23ai";
    const std::string limit =
        setting(m_settings, "identifier_limit", rules.wording23ai ? "128" : "30");
    rules.limits.identifierBytes =
        static_cast<std::size_t>(std::strtoul(limit.c_str(), nullptr, 10));
    if (setting(m_settings, "max_string_size", "STANDARD") == "EXTENDED") {
        rules.limits.literalBytes = 32767;
        rules.varchar2Bytes = 32767;
        rules.rawBytes = 32767;
    }
    return rules;
}

ReportedError SimSession::report(const OraError& error) const {
    return {error.number, formatOraError(error, style())};
}

void SimSession::actAs(const std::string& user) {
    m_user = user;
    m_otherSchemas = true;
}

} // namespace oraclesim
