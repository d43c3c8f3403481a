// The message loop runs until the window is closed, and then returns 0.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "demo_window.h"

namespace quorvel::test {
namespace {

TEST(QtMessageLoop, ClosingTheWindowEndsTheLoopWithZero) {
    DemoWindow demo;
    bool gaveUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        gaveUp = true;
        QCoreApplication::quit();
    });
    guard.start(20000);
    QTimer::singleShot(50, demo.window(), [&] { demo.window()->close(); });

    EXPECT_EQ(demo.toolkit.run(), 0);
    EXPECT_FALSE(gaveUp) << "the loop did not end when the window closed";
}

}  // namespace
}  // namespace quorvel::test
