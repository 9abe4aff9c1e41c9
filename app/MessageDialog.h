#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

// Every message the program shows the operator: a modal box owned by the main window with the
// caption "Message". Tests install an answerer in place of the person in front of the screen.
class MessageDialog {
public:
    using Answerer = std::function<QMessageBox::StandardButton(
        const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>;

    // Details, when given, sit behind the platform's "Show Details..." button, selectable. The
    // default button, when given, is the one Enter presses.
    static QMessageBox::StandardButton
    Show(QWidget* owner, const QString& text, QMessageBox::Icon icon,
         QMessageBox::StandardButtons buttons = QMessageBox::Ok, const QString& details = {},
         QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // The box Show opens, not yet shown.
    static std::unique_ptr<QMessageBox>
    Create(QWidget* owner, const QString& text, QMessageBox::Icon icon,
           QMessageBox::StandardButtons buttons, const QString& details,
           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // While set, no box opens: the answerer sees each message and gives the button pressed.
    // An empty function restores the real boxes.
    static void SetAnswererForTesting(Answerer answerer);
    // The details of the message an answerer is being asked about.
    static const QString& DetailsForTesting();
};
