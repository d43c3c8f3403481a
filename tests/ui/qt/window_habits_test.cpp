// What the Qt window adds for a user's habits: opened lists as wide as
// their entries, whole texts on hover, the context menu that copies the
// log, and the progress display over long work.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "demo_window.h"
#include "ui/qt/progress_panel.h"
#include "ui/qt/qt_text.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

TEST(QtWindowHabits, AnOpenedListIsAsWideAsItsLongestEntry) {
    DemoWindow demo;
    ui::Toolkit& toolkit = demo.toolkit;
    const ui::Component list = toolkit.copyComponent(demo.form().组合框1);
    toolkit.setVisible(list, true);
    const QString longest = QStringLiteral("全屏无边框窗口模式 (推荐给多显示器)");
    // The longest entry goes second of three, so the width has to come from comparing all entries,
    // not from the first or the last.
    for (const char* entry : {"窗口", "全屏无边框窗口模式 (推荐给多显示器)", "全屏"}) toolkit.addEntry(list, gbk(entry));
    auto* box = static_cast<QComboBox*>(demo.widget(list));

    box->showPopup();
    QAbstractItemView* view = box->view();
    // The opened list is a window of its own; its row and window widths count only once it has
    // been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const int needed = box->fontMetrics().horizontalAdvance(longest);
    EXPECT_GE(view->visualRect(view->model()->index(1, 0)).width(), needed) << "the longest entry is cut";
    EXPECT_GT(view->window()->width(), 60);
    EXPECT_EQ(box->width(), 60) << "the closed box keeps its width";
    box->hidePopup();
    EXPECT_EQ(toolkit.width(list), 60);
}

TEST(QtWindowHabits, CutTextsShowWholeOnHover) {
    DemoWindow demo;
    // 语言's 简体中文 does not fit the 60-pixel box beside its arrow.
    QComboBox* language = demo.dropDown(3);
    ASSERT_EQ(language->currentText(), QStringLiteral("简体中文"));
    EXPECT_EQ(language->toolTip(), QStringLiteral("简体中文"));
    // 帧率's 60帧 fits: no tooltip.
    EXPECT_EQ(demo.dropDown(2)->toolTip(), QString());
    // A label's name that fits has none either; a long one has its whole text.
    EXPECT_EQ(demo.label(1)->toolTip(), QString());
    // itemLabels counts from 0 and label() from 1, so both lines speak of the same label. Fourteen
    // Chinese characters cannot fit its 72 pixels.
    demo.toolkit.setCaption(demo.grid().itemLabels.at(0), gbk("画面模式与垂直同步与帧率上限"));
    EXPECT_EQ(demo.label(1)->toolTip(), QStringLiteral("画面模式与垂直同步与帧率上限"));
}

// Runs `act` on the open pop-up menu as soon as it shows.
void whenMenuShown(std::function<void(QMenu*)> act) {
    // The timer lives on the heap because it must outlast this function: the caller arms it first
    // and opens the menu afterwards.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Stopped before `act` runs, so a second tick cannot call it again while it handles
            // events. deleteLater keeps the timer alive while its own callback is still running.
            poll->stop();
            poll->deleteLater();
            act(menu);
        }
    });
    poll->start(20);
}

TEST(QtWindowHabits, TheLogPanelsMenuCopiesTheLog) {
    DemoWindow demo;
    // Emptied so that the wait below can end only on newly copied text, not on a leftover.
    QApplication::clipboard()->clear();
    QWidget* canvas = demo.widget(demo.form().画板1);
    QStringList shown;
    // Armed before the click, because `shown` is checked right after sendEvent: the menu has to
    // open, be read and close within that call.
    whenMenuShown([&](QMenu* menu) {
        for (QAction* action : menu->actions()) shown << action->text();
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("复制日志")) menu->setActiveAction(action);
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), canvas->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(canvas, &rightClick);
    EXPECT_TRUE(shown.contains(QStringLiteral("复制日志"))) << shown.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(waitFor([] { return !QApplication::clipboard()->text().isEmpty(); }));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("→ 软件主程序"))) << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("→ 已读取到修改文件,请点选相应的[选项]即可修改!\n")))
        << copied.toStdString();
}

TEST(QtWindowHabits, ProgressShowsOverTheWindowAndHoldsTheUserBack) {
    DemoWindow demo;
    ui::Toolkit& toolkit = demo.toolkit;
    int dialogs = 0;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [&dialogs] {
        // A file dialog that does open is counted and dismissed, so it fails the check on
        // `dialogs` and does not leave the test stuck in a modal loop.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    poll->start(20);
    {
        ui::ProgressScope progress(toolkit, gbk("正在计算效验值"));
        const auto started = std::chrono::steady_clock::now();
        int percent = 0;
        // The display need not appear with the first report, so reports go on until it shows, for
        // at most 5 seconds. Their values stay between 0 and 49, so the 64 reported later cannot
        // be a leftover.
        while (!toolkit.progressShown() && std::chrono::steady_clock::now() - started < 5s) {
            progress(percent = (percent + 1) % 50);
        }
        ASSERT_TRUE(toolkit.progressShown());
        progress(64);
        ui::qt::ProgressPanel* panel = demo.toolkit.progressPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->percent(), 64);
        EXPECT_EQ(panel->text(), QStringLiteral("正在计算效验值"));
        EXPECT_TRUE(demo.window()->geometry().contains(panel->geometry().translated(demo.window()->pos())));
        // The open button does nothing while the work runs.
        QTest::mouseClick(demo.widget(demo.form().按钮1), Qt::LeftButton);
        // 100 ms cover about five ticks of the 20 ms poll, enough for a dialog opened by the click
        // to be noticed.
        QTest::qWait(100);
        EXPECT_EQ(dialogs, 0);
    }
    // The end of the scope hides the panel but does not destroy it; the toolkit still hands it
    // out.
    EXPECT_FALSE(demo.toolkit.progressPanel()->isVisible());
    delete poll;
}

}  // namespace
}  // namespace quorvel::test
