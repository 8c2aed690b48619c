// SPDX-License-Identifier: GPL-3.0-or-later
// LongBlockLayout: QPlainTextDocumentLayout with the same lines, and long blocks laid out in time
// linear in their length.
//
// With WrapAtWordBoundaryOrAnywhere, Qt 6.4 fills each line by measuring the whole word that
// starts it, up to its next break opportunity, before breaking anywhere; on a block with no break
// opportunity every line measures the rest of the block, which freezes the window for a long line
// (docs/performance.md). For a block longer than kLongBlock this layout makes each line through
// the public QTextLine API: a line that starts with a word of at most kLongWord code units is
// filled by Qt's word wrap; a longer word is laid out breaking anywhere, and again at word
// boundaries only if that line reached past a break opportunity. Shorter blocks, other wrap modes
// and blocks with preedit text go to QPlainTextDocumentLayout.
//
// Contract: every block's lines are those of the stock layout (the tests compare them); an edit
// within a long block, or setting this layout on a document, lays nothing out until a block's
// geometry is asked for. A long block's lines leave documentSize().width() as the text width set
// it, and no wrapped line passes the text width. A block longer than kCachedBlock keeps its whole
// layout (QTextLayout::setCacheEnabled): Qt frees a block's layout after each paint, and the
// next paint or cursor blink itemizes and classifies the whole block again, which on a line of
// millions of characters took seconds a blink and left the window frozen. The memory that costs
// (about 50 bytes a character) is in the paste cost (paste_cost.h). The stock, non-virtual
// ensureBlockLayout (which Qt's widgets do not call) would still lay a long block out Qt's way.
#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

class LongBlockLayout final : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    // Blocks longer than this (in document positions) are laid out here; shorter ones cost Qt's
    // own layout little even with no break opportunity.
    static constexpr int kLongBlock = 4096;
    // A line that starts with a word of at most this many code units is filled by Qt's word wrap
    // directly: measuring such a word costs no more than a line.
    static constexpr int kLongWord = 256;
    // Blocks longer than this keep their layout between paints; redoing a shorter one's costs
    // under a millisecond a paint.
    static constexpr int kCachedBlock = 65536;

    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool laysOut(const QTextBlock &block) const;
    void layOut(const QTextBlock &block);
};
