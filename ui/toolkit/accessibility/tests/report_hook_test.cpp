// SPDX-License-Identifier: GPL-3.0-or-later
// What the accessibility layer relies on of Qt's hooks that its documentation leaves out
// (report_hook.h), checked against the Qt the tests run on, so that a release that changes it
// fails here. Qt hands reports on only while assistive technology listens, which it never does on
// the offscreen platform: report_hook_test.sh runs this in a real X server with an accessibility
// bus that says a screen reader runs. The application is made as the program makes it, with the
// layer installed.
#include "report_hook.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <QWidget>

#include <gtest/gtest.h>
#include <vector>

namespace {

class Observer final : public QAccessible::ActivationObserver {
public:
    // Installed before the application is made, as the platform's bridge starts with it.
    Observer() { QAccessible::installActivationObserver(this); }
    ~Observer() override { QAccessible::removeActivationObserver(this); }
    Observer(const Observer &) = delete;
    Observer &operator=(const Observer &) = delete;

    void accessibilityActiveChanged(bool active) override { told.push_back(active); }
    std::vector<bool> told;
};
Observer observer;

// Whether assistive technology listens within a few seconds: the platform's bridge learns it from
// the bus through the event loop.
bool listening() {
    const QDeadlineTimer deadline(10000);
    while (!QAccessible::isActive() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return QAccessible::isActive();
}

// An activation observer is told when the platform's bridge starts listening, which is what the
// layer's text rule keeps its copy of the texts by: once by Qt 6.4.2 (Debian 12), twice by Qt
// 6.8.2 (Debian 13), and never that nothing listens. Told again, the rule takes its copy afresh,
// of the same texts.
TEST(ActivationObserver, IsToldWhenAssistiveTechnologyStartsListening) {
    ASSERT_TRUE(listening()) << "no assistive technology listens: is the accessibility bus up?";
    const std::size_t times = QLibraryInfo::version() >= QVersionNumber(6, 8) ? 2 : 1;
    EXPECT_EQ(observer.told, std::vector<bool>(times, true));
}

std::vector<QAccessible::Event> recorded;

void record(QAccessibleEvent *event) {
    recorded.push_back(event->type());
}

// Installs record on top of the handler installed, the layer's, for the test's length.
class Recording : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(listening()) << "no assistive technology listens: is the accessibility bus up?";
        recorded.clear();
        below_ = QAccessible::installUpdateHandler(&record);
    }
    void TearDown() override {
        EXPECT_EQ(QAccessible::installUpdateHandler(below_), &record)
            << "installing did not hand back the handler installed last";
    }

    QAccessible::UpdateHandler below_ = nullptr;
    QWidget widget_;
};

// Installing hands back the handler installed before, the layer's, so that putting it back
// restores the layer.
TEST_F(Recording, InstallingHandsBackTheHandlerInstalledBefore) {
    EXPECT_NE(below_, nullptr) << "the layer installed no handler, or installing hands back none";
}

// Every report goes to the handler installed, so that the layer's rules see each one.
TEST_F(Recording, EveryReportGoesToTheInstalledHandler) {
    QAccessibleEvent focus(&widget_, QAccessible::Focus);
    QAccessibleEvent shown(&widget_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&focus);
    QAccessible::updateAccessibility(&shown);
    EXPECT_EQ(recorded,
              (std::vector<QAccessible::Event>{QAccessible::Focus, QAccessible::ObjectShow}));
}

// The hook's delivery to the platform goes to no handler, not back to the one installed (which
// would loop), and leaves it installed.
TEST_F(Recording, DeliveryToThePlatformGoesToNoHandlerAndLeavesItInstalled) {
    QAccessibleEvent focus(&widget_, QAccessible::Focus);
    ReportHook::deliver(&focus);
    EXPECT_TRUE(recorded.empty()) << "Qt handed a report to a handler while none was installed";
}

} // namespace
