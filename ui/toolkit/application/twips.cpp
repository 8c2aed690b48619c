// SPDX-License-Identifier: GPL-3.0-or-later
#include "application/twips.h"

#include <QPaintDevice>

#include <cmath>

namespace twips {

namespace {
// Converts between twips and device pixels, rounding to the nearest whole number. The QRect and
// QSize forms use the device's horizontal dpi for x and width, its vertical dpi for y and height.
constexpr double kTwipsPerInch = 1440.0;
}

// Halves round away from zero: 5 twips at 144 dpi are 0.5 and give 1.
int toPixels(int twips, int logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / kTwipsPerInch));
}

int fromPixels(int pixels, int logicalDpi) {
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / logicalDpi));
}

// Position and size round separately: x 10 and width 10 at 96 dpi end at pixel 2, though 20 twips
// alone give 1.
QRect toPixels(const QRect &twips, const QPaintDevice &device) {
    return {toPixels(twips.x(), device.logicalDpiX()), toPixels(twips.y(), device.logicalDpiY()),
            toPixels(twips.width(), device.logicalDpiX()),
            toPixels(twips.height(), device.logicalDpiY())};
}

QSize toPixels(const QSize &twips, const QPaintDevice &device) {
    return {toPixels(twips.width(), device.logicalDpiX()),
            toPixels(twips.height(), device.logicalDpiY())};
}

QSize fromPixels(const QSize &pixels, const QPaintDevice &device) {
    return {fromPixels(pixels.width(), device.logicalDpiX()),
            fromPixels(pixels.height(), device.logicalDpiY())};
}

} // namespace twips
