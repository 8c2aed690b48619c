// SPDX-License-Identifier: GPL-3.0-or-later
// Drops from other X programs, taken over from the toolkit so that their text can arrive through
// the event loop.
//
// Qt answers an XDND drop (XdndFinished) as soon as the widget's drop handler returns, so a
// widget that reads the drop's text without waiting inside that handler must not let Qt answer:
// the source would be told the drop was taken, with the action it proposed, before its text has
// arrived, and a source that proposed Move would delete a text that may never land. So a drop from
// another program onto a widget that takes them (takeX11DropsOn) does not reach Qt as a drop: Qt is
// told the drag left (the widget gets its drag-leave and Qt's drag state is reset), the widget is
// handed the drop, and it answers the source itself, once, when it knows whether it took the text.
// A drop onto any other widget, and a drag within this program, reach Qt as before. A Move whose
// text was taken asks its source, before the answer, to delete the text (the DELETE target of the
// ICCCM, which XDND targets ask for): a GTK source deletes only then, a Qt source on the answer.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>

class QWidget;

// Answers a drop's source: true when the text was taken (the source is told so, with the action
// it proposed, Copy or Move), false when it was not (it is told nothing was taken).
using X11DropAnswer = std::function<void(bool taken)>;
// Whether a widget takes the drop at globalPosition, whose data the drop's source gives for
// requests that name time. If it does, it calls answer exactly once, later or at once.
using X11DropTaker =
    std::function<bool(QPoint globalPosition, std::uint32_t time, X11DropAnswer answer)>;

// Hands drops from other X programs onto widget or any widget inside it to taker, for as long as
// widget lives; starts watching the toolkit's X connection for drops the first time. Without an
// X display it does nothing.
void takeX11DropsOn(QWidget *widget, X11DropTaker taker);
