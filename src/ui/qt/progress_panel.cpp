/*
 * A child frame of the window and not a dialog, so showing it starts no event loop: the caller
 * goes on working and feeds the bar through setPercent.
 */
#include "ui/qt/progress_panel.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvel::ui::qt {
namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 64;

}  // namespace

ProgressPanel::ProgressPanel(QWidget* window)
    : QFrame(window), label_(new QLabel(this)), bar_(new QProgressBar(this)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    hide();
}

void ProgressPanel::start(const QString& text) {
    label_->setText(text);
    bar_->setValue(0);
    QWidget* window = parentWidget();
    const int width = std::min(kWidth, window->width());
    // The width gives way to a narrow window, the height does not: 800 by 600 puts the panel at
    // (270, 268), and a window 200 wide gives x 0 and width 200.
    setGeometry((window->width() - width) / 2, (window->height() - kHeight) / 2, width, kHeight);
    show();
    raise();
}

void ProgressPanel::setPercent(int percent) { bar_->setValue(percent); }

int ProgressPanel::percent() const { return bar_->value(); }

QString ProgressPanel::text() const { return label_->text(); }

}  // namespace quorvel::ui::qt
