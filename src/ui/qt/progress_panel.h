#pragma once
// The progress display: a framed panel centred over the window with the
// work's text and a bar with its percentage. It covers the window's middle
// while long work runs; the window is painted around it.

#include <QFrame>
#include <QString>

class QLabel;
class QProgressBar;

namespace quorvel::ui::qt {

class ProgressPanel : public QFrame {
public:
    // Made hidden inside `window`.
    explicit ProgressPanel(QWidget* window);

    // Centres the panel over its window, shows `text` at 0 % and raises it.
    void start(const QString& text);
    // Shows `percent` (0..100).
    void setPercent(int percent);
    int percent() const;
    QString text() const;

private:
    QLabel* label_;
    QProgressBar* bar_;
};

}  // namespace quorvel::ui::qt
