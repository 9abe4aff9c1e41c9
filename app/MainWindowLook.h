#pragma once

class ImageButton;
class QDialog;
class QFont;
class QIcon;

namespace Ui {
class CTabwrightDlg;
}

// How the main window looks: the image buttons made in code, the colours and fonts of its
// controls and the names assistive technology gives them.
namespace MainWindowLook {

// The program's icon in the sizes the desktop asks for.
QIcon ProgramIcon();

// The image buttons made in code, each named after its control id.
struct ImageButtons {
    ImageButton* logo = nullptr;
    ImageButton* convert = nullptr;
    ImageButton* help = nullptr;
    ImageButton* exit = nullptr;
    ImageButton* next = nullptr;
    ImageButton* convertDisabled = nullptr;
    ImageButton* back = nullptr;
};

// Makes the image buttons over the window, placed and shown, and gives Stop, which the
// template places, its images.
ImageButtons AddImageButtons(QDialog& window, Ui::CTabwrightDlg& ui);

// The window's size, page colour and dialog font, the blue captions, labels grown to fit their
// text, and groupFont on the four group boxes.
void ApplyAppearance(QDialog& window, Ui::CTabwrightDlg& ui, const QFont& groupFont);

// The names assistive technology gives the controls the template leaves unnamed.
void ApplyAccessibleNames(Ui::CTabwrightDlg& ui, const ImageButtons& buttons);

} // namespace MainWindowLook
