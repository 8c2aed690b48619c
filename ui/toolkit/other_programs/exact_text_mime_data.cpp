// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/exact_text_mime_data.h"

#include <QMimeData>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

// Recognised by its class, which no other source has.
class ExactTextMimeData final : public QMimeData {
public:
    explicit ExactTextMimeData(QString text)
        : text_(std::move(text)) {}

    const QString &exactText() const { return text_; }

    QStringList formats() const override {
        return {QStringLiteral("text/plain"), QStringLiteral("text/plain;charset=utf-8")};
    }
    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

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
};

} // namespace

QMimeData *exactTextMimeData(const QString &text) {
    return new ExactTextMimeData(text);
}

const QString *exactTextOf(const QMimeData &source) {
    const auto *own = dynamic_cast<const ExactTextMimeData *>(&source);
    return own != nullptr ? &own->exactText() : nullptr;
}
