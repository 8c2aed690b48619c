// SPDX-License-Identifier: GPL-3.0-or-later
// The program's logo, as the help view shows it.
#pragma once

#include <QPixmap>

// The logo for a screen of the given device pixel ratio: 96 x 65 pixels at 96 DPI whatever the
// ratio, drawn for that ratio, so that it stays sharp (ui/resources/make-logo draws it at each
// ratio of ui/resources/logo-scales). At a ratio it was not drawn for, the drawing for the next
// larger ratio is given, or the largest.
QPixmap ulberaLogo(qreal devicePixelRatio);

// A blank picture of the size and device pixel ratio ulberaLogo gives for the same ratio, drawn
// without reading a file. Reading the JPEG loads Qt's image format plugins: until its first frame
// is painted, the window holds this in the logo's place, hidden, so that a screen reader knows the
// logo as a picture from the start.
QPixmap blankLogo(qreal devicePixelRatio);
