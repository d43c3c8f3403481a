#include "ui/window_fit.h"

#include <algorithm>

namespace quorvel::ui {

std::int64_t growthOnScreen(int windowHeight, std::int64_t growth,
                            const Toolkit::Geometry& workArea) {
    const std::int64_t room = std::int64_t{workArea.height} - windowHeight;
    return std::min(growth, std::max(room, kLeastGrowth));
}

void keepWindowOnWorkArea(Toolkit& toolkit) {
    const Component window = toolkit.form().窗口;
    const Toolkit::Geometry area = toolkit.workArea();
    const int top = toolkit.top(window);
    const int lowest = area.top + area.height - toolkit.height(window);
    if (top < area.top || top > lowest)
        toolkit.setTop(window, std::max(area.top, std::min(top, lowest)));
}

}  // namespace quorvel::ui
