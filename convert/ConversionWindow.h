#pragma once

#include <string>

enum class MessageIcon { None, Information, Exclamation, Question };

// Everything the conversion engine does to the main window. The window carries out each call
// on its own thread while the worker waits, so every call is synchronous, but for SetTitle and
// SetProgressText: the window may show those after they return, and where several come before
// it does, only the newest; it still shows each before whatever call follows it.
class ConversionWindow {
public:
    virtual ~ConversionWindow() = default;

    // A modal message box with the caption "Message" and an OK button.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
    // The run's last message, with details the operator can open, select and copy: what each
    // checked table became. A window without room for details shows the message alone.
    virtual void ShowCompletionMessage(const std::string& text, MessageIcon icon,
                                       const std::string& details) {
        static_cast<void>(details);
        ShowMessage(text, icon);
    }
    // A modal question with the caption "Message", the question icon and Yes and No; true for
    // Yes. A window that cannot ask (no one to answer) takes the default button's answer.
    virtual bool AskYesNo(const std::string& text, bool defaultAnswer) {
        static_cast<void>(text);
        return defaultAnswer;
    }
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetProgressText(const std::string& text) = 0;

    // Timer 1, 10 milliseconds; starting it while it runs replaces it.
    virtual void StartActivityTimer() = 0;
    virtual void StopActivityTimer() = 0;

    virtual void StepTableBar() = 0;

    // The end of a run clears the check marks of the table list from the first item on.
    virtual void UncheckTable(int index) = 0;

    // After the empty-selection warning: greyed Convert image hidden, Convert shown.
    virtual void RestoreConvertButton() = 0;
    // Start of a run: bars at 0, lists and Select All disabled, table bar range 0..tablesChecked
    // with step 1, greyed Convert shown, Convert and Back hidden, Stop and progress shown.
    virtual void BeginRunControls(int tablesChecked) = 0;
    // End of a run: the reverse, the activity timer stopped, the window restored from
    // minimised, the title reset, Select All unchecked.
    virtual void EndRunControls() = 0;
};
