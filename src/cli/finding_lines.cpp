#include "cli/finding_lines.h"

#include <string>

namespace quorvel::cli {
namespace {

const char* severityWord(check::Severity severity) {
    switch (severity) {
        case check::Severity::Error:
            return check::texts::kError;
        case check::Severity::Warning:
            return check::texts::kWarning;
        case check::Severity::Note:
            break;
    }
    return check::texts::kNote;
}

}  // namespace

void printFindingLines(const Text& profilePath, const std::vector<check::Finding>& findings, Console& console) {
    for (const check::Finding& finding : findings) {
        const check::ProblemInfo& info = check::infoOf(finding.problem);
        Text line = profilePath;
        if (finding.line > 0) line += ":" + std::to_string(finding.line);
        line += ": ";
        line += info.code;
        line += ' ';
        line += severityWord(info.severity);
        line += ": ";
        line += info.text;
        if (!finding.subject.empty()) line += ": " + finding.subject;
        console.line(line);
    }
}

}  // namespace quorvel::cli
