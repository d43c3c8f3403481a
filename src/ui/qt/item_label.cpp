#include "ui/qt/item_label.h"

#include <QPainter>

namespace quorvel::ui::qt {

void ItemLabel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void ItemLabel::setTextColour(std::optional<QColor> colour) {
    text_ = colour;
    update();
}

void ItemLabel::setBackground(std::optional<QColor> colour) {
    background_ = colour;
    update();
}

void ItemLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Without a colour of its own the label shows its container's face, as
    // the face-coloured label does on a face-coloured group box.
    if (background_) painter.fillRect(rect(), *background_);
    painter.setPen(text_.value_or(palette().color(QPalette::WindowText)));
    painter.setFont(font());
    // A caption wider than the label is cut at both edges by the widget's
    // own clip, as the centred DrawText would be.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption_);
}

}  // namespace quorvel::ui::qt
