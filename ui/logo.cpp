// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/logo.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace {

// The ratios the logo is drawn at (ui/resources/logo-scales, which the build gives as
// ULBERA_LOGO_SCALES), smallest first.
constexpr qreal kDrawnScales[] = {ULBERA_LOGO_SCALES};
static_assert(kDrawnScales[0] == 1, "the logo is drawn at scale 1 first");

QString drawnFor(qreal scale) {
    if (scale == 1) {
        return QStringLiteral(":/ulbera/logo.jpg");
    }
    return QStringLiteral(":/ulbera/logo@%1x.jpg").arg(scale);
}

} // namespace

QPixmap ulberaLogo(qreal devicePixelRatio) {
    const qreal *drawn =
        std::find_if(std::begin(kDrawnScales), std::end(kDrawnScales),
                     [devicePixelRatio](qreal scale) { return scale >= devicePixelRatio; });
    const qreal scale = drawn != std::end(kDrawnScales) ? *drawn : *std::prev(drawn);
    QPixmap logo(drawnFor(scale));
    logo.setDevicePixelRatio(scale);
    return logo;
}
