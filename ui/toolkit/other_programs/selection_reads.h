// SPDX-License-Identifier: GPL-3.0-or-later
// The reads of other X programs' selections that one taker has on their way, at most so many at
// once.
//
// Each read (x11_selection_read.h) runs on a thread of its own and hands its outcome to its
// arrived function once, through the event loop of the context given. One more read than the most
// is not started: its arrived is handed a refusal (TooMany) at once. endAll() hands every read on
// its way the same outcome at once, its read cancelled; destroying the object cancels every read
// and hands nothing to anyone. arrived may start reads, end them or destroy the object.
#pragma once

#include "other_programs/offered_text.h"
#include "other_programs/x11_selection.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>

class QObject;
class X11SelectionRead;

class SelectionReads {
public:
    using Arrived = std::function<void(const OfferedText &offered)>;

    // At most `most` reads at once, each of at most sizeLimit bytes, handed back through the
    // context's event loop.
    SelectionReads(int most, qsizetype sizeLimit, QObject *context);
    ~SelectionReads();
    SelectionReads(const SelectionReads &) = delete;
    SelectionReads &operator=(const SelectionReads &) = delete;

    // time is the drop's, for X11Selection::Drop.
    void start(X11Selection selection, std::uint32_t time, Arrived arrived);
    void endAll(const OfferedText &outcome);
    bool isEmpty() const { return reads_.empty(); }

private:
    struct Read {
        std::uint64_t id;
        Arrived arrived;
        // Destroyed first: the read is cancelled before its arrived goes.
        std::unique_ptr<X11SelectionRead> read;
    };
    void arrived(std::uint64_t id, const OfferedText &offered);

    int most_;
    qsizetype sizeLimit_;
    QObject *context_;
    std::list<Read> reads_;
    std::uint64_t nextId_ = 0;
};
