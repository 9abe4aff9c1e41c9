#include "MainWindowLook.h"

#include "app/ImageButton.h"
#include "app/ProductLook.h"
#include "ui_CTabwrightDlg.h"

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPalette>

#include <algorithm>

namespace MainWindowLook {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/res/icon_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

ImageButtons AddImageButtons(QDialog& window, Ui::CTabwrightDlg& ui) {
    const auto makeButton = [&window](const char* name, QPoint topLeft, const QString& normal,
                                      const QString& pressed, const QString& focused,
                                      const QString& disabled, QSize imageSize) {
        auto* button = new ImageButton(&window);
        button->setObjectName(QString::fromLatin1(name));
        button->move(topLeft);
        button->LoadImages(normal, pressed, focused, disabled);
        button->SizeToContent(imageSize);
        button->show();
        return button;
    };
    const QSize tile(70, 61);
    ImageButtons buttons;
    buttons.logo =
        makeButton("IDC_STATIC_LOGO", {20, 7}, ":/res/logo.png", ":/res/logo_pressed.png",
                   ":/res/logo.png", ":/res/logo_pressed.png", QSize(73, 66));
    buttons.convert = makeButton("IDC_STATIC_CONVERT", {535, 455}, ":/res/convert.png",
                                 ":/res/convert_pressed.png", ":/res/convert.png",
                                 ":/res/convert_pressed.png", tile);
    buttons.help =
        makeButton("IDC_STATIC_HELP", {395, 455}, ":/res/help.png", ":/res/help_pressed.png",
                   ":/res/help.png", ":/res/help_pressed.png", tile);
    buttons.exit =
        makeButton("IDC_STATIC_EXIT", {465, 455}, ":/res/exit.png", ":/res/exit_pressed.png",
                   ":/res/exit.png", ":/res/exit_pressed.png", tile);
    buttons.next =
        makeButton("IDC_STATIC_NEXT", {535, 455}, ":/res/next.png", ":/res/next_pressed.png",
                   ":/res/next.png", ":/res/next_pressed.png", tile);
    buttons.convertDisabled =
        makeButton("IDC_STATIC_CONVERTD", {535, 455}, ":/res/convert_disabled.png",
                   ":/res/convert_disabled.png", ":/res/convert_disabled.png",
                   ":/res/convert_disabled.png", tile);
    buttons.back =
        makeButton("IDC_STATIC_BACK", {326, 455}, ":/res/back.png", ":/res/back_pressed.png",
                   ":/res/back.png", ":/res/back_pressed.png", tile);

    // Stop keeps the place and size it has in the window layout.
    ui.IDC_STOP->LoadImages(":/res/stop.png", ":/res/stop_pressed.png", ":/res/stop.png",
                            ":/res/stop.png");
    return buttons;
}

void ApplyAppearance(QDialog& window, Ui::CTabwrightDlg& ui, const QFont& groupFont) {
    window.setFixedSize(ProductLook::DialogUnitsToPixels(0, 0, 418, 324).size());

    // One palette, set once: the page colour everywhere, standard colours in fields and lists.
    QPalette page = window.palette();
    page.setColor(QPalette::Window, ProductLook::kPageBackground);
    window.setPalette(page);
    window.setAutoFillBackground(true);

    QFont dialogFont = window.font();
    dialogFont.setFamilies(ProductLook::DialogFontFamilies());
    dialogFont.setPointSize(ProductLook::kDialogFontPointSize);
    window.setFont(dialogFont);

    QPalette coloured = page;
    coloured.setColor(QPalette::WindowText, ProductLook::kLabelText);
    coloured.setColor(QPalette::Text, ProductLook::kLabelText);
    coloured.setColor(QPalette::ButtonText, ProductLook::kLabelText);
    QWidget* const colouredControls[] = {
        ui.IDC_GROUP_ORACLE,
        ui.IDC_GROUP_MYSQL,
        ui.IDC_MYSQL_LOGIN_LABEL,
        ui.IDC_MYSQL_PASSWORD_LABEL,
        ui.IDC_ORACLE_PASSWORD_LABEL,
        ui.IDC_ORACLE_USER_LABEL,
        ui.IDC_ORACLE_SERVICE_LABEL,
        ui.IDC_MYSQL_SERVER_LABEL,
        ui.IDC_GROUP_DATABASES,
        ui.IDC_GROUP_TABLES,
        ui.IDC_DATABASE_COUNT_LABEL,
        ui.IDC_DATABASE_COUNT,
        ui.IDC_TABLE_COUNT_LABEL,
        ui.IDC_TABLE_COUNT,
        ui.IDC_SELECT_ALL,
        ui.IDC_PROGRESS_1,
        ui.IDC_PROGRESS_2,
        ui.IDC_WAIT_TEXT,
        ui.IDC_CONVERTED_LABEL,
        ui.IDC_PROGRESS_TEXT,
    };
    for (QWidget* control : colouredControls) {
        control->setPalette(coloured);
        if (qobject_cast<QLabel*>(control) != nullptr) {
            // Labels paint their own page-coloured background behind the text.
            control->setAutoFillBackground(true);
        }
    }

    // A label whose text is a little wider in this platform's font than in the one the layout
    // was made for grows to the right instead of cutting its text off.
    // It stops short of the field beside it.
    const QList<QWidget*> children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull() || label->sizeHint().width() <= label->width()) {
            continue;
        }
        int right = label->x() + label->sizeHint().width();
        for (const QWidget* other : children) {
            const QRect place = other->geometry();
            if (qobject_cast<const QLineEdit*>(other) != nullptr && place.left() > label->x() &&
                place.top() < label->geometry().bottom() &&
                place.bottom() > label->geometry().top()) {
                right = std::min(right, place.left() - 2);
            }
        }
        label->resize(std::max(label->width(), right - label->x()), label->height());
    }

    QGroupBox* const groups[] = {ui.IDC_GROUP_MYSQL, ui.IDC_GROUP_ORACLE, ui.IDC_GROUP_DATABASES,
                                 ui.IDC_GROUP_TABLES};
    for (QGroupBox* group : groups) {
        group->setFont(groupFont);
        // The group boxes only frame the controls drawn over them; they must not take their
        // clicks.
        group->lower();
    }
}

void ApplyAccessibleNames(Ui::CTabwrightDlg& ui, const ImageButtons& buttons) {
    // The template names its own controls. Named here: the buttons made in code, a label named
    // after its text and the banner, which carries the product's name.
    //
    // Labels that show a value (the two counts, the progress text) have only a description in
    // the template: a label without a name is named by its text, and Qt announces the new name
    // whenever the text changes.
    const auto name = [](QWidget* widget, const QString& text) { widget->setAccessibleName(text); };
    name(ui.IDC_WAIT_TEXT, ui.IDC_WAIT_TEXT->text());
    name(ui.IDC_STATIC_BANNER, ProductLook::ProductName());
    name(buttons.logo, QStringLiteral("About"));
    name(buttons.next, QStringLiteral("Next"));
    name(buttons.convert, QStringLiteral("Convert"));
    name(buttons.convertDisabled, QStringLiteral("Convert"));
    name(buttons.help, QStringLiteral("Help"));
    name(buttons.exit, QStringLiteral("Exit"));
    name(buttons.back, QStringLiteral("Back"));
    buttons.convertDisabled->setAccessibleDescription(QStringLiteral("Conversion in progress"));
}

} // namespace MainWindowLook
