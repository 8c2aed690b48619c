// SPDX-License-Identifier: GPL-3.0-or-later
// Without a desktop's settings the interface font is fontconfig's sans-serif, which is the first
// installed family fontconfig prefers for it, or else the font that best matches the rest of the
// request: with only the Liberation fonts, Liberation Mono. The stand-in is Liberation Sans, which
// the package depends on, or else the first proportional Latin family that is really there.
#include "application/interface_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

QString proportionalFamily() {
    QStringList families = QFontDatabase::families(QFontDatabase::Latin);
    families.prepend(QStringLiteral("Liberation Sans"));
    for (const QString &family : families) {
        if (!QFontDatabase::isFixedPitch(family) && QFontInfo(QFont(family)).family() == family &&
            !QFontInfo(QFont(family)).fixedPitch()) {
            return family;
        }
    }
    return {};
}

} // namespace

void keepInterfaceFontProportional() {
    // The application's font, and those a desktop's settings may give these controls of their own.
    for (const char *className :
         {static_cast<const char *>(nullptr), "QMenuBar", "QMenu", "QMenuItem", "QMessageBox",
          "QLabel", "QPushButton", "QTipLabel"}) {
        QFont font = QApplication::font(className);
        const QFontInfo resolved(font);
        const bool monospaceAskedFor =
            font.styleHint() == QFont::TypeWriter || font.styleHint() == QFont::Monospace ||
            font.family().compare(u"monospace", Qt::CaseInsensitive) == 0;
        if (resolved.fixedPitch() && !monospaceAskedFor && resolved.family() != font.family()) {
            if (const QString family = proportionalFamily(); !family.isEmpty()) {
                font.setFamilies({family});
                font.setStyleHint(QFont::SansSerif);
                QApplication::setFont(font, className);
            }
        }
    }
}
