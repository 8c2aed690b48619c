// SPDX-License-Identifier: GPL-3.0-or-later
#include "other_programs/offered_text.h"

#include "exact_utf8.h"
#include "other_programs/exact_text_mime_data.h"
#include "other_programs/paste_cost.h"
#include "other_programs/text_bounds.h"

#include <QMimeData>

#include <utility>

namespace {

const QString kPlainUtf8 = QStringLiteral("text/plain;charset=utf-8");

} // namespace

bool withinLimits(QStringView text, qsizetype lineAllowance) {
    return paste_cost::takes(paste_cost::measure(text), lineAllowance);
}

OfferedText withinCost(QString text) {
    if (!withinLimits(text)) {
        return {QString(), TextRefusal::TooManyLines};
    }
    return {std::move(text), std::nullopt};
}

OfferedText takeOfferedText(const QMimeData &source) {
    if (const QString *own = exactTextOf(source)) {
        return withinCost(*own);
    }
    // The toolkit has read the whole text by now, however large (on Wayland it reads a data
    // offer to its end with no limit): what is larger than the limit is not kept. The UTF-8 form
    // is asked for whatever formats() lists: Qt 6.8's Wayland data for an offer of
    // text/plain;charset=utf-8 lists only text/plain among its text forms, and still gives the
    // offer's bytes under the name offered. A source that has no such data gives none.
    const QByteArray bytes = source.data(kPlainUtf8);
    if (bytes.size() > kTextSizeLimit) {
        return {QString(), TextRefusal::TooLarge};
    }
    if (!bytes.isEmpty()) {
        return withinCost(decodeUtf8Exactly(bytes));
    }
    QString text = source.text();
    if (text.size() > kTextSizeLimit) {
        return {QString(), TextRefusal::TooLarge};
    }
    return withinCost(std::move(text));
}

bool offersText(const QMimeData &source) {
    return source.hasText() || source.hasFormat(kPlainUtf8);
}
