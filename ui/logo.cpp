// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/logo.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The ratios the logo is drawn at (ui/resources/logo-scales, which the build gives as
// ULBERA_LOGO_SCALES), smallest first.
constexpr qreal kDrawnScales[] = {ULBERA_LOGO_SCALES};
static_assert(kDrawnScales[0] == 1, "the logo is drawn at scale 1 first");
// The logo's size at scale 1, in pixels; at the other scales, this times the scale, rounded.
constexpr int kLogoWidth = 96;
constexpr int kLogoHeight = 65;

// The ratio the logo is drawn at for a screen of the given ratio.
qreal drawnScaleFor(qreal devicePixelRatio) {
    const qreal *drawn =
        std::find_if(std::begin(kDrawnScales), std::end(kDrawnScales),
                     [devicePixelRatio](qreal scale) { return scale >= devicePixelRatio; });
    return drawn != std::end(kDrawnScales) ? *drawn : *std::prev(drawn);
}

QString drawnFor(qreal scale) {
    if (scale == 1) {
        return QStringLiteral(":/ulbera/logo.jpg");
    }
    return QStringLiteral(":/ulbera/logo@%1x.jpg").arg(scale);
}

} // namespace

QPixmap ulberaLogo(qreal devicePixelRatio) {
    const qreal scale = drawnScaleFor(devicePixelRatio);
    QPixmap logo(drawnFor(scale));
    logo.setDevicePixelRatio(scale);
    return logo;
}

QPixmap blankLogo(qreal devicePixelRatio) {
    const qreal scale = drawnScaleFor(devicePixelRatio);
    QPixmap blank(static_cast<int>(std::lround(kLogoWidth * scale)),
                  static_cast<int>(std::lround(kLogoHeight * scale)));
    blank.fill(Qt::transparent);
    blank.setDevicePixelRatio(scale);
    return blank;
}
