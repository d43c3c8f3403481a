// The command table: each command's name, help and runner.

#include "cli/cli.h"

#include <string_view>

#include "cli/cli_texts.h"

namespace quorvel::cli {
namespace {

struct Command {
    std::string_view name;
    const char* help;  // GBK
    int (*run)(const Arguments&, Console&);
};

constexpr Command kCommands[] = {
    {"check", texts::kCheckHelp, runCheck},
    {"probe", texts::kProbeHelp, runProbe},
    {"apply", texts::kApplyHelp, runApply},
    {"undo", texts::kUndoHelp, runUndo},
    {"restore", texts::kRestoreHelp, runRestore},
};

}  // namespace

int runCommandLine(const std::vector<Argument>& args, Console& console) {
    const Arguments parsed = parseArguments(args);
    if (parsed.command.empty()) {
        if (parsed.help) {
            console.line(texts::kUsage);
            return kExitOk;
        }
        console.errorLine(texts::kUsage);
        return kExitBadInput;
    }
    for (const Command& command : kCommands) {
        if (parsed.command != command.name) continue;
        if (parsed.help) {
            console.line(command.help);
            return kExitOk;
        }
        if (!parsed.unknown.empty()) {
            console.errorLine(texts::kUnknownArgument + parsed.unknown.front());
            console.errorLine(command.help);
            return kExitBadInput;
        }
        return command.run(parsed, console);
    }
    console.errorLine(texts::kUnknownCommand + parsed.command);
    console.errorLine(texts::kUsage);
    return kExitBadInput;
}

}  // namespace quorvel::cli
