#include "app/program.h"

namespace quorvel::app {

std::unique_ptr<Program> startProgram(ui::Toolkit& toolkit, platform::ProgramLocation location,
                                      Text contactNumber, std::optional<Text> startTarget) {
    if (startTarget && startTarget->empty()) startTarget.reset();
    auto program = std::make_unique<Program>(toolkit, std::move(location), std::move(contactNumber),
                                             std::move(startTarget));
    toolkit.loadForm(program->events);
    return program;
}

}  // namespace quorvel::app
