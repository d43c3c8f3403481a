#pragma once
// The canvas 画板 with its backing image: every drawing step goes into an
// image of the whole area, and the widget paints itself from that image, so
// lines drawn while the window is hidden, covered or minimised are there
// when it shows again.

#include <QImage>
#include <QString>
#include <QWidget>

namespace quorvel::ui::qt {

class LogCanvas : public QWidget {
public:
    explicit LogCanvas(QWidget* parent);

    // Returns the height of one line of text in the canvas's font.
    int lineHeight() const;
    // Moves the whole image up by `pixels`; the strip it uncovers keeps its
    // old pixels until filled. Nothing happens for 0 or fewer pixels.
    void scrollUp(int pixels);
    // Fills the rows from `top` for `height` pixels with the background.
    void fillStrip(int top, int height);
    // Draws one line transparently in black with its top-left at (x, y).
    void drawLine(int x, int y, const QString& text);

    // The backing image, sized to the widget.
    const QImage& image();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background() const;
    // Keeps the image the widget's size: new area is background, old
    // pixels stay where they were.
    void syncImageSize();

    QImage image_;
};

}  // namespace quorvel::ui::qt
