// The toolkit layer's group boxes that scroll: the band inside the frame,
// the region's height and range, the wheel's steps and what showing a
// component takes. Backends only show the view and report the offset.
#include <algorithm>
#include <cstdint>

#include "ui/toolkit.h"

namespace quorvel::ui {
namespace {

// The band stands inside the group's frame: below its caption, a pixel
// in from each side and above the bottom line.
constexpr int kBandTop = 14;
constexpr int kBandSide = 1;
constexpr int kBandBottom = 3;
// What a component scrolled into view keeps between itself and the band's
// edge.
constexpr int kShowMargin = 4;

}  // namespace

void Toolkit::setScrolledBottom(Component group, int bottom) {
    if (kind(group) != ComponentKind::GroupBox || bottom <= 0) return;
    scrolledBottoms_[group] = bottom;
    showScrollView(group);
}

std::optional<Toolkit::ScrollView> Toolkit::scrollView(Component group) const {
    const auto found = scrolledBottoms_.find(group);
    if (found == scrolledBottoms_.end()) return std::nullopt;
    const Geometry g = geometry(group);
    ScrollView view{};
    view.left = kBandSide;
    view.top = kBandTop;
    view.width = std::max(0, g.width - 2 * kBandSide);
    view.height = std::max(0, g.height - kBandTop - kBandBottom);
    view.regionHeight = std::max(0, found->second - kBandTop);
    view.range = std::max(0, view.regionHeight - view.height);
    view.line = kScrollLine;
    return view;
}

void Toolkit::showScrollView(Component group) {
    if (const auto view = scrollView(group)) portSetScrollView(group, *view);
}

int Toolkit::scrollOffset(Component group) const {
    return scrolledBottoms_.count(group) != 0 ? portScrollOffset(group) : 0;
}

void Toolkit::scrollTo(Component group, int offset) {
    const auto view = scrollView(group);
    if (!view) return;
    portSetScrollOffset(group, std::clamp(offset, 0, view->range));
}

void Toolkit::scrollIntoView(Component c) {
    const Component group = parent(c);
    const auto view = scrollView(group);
    if (!view) return;
    const int offset = scrollOffset(group);
    // The component's edges in the region, and the part the band shows.
    const int top = this->top(c) - view->top;
    const int bottom = top + height(c);
    if (top - kShowMargin < offset || bottom - top + 2 * kShowMargin > view->height) {
        scrollTo(group, top - kShowMargin);
    } else if (bottom + kShowMargin > offset + view->height) {
        scrollTo(group, bottom + kShowMargin - view->height);
    }
}

void Toolkit::userWheeled(Component group, int delta) {
    if (!scrollView(group)) return;
    // Whole notches and the parts of one that finer wheels send alike.
    const std::int64_t step = std::int64_t{delta} * kWheelLines * kScrollLine / 120;
    const std::int64_t offset = std::clamp<std::int64_t>(scrollOffset(group) - step, 0, kMaxSize);
    scrollTo(group, static_cast<int>(offset));
}

void Toolkit::userMovedScrollBar(Component group, ScrollBarMove move) {
    const auto view = scrollView(group);
    if (!view) return;
    const int offset = scrollOffset(group);
    switch (move) {
        case ScrollBarMove::LineUp:
            scrollTo(group, offset - view->line);
            break;
        case ScrollBarMove::LineDown:
            scrollTo(group, offset + view->line);
            break;
        case ScrollBarMove::PageUp:
            scrollTo(group, offset - view->height);
            break;
        case ScrollBarMove::PageDown:
            scrollTo(group, offset + view->height);
            break;
        case ScrollBarMove::Top:
            scrollTo(group, 0);
            break;
        case ScrollBarMove::Bottom:
            scrollTo(group, view->range);
            break;
    }
}

}  // namespace quorvel::ui
