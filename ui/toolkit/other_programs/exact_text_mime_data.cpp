// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/exact_text_mime_data.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");

// Recognised by its class, which no other source has.
class ExactTextMimeData final : public QMimeData {
public:
    explicit ExactTextMimeData(QString text)
        : text_(std::move(text))
        , utf8Form_(QGuiApplication::platformName() != QLatin1String("xcb")) {}

    const QString &exactText() const { return text_; }

    QStringList formats() const override {
        return utf8Form_ ? QStringList{kPlain, kPlainUtf8} : QStringList{kPlain};
    }
    bool hasFormat(const QString &mimeType) const override {
        return mimeType == kPlain || (utf8Form_ && mimeType == kPlainUtf8);
    }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override {
        if (!hasFormat(mimeType)) {
            return QVariant();
        }
        if (type.id() == QMetaType::QString) {
            return text_;
        }
        return text_.toUtf8();
    }

private:
    QString text_;
    // Whether it has a text/plain;charset=utf-8 form: not under X11. Qt's X11 layer offers
    // text/plain as UTF8_STRING, STRING, TEXT and text/plain, serves each from the text/plain
    // data, and serves any other target that hasFormat accepts, listed or not. A GTK program asks
    // for text/plain;charset=utf-8 before UTF8_STRING, whether it is listed or not, and turns every
    // CR LF and lone CR of that form into LF; refused it, it reads UTF8_STRING, exactly, as Qt
    // programs and xclip do (gtk_exchange_test fails if Qt starts serving the form).
    bool utf8Form_;
};

} // namespace

QMimeData *exactTextMimeData(const QString &text) {
    return new ExactTextMimeData(text);
}

const QString *exactTextOf(const QMimeData &source) {
    const auto *own = dynamic_cast<const ExactTextMimeData *>(&source);
    return own != nullptr ? &own->exactText() : nullptr;
}
