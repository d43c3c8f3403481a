#pragma once
// The band of a group box that scrolls (the layer's ScrollView): a scroll
// area without a frame, its vertical bar always shown, over a region that
// holds the group's components. The wheel is reported, not handled: the
// layer decides how far it scrolls.

#include <QScrollArea>
#include <functional>

#include "ui/toolkit.h"

namespace quorvel::ui::qt {

class ScrolledBand : public QScrollArea {
public:
    explicit ScrolledBand(QWidget* group);

    // The widget the group's components stand in.
    QWidget* region() const { return widget(); }
    // Places the band in the group and sizes the region as `view` says;
    // the offset stays within the new range.
    void showView(const Toolkit::ScrollView& view);
    // `turned` receives each turn of the wheel over the band (120 a notch).
    void onWheel(std::function<void(int)> turned) { turned_ = std::move(turned); }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    std::function<void(int)> turned_;
};

}  // namespace quorvel::ui::qt
