// SPDX-License-Identifier: GPL-3.0-or-later
// The window is designed in twips, 1440 to the inch; the screen works in pixels at its logical
// DPI (at 96 DPI, 15 twips make a pixel). Every conversion between the two goes through here.
#pragma once

#include <QRect>
#include <QSize>

class QPaintDevice;

namespace twips {

// Rounded to the nearest unit; dpi must be positive.
int toPixels(int twips, int logicalDpi);
int fromPixels(int pixels, int logicalDpi);

// Horizontal values use the device's horizontal logical DPI, vertical ones its vertical DPI.
QRect toPixels(const QRect &twips, const QPaintDevice &device);
QSize toPixels(const QSize &twips, const QPaintDevice &device);
QSize fromPixels(const QSize &pixels, const QPaintDevice &device);

} // namespace twips
