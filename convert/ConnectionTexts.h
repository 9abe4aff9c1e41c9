#pragma once

#include "target/TargetError.h"

#include <string>

// What the operator is told while the two connections are made and the catalog is read, the
// same from the window and from the command line.

inline constexpr const char* kEnterMySqlServerText = "Please enter MySQL Server Name.";
inline constexpr const char* kEnterMySqlLoginText = "Please enter MySQL Login Name.";
inline constexpr const char* kEnterMySqlPasswordText = "Please enter MySQL Password.";
inline constexpr const char* kEnterOracleServiceText = "Please enter ORACLE Service Name.";
inline constexpr const char* kEnterOracleUserText = "Please enter ORACLE User Name.";
inline constexpr const char* kEnterOraclePasswordText = "Please enter ORACLE Password.";

inline constexpr const char* kMySqlConnectFailedText =
    "There is an error to connect with MySQL. Please check your input parameters or server "
    "configuration.";

// The message for an Oracle logon that failed, by what the failure means to the operator;
// without a client library, where it was looked for.
std::string OracleConnectFailedText(const TargetError& error);

// "<database> database could not be opened."
std::string DatabaseNotOpenedText(const std::string& database);

// A connection to MySQL lost since Next that could not be made again.
inline constexpr const char* kMySqlConnectionLostText =
    "The connection to the MySQL server is lost. Press Back, then Next to connect again.";
