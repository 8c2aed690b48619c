// SPDX-License-Identifier: GPL-3.0-or-later
// What the deferred extension icons (deferred_extension_icons.h) rely on of Qt, which its
// documentation does not say: a menu bar builds its extension button with the icon it asks of
// the application's style, and reads no image of its own, so that a window with a menu bar shows
// and paints with no image format plugin loaded until that icon is asked for. A process of its
// own, in which nothing has read an image before.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Whether one of Qt's image format plugins is mapped into the process.
bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(MenuBarAtStart, ReadsNoImageUntilItsExtensionIconIsAskedFor) {
    ASSERT_FALSE(imagePluginLoaded()) << "an image plugin was loaded before any window was made";
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Archivo"));
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    EXPECT_FALSE(imagePluginLoaded()) << "building and painting a menu bar read an image";

    const auto *extension = window.menuBar()->findChild<QToolButton *>();
    ASSERT_NE(extension, nullptr);
    EXPECT_FALSE(extension->icon().pixmap(QSize(16, 16)).isNull());
    // Otherwise the first check above shows nothing.
    EXPECT_TRUE(imagePluginLoaded()) << "reading the extension icon loaded no image plugin";
}

} // namespace
