// SPDX-License-Identifier: GPL-3.0-or-later
#include "long_block_layout.h"

#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {

// Whether Qt's word-boundary wrap ends a word just before position at: the text's end, a space
// it breaks at (every space but the no-break ones), or a line-break opportunity. The finder's
// opportunities are those of Qt's own layout, less its tailoring for Hangul, which only removes
// some; an extra one here costs time, never a different line.
bool endsWordBefore(const QString &text, QTextBoundaryFinder &breaks, qsizetype at) {
    if (at >= text.size()) {
        return true;
    }
    const QChar c = text.at(at);
    if (c.isSpace() && c.decompositionTag() != QChar::NoBreak) {
        return true;
    }
    breaks.setPosition(at);
    return breaks.isAtBoundary();
}

// Fills one line as Qt's word-boundary-or-anywhere wrap does, in time proportional to the line
// rather than to the word it starts with. The layout's option is the word-boundary one.
void fillLine(QTextLayout &layout, QTextLine &line, qreal width, const QString &text,
              QTextBoundaryFinder &breaks) {
    const qsizetype start = line.textStart();
    const qsizetype shortEnd = std::min<qsizetype>(text.size(), start + LongBlockLayout::kLongWord);
    for (qsizetype at = start + 1; at <= shortEnd; ++at) {
        if (endsWordBefore(text, breaks, at)) {
            line.setLineWidth(width);
            return;
        }
    }
    // A long word: Qt would measure all of it, find it wider than the line and break it anywhere.
    const QTextOption wordWrap = layout.textOption();
    QTextOption anywhere = wordWrap;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(anywhere);
    line.setLineWidth(width);
    layout.setTextOption(wordWrap);
    // Unless the word ended within what fits, in which case it is not wider than the line.
    const qsizetype end = start + line.textLength();
    for (qsizetype at = shortEnd + 1; at <= end; ++at) {
        if (endsWordBefore(text, breaks, at)) {
            line.setLineWidth(width);
            return;
        }
    }
}

} // namespace

QRectF LongBlockLayout::blockBoundingRect(const QTextBlock &block) const {
    if (laysOut(block) && block.layout()->lineCount() == 0) {
        // Laying out is what the base class does here too, lazily, in a const function.
        const_cast<LongBlockLayout *>(this)->layOut(block);
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void LongBlockLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    if (first == last && laysOut(first)) {
        // The base class lays a block out at once, by its own route, when a change stays within
        // it; a change that reaches the next block (or past the end) only clears the layouts, and
        // blockBoundingRect lays them out when asked. The extra reach changes nothing else.
        const QTextBlock next = first.next();
        const int reach = next.isValid() ? next.position() + 1 : doc->characterCount() + 1;
        charsAdded = std::max(charsAdded, reach - from - charsRemoved);
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

bool LongBlockLayout::laysOut(const QTextBlock &block) const {
    if (!block.isValid() || block.length() <= kLongBlock) {
        return false;
    }
    const QTextOption option = document()->defaultTextOption();
    return option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere &&
           !(option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) &&
           block.layout()->preeditAreaText().isEmpty();
}

// QPlainTextDocumentLayout's own block layout (Qt 6.4), but for how each line is filled.
void LongBlockLayout::layOut(const QTextBlock &block) {
    QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    QTextLayout &layout = *block.layout();
    layout.setTextOption(doc->defaultTextOption());
    layout.setCacheEnabled(block.length() > kCachedBlock);
    // The width the view set (textWidth() is private in Qt 6.4): the frame is as wide as the
    // larger of it and the widest line, and a wrapped line is no wider than it.
    qreal width = frameBoundingRect(doc->rootFrame()).width();
    if (width <= 0) {
        width = qreal(INT_MAX);
    }
    width -= 2 * margin;
    const QString text = block.text();
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);

    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        fillLine(layout, line, width, text, breaks);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0) {
            height += qCeil(line.leading());
        }
    }
    layout.endLayout();

    const int linesBefore = doc->lineCount();
    const_cast<QTextBlock &>(block).setLineCount(block.isVisible() ? layout.lineCount() : 0);
    if (doc->lineCount() != linesBefore) {
        emit documentSizeChanged(documentSize());
    }
}
