#pragma once

#include <cstdint>

// Values of the call interface that more than one part of the simulator needs, named as in
// Oracle's documentation of the call interface.
namespace oraclesim {

// OCI_ATTR_STMT_TYPE: what the leading keyword makes of a statement.
enum StatementType : std::uint16_t {
    kStmtUnknown = 0,
    kStmtSelect = 1,
    kStmtUpdate = 2,
    kStmtDelete = 3,
    kStmtInsert = 4,
    kStmtCreate = 5,
    kStmtDrop = 6,
    kStmtAlter = 7,
    kStmtBegin = 8,
    kStmtDeclare = 9,
};

// Mode bits of OCIStmtExecute.
inline constexpr std::uint32_t kExecuteDescribeOnly = 0x10;
inline constexpr std::uint32_t kExecuteCommitOnSuccess = 0x20;

} // namespace oraclesim
