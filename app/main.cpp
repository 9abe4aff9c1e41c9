#include "app/CTabwrightApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    CTabwrightApp::AnswerInformationOptions(argc, argv);
    QApplication application(argc, argv);
    CTabwrightApp app;
    app.InitInstance();
    return 0;
}
