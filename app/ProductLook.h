#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cmath>

// What the main window and the About box share: the product's name, their colours and fonts,
// and the dialog units both were laid out in.
namespace ProductLook {

// The caption of both windows, and the name the About box and the exit question give.
inline const QString& ProductName() {
    static const QString name = QStringLiteral("Vorlane Database Converter - MySQL to ORACLE");
    return name;
}

// Behind everything on both windows.
inline constexpr QColor kPageBackground(240, 247, 255);
// The blue of the main window's captions and the About box's links.
inline constexpr QColor kLabelText(0, 70, 213);
// The About box's other texts.
inline constexpr QColor kPlainText(0, 0, 0);

// Both layouts were made for the 8-point dialog font of Windows.
inline constexpr int kDialogFontPointSize = 8;

// Liberation Sans has Arial's metrics and keeps the texts inside their places on Linux.
inline QStringList DialogFontFamilies() {
    return {QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"),
            QStringLiteral("Liberation Sans")};
}

// The titles of the main window's four group boxes.
inline QFont GroupFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    return font;
}

// Dialog units of the 8-point dialog font: 1.5 pixels across, 1.625 down.
inline QRect DialogUnitsToPixels(int x, int y, int width, int height) {
    const auto across = [](int units) { return static_cast<int>(std::lround(units * 1.5)); };
    const auto down = [](int units) { return static_cast<int>(std::lround(units * 1.625)); };
    return {across(x), down(y), across(width), down(height)};
}

} // namespace ProductLook
