#include "ui/qt/drop_down.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "ui/qt/qt_text.h"

namespace quorvel::ui::qt {
namespace {

// List entries as tall as the font needs plus 2 pixels.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(option.fontMetrics.height() + 2);
        return size;
    }
};

}  // namespace

DropDown::DropDown(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void DropDown::showPopup() {
    if (!listStyled_) {
        listStyled_ = true;
        setItemDelegate(new EntryDelegate(this));
    }
    view()->setPalette(listPalette());
    QComboBox::showPopup();
}

void DropDown::wheelEvent(QWheelEvent* event) { event->ignore(); }

QPalette DropDown::listPalette() const {
    QPalette palette = QApplication::palette(this);
    if (background_) {
        palette.setColor(QPalette::Button, *background_);
        palette.setColor(QPalette::Base, *background_);
    }
    return palette;
}

void DropDown::appendEntry(const Text& entry) {
    const QSignalBlocker blocker(this);
    const int before = currentIndex();
    addItem(toQString(entry));
    // QComboBox selects the first entry put into an empty list; the form's
    // list starts with no selection.
    if (before == -1) setCurrentIndex(-1);
}

void DropDown::setBackground(std::optional<QColor> colour) {
    background_ = colour;
    setPalette(listPalette());
    update();
}

}  // namespace quorvel::ui::qt
