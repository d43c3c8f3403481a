#include "ui/qt/main_window.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/qt/qt_text.h"

namespace quorvel::ui::qt {

std::vector<Text> droppedFiles(const QMimeData* data) {
    std::vector<Text> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths.push_back(toGbk(url.toLocalFile()));
    }
    return paths;
}

MainWindow::MainWindow() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The system's face colour behind everything.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
}

void MainWindow::acceptFileDrops(std::function<void(const std::vector<Text>&)> dropped) {
    dropped_ = std::move(dropped);
    // Children that take drops of their own would swallow files dropped on
    // them; without acceptDrops a drop on a child reaches this window.
    for (QWidget* child : findChildren<QWidget*>()) child->setAcceptDrops(false);
    setAcceptDrops(true);
}

// The source is told the files were copied, never moved, so it deletes
// nothing.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_ || droppedFiles(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!dropped_ || droppedFiles(event->mimeData()).empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<Text> paths = droppedFiles(event->mimeData());
    if (!dropped_ || paths.empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    dropped_(paths);
}

}  // namespace quorvel::ui::qt
