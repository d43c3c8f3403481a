// The program entry on Windows: the program's folder becomes the current
// folder (through its wide path, so a folder GBK cannot name still works),
// the window is loaded (the start-up runs while it is still hidden), shown,
// and served until it is closed. The same composition as the Linux entry,
// on the Win32 window.
#include <windows.h>

#include "app/program.h"
#include "platform/platform.h"
#include "ui/win32/win32_toolkit.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace quorvel;
    platform::enterProgramDirectory();

    ui::win32::Win32Toolkit toolkit;
    const auto program = app::startProgram(toolkit, platform::programLocation(), QUORVEL_CONTACT_NUMBER);
    return toolkit.run();
}
