#pragma once

#include <QString>

#include <initializer_list>

class QLineEdit;
class QWidget;
class RunContext;
struct TargetError;

// The connection page's part of Next: reads the six fields, checks that the three of each
// server are filled, and connects MySQL, then Oracle. Whatever stops it is told in a message
// box owned by the window, and the focus goes where the operator has to correct something.
class ConnectionStep {
public:
    // A field of the page and the window's member that keeps its text as read.
    struct Field {
        QLineEdit* control;
        QString& text;
    };
    struct Fields {
        Field mySqlServer;
        Field mySqlLogin;
        Field mySqlPassword;
        Field oracleService;
        Field oracleUser;
        Field oraclePassword;
    };

    ConnectionStep(QWidget& window, RunContext& context, const Fields& fields);

    // True once both connections are open; false after the message that says why not.
    bool Connect();

private:
    struct RequiredField {
        const Field& field;
        const char* message;
    };

    void ReadFields();
    // The first empty one of the fields is named in a message and gets the focus; whether
    // there was one.
    bool FirstEmpty(std::initializer_list<RequiredField> fields);
    bool ConnectMySql();
    bool ConnectOracle();
    void ReportOracleError(const TargetError& error);

    QWidget& m_window;
    RunContext& m_context;
    const Fields m_fields;
};
