#include "drag_and_drop.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWindow>

namespace quorvel::test {

DropResult dragAndDrop(QWidget* window, const QMimeData& data, QPoint at) {
    QWindow* handle = window->windowHandle();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    DropResult result;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    result.enterAccepted = enter.isAccepted();
    if (!result.enterAccepted) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(handle, &leave);
        return result;
    }
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    result.dropAccepted = drop.isAccepted();
    result.action = drop.dropAction();
    return result;
}

}  // namespace quorvel::test
