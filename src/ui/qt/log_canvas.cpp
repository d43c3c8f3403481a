/*
 * Each drawing step first brings the image to the widget's size, then changes it and requests a
 * repaint; painting only copies the damaged part. scrollUp leaves stale rows at the bottom, so
 * fillStrip has to clear them before drawLine writes there, as text is drawn without a background.
 */
#include "ui/qt/log_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>

namespace quorvel::ui::qt {

LogCanvas::LogCanvas(QWidget* parent) : QWidget(parent) {
    // The image covers every pixel: nothing needs erasing before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor LogCanvas::background() const { return palette().color(QPalette::Button); }

void LogCanvas::syncImageSize() {
    if (image_.size() == size()) return;
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(background());
    if (!image_.isNull() && !resized.isNull()) {
        QPainter painter(&resized);
        // Anchored at the top left: shrinking cuts off the right and bottom, and growing again
        // brings back only background there.
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
}

const QImage& LogCanvas::image() {
    syncImageSize();
    return image_;
}

int LogCanvas::lineHeight() const { return fontMetrics().height(); }

void LogCanvas::scrollUp(int pixels) {
    syncImageSize();
    const int rows = image_.height();
    if (pixels <= 0 || pixels >= rows) return;
    const auto bytesPerLine = static_cast<std::size_t>(image_.bytesPerLine());
    uchar* bits = image_.bits();
    // memmove, as the ranges overlap: with 10 rows and 3 pixels, rows 3 to 9 land on 0 to 6, and
    // rows 7 to 9 keep their pixels.
    std::memmove(bits, bits + static_cast<std::size_t>(pixels) * bytesPerLine,
                 static_cast<std::size_t>(rows - pixels) * bytesPerLine);
    update();
}

void LogCanvas::fillStrip(int top, int height) {
    syncImageSize();
    if (height <= 0 || image_.isNull()) return;
    QPainter painter(&image_);
    painter.fillRect(0, top, image_.width(), height, background());
    update();
}

void LogCanvas::drawLine(int x, int y, const QString& text) {
    syncImageSize();
    if (image_.isNull()) return;
    QPainter painter(&image_);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // drawText expects the baseline, hence the ascent added to the top.
    painter.drawText(x, y + fontMetrics().ascent(), text);
    update();
}

void LogCanvas::paintEvent(QPaintEvent* event) {
    syncImageSize();
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

}  // namespace quorvel::ui::qt
