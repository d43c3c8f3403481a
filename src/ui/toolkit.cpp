#include "ui/toolkit.h"

#include <algorithm>
#include <cstddef>

namespace quorvel::ui {
namespace {

unsigned char foldAscii(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// True when `entry` begins with `prefix`, ASCII letters compared without
// case. Double-byte characters are compared whole and exactly, so a second
// byte that happens to be a letter is never folded.
bool beginsWithIgnoringCase(const Text& entry, const Text& prefix) {
    if (prefix.size() > entry.size()) return false;
    std::size_t i = 0;
    while (i < prefix.size()) {
        const auto a = static_cast<unsigned char>(entry[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (isGbkLeadByte(a) && i + 1 < entry.size()) {
            if (a != b) return false;
            if (i + 1 < prefix.size() && entry[i + 1] != prefix[i + 1]) return false;
            i += 2;
            continue;
        }
        if (foldAscii(a) != foldAscii(b)) return false;
        ++i;
    }
    return true;
}

// Splits at single-byte "|" only; a "|" that is the second byte of a
// double-byte character stays inside its field.
std::vector<Text> splitAtBars(const Text& text) {
    std::vector<Text> fields(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isGbkLeadByte(byte) && i + 1 < text.size()) {
            fields.back() += text.substr(i, 2);
            ++i;
        } else if (byte == '|') {
            fields.emplace_back();
        } else {
            fields.back() += text[i];
        }
    }
    return fields;
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int clampPlace(int value) { return std::clamp(value, Toolkit::kMinPlace, Toolkit::kMaxPlace); }
int clampSize(int value) { return std::clamp(value, 0, Toolkit::kMaxSize); }

}  // namespace

std::vector<FilterPair> parseDialogFilter(const Text& filter) {
    Text text = filter;
    while (!text.empty() && isWhiteSpace(text.back())) text.pop_back();
    if (text.empty()) return {};
    std::vector<Text> fields = splitAtBars(text);
    // Ends in "||" exactly when the last two fields are empty.
    const bool terminated = fields.size() >= 3 && fields[fields.size() - 1].empty() &&
                            fields[fields.size() - 2].empty();
    if (!terminated) {
        fields.emplace_back();
        fields.emplace_back();
    }
    // The system reads the list as NUL-separated pairs up to the first empty
    // description, so pairs after an empty description never show.
    std::vector<FilterPair> pairs;
    for (std::size_t i = 0; i < fields.size() && !fields[i].empty(); i += 2) {
        pairs.push_back({fields[i], i + 1 < fields.size() ? fields[i + 1] : Text()});
    }
    return pairs;
}

void Toolkit::loadForm(EventSink& sink) {
    sink_ = &sink;
    const auto [screenWidth, screenHeight] = portScreenSize();
    for (ComponentDesign design : formDesign()) {
        if (design.kind == ComponentKind::Window) {
            design.left = clampPlace((screenWidth - design.width) / 2);
            design.top = clampPlace((screenHeight - design.height) / 2);
        }
        portCreate(design);
    }
    sink_->onCreated();
    portShowWindow();
}

void Toolkit::setLeft(Component c, int value) {
    Geometry g = portGeometry(c);
    g.left = clampPlace(value);
    portSetGeometry(c, g);
}

void Toolkit::setTop(Component c, int value) {
    Geometry g = portGeometry(c);
    g.top = clampPlace(value);
    portSetGeometry(c, g);
}

void Toolkit::setWidth(Component c, int value) {
    Geometry g = portGeometry(c);
    g.width = clampSize(value);
    portSetGeometry(c, g);
}

void Toolkit::setHeight(Component c, int value) {
    Geometry g = portGeometry(c);
    g.height = clampSize(value);
    portSetGeometry(c, g);
}

Text Toolkit::tag(Component c) const {
    const auto found = tags_.find(c);
    return found == tags_.end() ? Text() : found->second;
}

Component Toolkit::copyComponent(Component templateComponent) {
    const Component copy = nextCopy_++;
    portCopy(templateComponent, copy);
    return copy;
}

bool Toolkit::inList(Component dropDown, int index) const {
    return index >= 0 && index < portEntryCount(dropDown);
}

Text Toolkit::entryText(Component dropDown, int index) const {
    return inList(dropDown, index) ? portEntryText(dropDown, index) : Text();
}

void Toolkit::setSelection(Component dropDown, int index) {
    portSetSelection(dropDown, inList(dropDown, index) ? index : -1);
}

int Toolkit::selectByText(Component dropDown, const Text& prefix) {
    const int count = portEntryCount(dropDown);
    for (int i = 0; i < count; ++i) {
        if (beginsWithIgnoringCase(portEntryText(dropDown, i), prefix)) {
            portSetSelection(dropDown, i);
            return i;
        }
    }
    return -1;
}

void Toolkit::setText(Component editBox, const Text& text) {
    portSetText(editBox, text.substr(0, text.find_first_of("\r\n")));
}

bool Toolkit::registerDropTarget() {
    if (dropRegistered_ || !portRegisterDropTarget()) return false;
    dropRegistered_ = true;
    return true;
}

int Toolkit::showOpenDialog() {
    Text chosen;
    if (!portOpenFileDialog(parseDialogFilter(dialogFilter_), dialogFileName_, chosen)) return 0;
    dialogFileName_ = chosen;
    return 1;
}

void Toolkit::raiseButtonClicked() {
    if (sink_ != nullptr) sink_->onButtonClicked();
}

void Toolkit::raiseFilesDropped(const std::vector<Text>& paths) {
    if (sink_ == nullptr || !dropRegistered_ || paths.empty()) return;
    if (paths.size() == 1) {
        sink_->onFilesDropped(paths.front());
        return;
    }
    Text joined;
    for (const Text& path : paths) joined += path + "\r\n";
    sink_->onFilesDropped(joined);
}

void Toolkit::raiseEntryChosen(Component dropDown) {
    if (sink_ != nullptr) sink_->onEntryChosen(dropDown);
}

}  // namespace quorvel::ui
