// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, part four: the place on the screen, kept inside the available area once the window
// manager has framed the window, and the layout rule.
#include "application/twips.h"
#include "text_area/exact_text_edit.h"
#include "ui/form1.h"

#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Designed places and sizes, in twips, relative to the client area (below the menu bar).
constexpr QSize kClientArea{10095, 6390};
constexpr QPoint kClientOnScreen{2940, 2625};
constexpr QPoint kPicture1Laid{30, 10};
// Text1 is this much narrower and shorter than the window's outer size.
constexpr QSize kText1Margin{120, 800};

// How far inside the available area the frame is kept. Where a pixel is a whole number of device
// pixels, positions and sizes in pixels are exact. Elsewhere each of them is rounded from the
// device's pixels, by up to half a pixel: the frame's far edge, the sum of its place, its size
// and its margin, may lie up to one and a half pixels further out than it reads, the area's far
// edge half a pixel further in, and the place the window is moved to is rounded once more; its
// near edge, its place less its margin, up to a pixel further out.
QMargins roundingAllowance(qreal devicePixelRatio) {
    if (devicePixelRatio == std::floor(devicePixelRatio)) {
        return {};
    }
    return {1, 1, 2, 2};
}

} // namespace

void Form1::placeOnScreen() {
    // The designed size and place are the client area's, which starts below the menu bar.
    const int menuHeight = menuBar()->sizeHint().height();
    const QSize client = twips::toPixels(kClientArea, *this);
    const QPoint clientTopLeft(twips::toPixels(kClientOnScreen.x(), logicalDpiX()),
                               twips::toPixels(kClientOnScreen.y(), logicalDpiY()));
    setGeometry(QRect(clientTopLeft - QPoint(0, menuHeight),
                      QSize(client.width(), client.height() + menuHeight)));
    // The frame is not known yet: this keeps the window's own area on the screen, and the first
    // exposure corrects for the frame.
    keepInsideAvailableArea();
}

void Form1::keepInsideAvailableArea() {
    const QRect area =
        screen()->availableGeometry() - roundingAllowance(screen()->devicePixelRatio());
    const QRect frame = windowHandle() ? windowHandle()->frameGeometry() : frameGeometry();
    const QSize fitted = frame.size().boundedTo(area.size());
    const QPoint topLeft(
        std::clamp(frame.left(), area.left(), area.left() + area.width() - fitted.width()),
        std::clamp(frame.top(), area.top(), area.top() + area.height() - fitted.height()));
    if (fitted != frame.size()) {
        resize(size() - (frame.size() - fitted));
    }
    if (topLeft != frame.topLeft()) {
        // A window's position is its frame's.
        move(topLeft);
    }
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    // A window manager frames the window between its first show and its first exposure, which
    // changes the outer size without any resize of the window itself, and so without a Resize.
    // Some make the frame known only after that exposure, when they move the window into it:
    // the window is kept inside the screen again once, when the frame's margins arrive.
    if (watched == windowHandle() && isVisible()) {
        if (event->type() == QEvent::Expose && !exposed_) {
            exposed_ = true;
            keepInsideAvailableArea();
            frameAwaited_ = windowHandle()->frameMargins().isNull();
            // The exposure paints the first frame as soon as this returns; what is posted now
            // comes after it.
            QMetaObject::invokeMethod(this, &Form1::readPictures, Qt::QueuedConnection);
        } else if (frameAwaited_ &&
                   (event->type() == QEvent::Expose || event->type() == QEvent::Move) &&
                   !windowHandle()->frameMargins().isNull()) {
            frameAwaited_ = false;
            keepInsideAvailableArea();
        }
        if (event->type() == QEvent::Expose && outerSize() != laidOutFor_) {
            layOutControls();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    layOutControls();
}

QSize Form1::outerSize() const {
    // The native window asks the platform for the frame each time; the widget's own frame
    // geometry may still hold what it learnt before the window manager framed the window.
    return windowHandle() ? windowHandle()->frameGeometry().size() : frameGeometry().size();
}

void Form1::layOutControls() {
    laidOutFor_ = outerSize();
    const QSize outer = twips::fromPixels(laidOutFor_, *this);
    const QSize text1(std::max(0, outer.width() - kText1Margin.width()),
                      std::max(0, outer.height() - kText1Margin.height()));
    Text1->resize(twips::toPixels(text1, *this));
    Picture1->move(twips::toPixels(kPicture1Laid.x(), logicalDpiX()),
                   twips::toPixels(kPicture1Laid.y(), logicalDpiY()));
}
