#include "ConnectionStep.h"

#include "app/MessageDialog.h"
#include "convert/RunContext.h"
#include "source/SourceConnection.h"
#include "target/TargetConnection.h"

#include <QLineEdit>

ConnectionStep::ConnectionStep(QWidget& window, RunContext& context, const Fields& fields)
    : m_window(window), m_context(context), m_fields(fields) {}

bool ConnectionStep::Connect() {
    // Qt needs no per-thread set-up of a component model before the Oracle layer is used.
    ReadFields();
    if (FirstEmpty({
            {m_fields.mySqlServer, "Please enter MySQL Server Name."},
            {m_fields.mySqlLogin, "Please enter MySQL Login Name."},
            {m_fields.mySqlPassword, "Please enter MySQL Password."},
        })) {
        return false;
    }
    if (!ConnectMySql()) {
        return false;
    }
    if (FirstEmpty({
            {m_fields.oracleService, "Please enter ORACLE Service Name."},
            {m_fields.oracleUser, "Please enter ORACLE User Name."},
            {m_fields.oraclePassword, "Please enter ORACLE Password."},
        })) {
        return false;
    }
    return ConnectOracle();
}

void ConnectionStep::ReadFields() {
    for (const Field* field :
         {&m_fields.oracleService, &m_fields.oracleUser, &m_fields.oraclePassword,
          &m_fields.mySqlServer, &m_fields.mySqlLogin, &m_fields.mySqlPassword}) {
        field->text = field->control->text();
    }
}

bool ConnectionStep::FirstEmpty(std::initializer_list<RequiredField> fields) {
    for (const RequiredField& required : fields) {
        if (required.field.text.isEmpty()) {
            MessageDialog::Show(&m_window, QString::fromLatin1(required.message),
                                QMessageBox::Information);
            required.field.control->setFocus();
            return true;
        }
    }
    return false;
}

bool ConnectionStep::ConnectMySql() {
    if (m_context.Source().Connect(m_fields.mySqlServer.text.toStdString(),
                                   m_fields.mySqlLogin.text.toStdString(),
                                   m_fields.mySqlPassword.text.toStdString())) {
        return true;
    }
    MessageDialog::Show(&m_window,
                        QStringLiteral("There is an error to connect with MySQL. Please check "
                                       "your input parameters or server configuration."),
                        QMessageBox::NoIcon);
    m_fields.mySqlLogin.control->clear();
    m_fields.mySqlPassword.control->clear();
    m_fields.mySqlLogin.control->setFocus();
    return false;
}

bool ConnectionStep::ConnectOracle() {
    try {
        m_context.Target().Open(m_fields.oracleService.text.toStdString(),
                                m_fields.oracleUser.text.toStdString(),
                                m_fields.oraclePassword.text.toStdString());
    } catch (const TargetError& error) {
        ReportOracleError(error);
        return false;
    }
    return true;
}

void ConnectionStep::ReportOracleError(const TargetError& error) {
    switch (ClassifyConnectError(TargetConnection::ErrorText(error), error.oracleErrorNumber)) {
    case ConnectErrorClass::BadServiceName:
        MessageDialog::Show(&m_window, QStringLiteral("Invalid ORACLE Service Name."),
                            QMessageBox::NoIcon);
        m_fields.oracleService.control->clear();
        m_fields.oracleService.control->setFocus();
        break;
    case ConnectErrorClass::BadCredentials:
        MessageDialog::Show(&m_window,
                            QStringLiteral("There is an error to connect with ORACLE. Please "
                                           "check your input parameters User Name/Password."),
                            QMessageBox::NoIcon);
        m_fields.oracleUser.control->clear();
        m_fields.oraclePassword.control->clear();
        m_fields.oracleUser.control->setFocus();
        break;
    case ConnectErrorClass::Unavailable: {
        QString message = QStringLiteral("Either ORACLE Database could not be initialized "
                                         "or System Shutdown is in Progress.");
        // Without a usable client library there is nothing the database could say; the
        // operator learns instead which names and folders were looked in and what to install.
        if (error.code == kNoClientCode && error.description) {
            message += QStringLiteral("\n\n") + QString::fromStdString(*error.description);
        }
        MessageDialog::Show(&m_window, message, QMessageBox::NoIcon);
        break;
    }
    }
}
