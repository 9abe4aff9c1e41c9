#pragma once

// The application: shows the main window modally and ends the program when it closes.
class CTabwrightApp {
public:
    // --help and --version print on standard output and end the program before any window
    // system is reached, so they work on a console without a display. Any other command line
    // returns here and the window opens as without options.
    static void AnswerInformationOptions(int argc, char* argv[]);

    // Name, version and desktop entry of the program, as --version and the desktop see them.
    static void SetIdentity();

    // Returns false: the program has no message loop of its own after the window ends.
    bool InitInstance();
};
