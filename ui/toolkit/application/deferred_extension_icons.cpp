// SPDX-License-Identifier: GPL-3.0-or-later
#include "deferred_extension_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QPointer>
#include <QProxyStyle>
#include <QVersionNumber>

#include <functional>
#include <utility>

namespace {

// Whether QIcon hands QIconEngine::scaledPixmap the size in device-independent pixels, as it does
// from Qt 6.8, for every ratio. Before, it asked pixmap() at a ratio up to 1 and scaledPixmap only
// above it, with the size multiplied by the ratio. The Qt that runs the program is the one asking.
bool scaledPixmapTakesLogicalSize() {
    static const bool logical = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return logical;
}

// An icon that is made by a function the first time anything is asked of it, and then answers as
// that icon does. pixmap() is asked in device pixels, with no ratio of its own: the made icon is
// asked at the ratio 1. A scaled pixmap is the made icon's at the ratio asked for, for the size in
// device-independent pixels, which Qt 6.8 gives and which before it is the size in device pixels
// divided by the ratio (exactly so at every ratio from 1 up).
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : make_(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (scaledPixmapTakesLogicalSize()) {
            return icon().pixmap(size, scale, mode, state);
        }
        if (!(scale > 1.0)) {
            return pixmap(size, mode, state);
        }
        return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon &icon() {
        if (make_) {
            icon_ = make_();
            make_ = nullptr;
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
};

class DeferredExtensionIconsStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton &&
            which != SP_ToolBarVerticalExtensionButton) {
            return QProxyStyle::standardIcon(which, option, widget);
        }
        // Neither the option nor the widget is kept: the bars give neither. The style the icon
        // comes from goes away with this one.
        QPointer<QStyle> base = baseStyle();
        return QIcon(new DeferredIconEngine(
            [base, which] { return base ? base->standardIcon(which) : QIcon(); }));
    }
};

} // namespace

void deferExtensionButtonIcons() {
    // With no style of its own, a proxy takes the application's as the application would.
    QApplication::setStyle(new DeferredExtensionIconsStyle);
}
