#pragma once
// A drag over a window and a drop on it, sent through the window's own
// routing of drag events to the widget under the pointer.

#include <QMimeData>
#include <QPoint>
#include <QWidget>

namespace quorvel::test {

struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags `data` over `window` to `at` (window coordinates) and drops it
// there; a drag the window refuses on entering is left, not dropped.
DropResult dragAndDrop(QWidget* window, const QMimeData& data, QPoint at);

}  // namespace quorvel::test
