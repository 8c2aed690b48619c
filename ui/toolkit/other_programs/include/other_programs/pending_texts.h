// SPDX-License-Identifier: GPL-3.0-or-later
// Texts on their way from other X programs to places in a document, for a paste or a drop.
//
// Each has a place: a cursor in the document, with the selection the text is to replace, which
// moves with every edit made meanwhile and stays before text typed at it (keys typed while a
// paste is on its way go after it, in the order they were pressed). When a text arrives, land()
// is called with its place and what the other program gave (OfferedText: the text, or why it was
// refused); it says whether the text was put in, and a drop's source is answered with that.
//
// At most kMaxPendingTexts are on their way at once (selection_reads.h); one more is refused at
// once (TooMany).
// abandonAll() gives up every one at once, each as if it had arrived refused with the reason given
// (Superseded unless another);
// deleting the object cancels every read without landing anything and answers each drop's
// source that nothing was taken.
#pragma once

#include "other_programs/offered_text.h"
#include "other_programs/x11_drops.h"
#include "other_programs/x11_selection.h"

#include <QObject>
#include <QTextCursor>

#include <cstdint>
#include <functional>
#include <memory>

class SelectionReads;

// A QObject as the context through whose event loop the texts arrive.
class PendingTexts final : public QObject {
public:
    static constexpr int kMaxPendingTexts = 4;

    // dropped: whether the text is a drop's.
    using Land = std::function<bool(QTextCursor &place, const OfferedText &offered, bool dropped)>;

    PendingTexts(Land land, QObject *parent = nullptr);
    ~PendingTexts() override;

    // Starts reading the selection for place (time is the drop's, for X11Selection::Drop); a
    // drop's source is answered through answer.
    void start(X11Selection selection, std::uint32_t time, QTextCursor place,
               X11DropAnswer answer = {});
    void abandonAll(TextRefusal reason = TextRefusal::Superseded);
    bool isEmpty() const;

private:
    struct Pending;
    // Lands what came for the pending text, and answers its drop's source.
    void settle(Pending &pending, const OfferedText &offered);

    Land land_;
    std::unique_ptr<SelectionReads> reads_;
};
