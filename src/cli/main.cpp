// quorvel-cli's entry on POSIX: the arguments come as the system's UTF-8
// bytes and are taken as GBK; the output goes out as UTF-8.
#include <cstdio>
#include <vector>

#include "cli/cli.h"
#include "platform/console_text.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    using namespace quorvel;
    std::vector<cli::Argument> args;
    for (int i = 1; i < argc; ++i) {
        bool lossless = true;
        Text gbk = platform::utf8ToGbk(argv[i], &lossless);
        args.push_back({std::move(gbk), lossless});
    }
    cli::Console console(platform::consoleText);
    if (platform::standardErrorIsTerminal()) console.setProgressShower(cli::terminalProgressLine(platform::consoleText));
    const int code = cli::runCommandLine(args, console);
    std::fwrite(console.out().data(), 1, console.out().size(), stdout);
    std::fwrite(console.err().data(), 1, console.err().size(), stderr);
    return code;
}
