#include "patching/options.h"

#include "convert/numbers.h"
#include "convert/split_text.h"
#include "patching/texts.h"
#include "profile/profile.h"

namespace quorvel::patching {
namespace {
const Text kNoText;
}

const Text& OptionFields::label() const { return fields.empty() ? kNoText : fields[0]; }

const Text& OptionFields::byteText() const { return hasByteText() ? fields[1] : kNoText; }

Text optionKey(int number) { return Text(texts::kOptionPrefix) + convert::intToText(number); }

OptionFields readOption(const Text& profilePath, const Text& section, int number) {
    // Options count from 1: a pick in an empty list asks for option 0, and
    // a key "选项0" in the profile must not answer it.
    if (number < 1) return OptionFields{};
    Text value = profile::readProfileValue(profilePath, section, optionKey(number));
    return OptionFields{convert::splitText(value, texts::kFieldSeparator)};
}

}  // namespace quorvel::patching
