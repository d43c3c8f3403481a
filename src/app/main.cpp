// The program entry: the program's folder becomes the current folder, the
// window is loaded (the start-up runs while it is still hidden), shown, and
// served until it is closed.
#include <QApplication>

#include "app/program.h"
#include "platform/platform.h"
#include "ui/qt/qt_toolkit.h"

int main(int, char** argv) {
    // The program reads no command line: Qt sees the program's name only.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    using namespace quorvel;
    platform::ProgramLocation location = platform::programLocation();
    platform::enterProgramDirectory();

    ui::qt::QtToolkit toolkit;
    const auto program = app::startProgram(toolkit, std::move(location), QUORVEL_CONTACT_NUMBER);
    return toolkit.run();
}
