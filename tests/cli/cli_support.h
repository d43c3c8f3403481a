#pragma once
// Running quorvel-cli's commands in the test process, its output kept in
// GBK (the console's encoding left out) so that it compares with the
// window's log.

#include <string>
#include <vector>

#include "cli/cli.h"
#include "test_support.h"

namespace quorvel::test {

struct CliRun {
    int code = -1;
    std::string out;  // GBK, one "\n" after each line
    std::string err;
    // The output's lines, without their line ends.
    std::vector<std::string> outLines() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end = out.find('\n'); end != std::string::npos;
             end = out.find('\n', start)) {
            lines.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

// Runs the command line `gbkArgs` (GBK texts, paths as the program
// carries them).
inline CliRun runCli(const std::vector<std::string>& gbkArgs) {
    std::vector<cli::Argument> args;
    for (const std::string& text : gbkArgs) args.push_back({text, true});
    cli::Console console([](const Text& gbkText) { return gbkText; });
    CliRun run;
    run.code = cli::runCommandLine(args, console);
    run.out = console.out();
    run.err = console.err();
    return run;
}

}  // namespace quorvel::test
