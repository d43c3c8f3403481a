#include "app/program.h"

namespace quorvel::app {

std::unique_ptr<Program> startProgram(ui::Toolkit& toolkit, platform::ProgramLocation location,
                                      Text contactNumber) {
    auto program = std::make_unique<Program>(toolkit, std::move(location), std::move(contactNumber));
    toolkit.loadForm(program->events);
    return program;
}

}  // namespace quorvel::app
