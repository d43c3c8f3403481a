#pragma once
// A label as the form's 标签 draws it: one line, centred both ways, the
// DrawText prefix rule ("&x" underlines x, "&&" shows "&"), optional text
// and background colours.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace quorvel::ui::qt {

class ItemLabel : public QWidget {
public:
    explicit ItemLabel(QWidget* parent) : QWidget(parent) {}

    // Sets the caption (with "&" prefixes) and repaints.
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }

    // Sets the text colour; nothing means the palette's text colour.
    void setTextColour(std::optional<QColor> colour);
    // Sets the background; nothing shows the container's face colour.
    void setBackground(std::optional<QColor> colour);
    std::optional<QColor> textColour() const { return text_; }
    std::optional<QColor> background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    std::optional<QColor> text_;
    std::optional<QColor> background_;
};

}  // namespace quorvel::ui::qt
