#include "MessageDialog.h"

namespace {
MessageDialog::Answerer& TestAnswerer() {
    static MessageDialog::Answerer answerer;
    return answerer;
}

QString& DetailsBeingAnswered() {
    static QString details;
    return details;
}
} // namespace

QMessageBox::StandardButton MessageDialog::Show(QWidget* owner, const QString& text,
                                                QMessageBox::Icon icon,
                                                QMessageBox::StandardButtons buttons,
                                                const QString& details,
                                                QMessageBox::StandardButton defaultButton) {
    if (TestAnswerer()) {
        DetailsBeingAnswered() = details;
        return TestAnswerer()(text, icon, buttons);
    }
    const std::unique_ptr<QMessageBox> box =
        Create(owner, text, icon, buttons, details, defaultButton);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

std::unique_ptr<QMessageBox> MessageDialog::Create(QWidget* owner, const QString& text,
                                                   QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons,
                                                   const QString& details,
                                                   QMessageBox::StandardButton defaultButton) {
    auto box = std::make_unique<QMessageBox>(icon, QStringLiteral("Message"), text, buttons, owner);
    if (!details.isEmpty()) {
        box->setDetailedText(details);
    }
    if (defaultButton != QMessageBox::NoButton) {
        box->setDefaultButton(defaultButton);
    }
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

const QString& MessageDialog::DetailsForTesting() {
    return DetailsBeingAnswered();
}

void MessageDialog::SetAnswererForTesting(Answerer answerer) {
    TestAnswerer() = std::move(answerer);
}
