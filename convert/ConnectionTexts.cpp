#include "ConnectionTexts.h"

#include "target/TargetConnection.h"

std::string OracleConnectFailedText(const TargetError& error) {
    switch (ClassifyConnectError(TargetConnection::ErrorText(error), error.oracleErrorNumber)) {
    case ConnectErrorClass::BadServiceName:
        return "Invalid ORACLE Service Name.";
    case ConnectErrorClass::BadCredentials:
        return "There is an error to connect with ORACLE. Please check your input parameters "
               "User Name/Password.";
    case ConnectErrorClass::Unavailable:
        break;
    }
    std::string text =
        "Either ORACLE Database could not be initialized or System Shutdown is in Progress.";
    // Without a usable client library there is nothing the database could say; the operator
    // learns instead which names and folders were looked in and what to install.
    if (error.code == kNoClientCode && error.description)
        text += "\n\n" + *error.description;
    return text;
}

std::string DatabaseNotOpenedText(const std::string& database) {
    return database + " database could not be opened.";
}
