#include "ui/qt/scrolled_band.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace quorvel::ui::qt {

ScrolledBand::ScrolledBand(QWidget* group) : QScrollArea(group) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(false);
    setAcceptDrops(false);
    setWidget(new QWidget);
    // The group's face shows through, as it does behind components that
    // do not scroll.
    widget()->setAutoFillBackground(false);
    widget()->setAcceptDrops(false);
}

void ScrolledBand::showView(const Toolkit::ScrollView& view) {
    setGeometry(view.left, view.top, view.width, view.height);
    const int barWidth = verticalScrollBar()->sizeHint().width();
    widget()->resize(std::max(0, view.width - barWidth), view.regionHeight);
    verticalScrollBar()->setSingleStep(view.line);
    verticalScrollBar()->setPageStep(std::max(1, view.height));
}

void ScrolledBand::wheelEvent(QWheelEvent* event) {
    if (turned_) turned_(event->angleDelta().y());
    event->accept();
}

}  // namespace quorvel::ui::qt
