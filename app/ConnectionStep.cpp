#include "ConnectionStep.h"

#include "app/MessageDialog.h"
#include "convert/ConnectionTexts.h"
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
            {m_fields.mySqlServer, kEnterMySqlServerText},
            {m_fields.mySqlLogin, kEnterMySqlLoginText},
            {m_fields.mySqlPassword, kEnterMySqlPasswordText},
        })) {
        return false;
    }
    if (!ConnectMySql()) {
        return false;
    }
    if (FirstEmpty({
            {m_fields.oracleService, kEnterOracleServiceText},
            {m_fields.oracleUser, kEnterOracleUserText},
            {m_fields.oraclePassword, kEnterOraclePasswordText},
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
    MessageDialog::Show(&m_window, QString::fromUtf8(kMySqlConnectFailedText), QMessageBox::NoIcon);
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
    MessageDialog::Show(&m_window, QString::fromStdString(OracleConnectFailedText(error)),
                        QMessageBox::NoIcon);
    // The fields the failure points at are emptied for the operator to type again.
    switch (ClassifyConnectError(TargetConnection::ErrorText(error), error.oracleErrorNumber)) {
    case ConnectErrorClass::BadServiceName:
        m_fields.oracleService.control->clear();
        m_fields.oracleService.control->setFocus();
        break;
    case ConnectErrorClass::BadCredentials:
        m_fields.oracleUser.control->clear();
        m_fields.oraclePassword.control->clear();
        m_fields.oracleUser.control->setFocus();
        break;
    case ConnectErrorClass::Unavailable:
        break;
    }
}
