// SPDX-License-Identifier: GPL-3.0-or-later
// The text area's document layout: QPlainTextDocumentLayout, with its long blocks laid out in
// time that grows linearly with their length.
//
// With QTextOption::WrapAtWordBoundaryOrAnywhere, Qt 6.4 fills each line (QTextLine's
// layout_helper) by first measuring the whole word that starts the line, up to its next break
// opportunity, and only when that word turns out wider than the line does it lay the line out
// again breaking anywhere. On a line with no break opportunity (hex digits, one letter repeated)
// every line of the block measures the rest of the block: a paste of 1,000,000 letters froze the
// window for 24 s, against 0.26 s for a line of words of that length (docs/performance.md).
//
// This layout gives the same lines. For a block longer than kLongBlock it makes each line itself
// through the public QTextLine API: where the line starts with a word of at most kLongWord code
// units, Qt's own word-boundary wrap fills it; where the word is longer, the line is laid out
// breaking anywhere first, which costs only the line, and laid out again at word boundaries only
// if that line reached past a break opportunity (the word then fits, and Qt's word wrap gives the
// line it would have given). So a long word costs its lines, not its remaining length on each.
// Shorter blocks, other wrap modes, and a block with an input method's preedit text in it are
// laid out by QPlainTextDocumentLayout itself.
//
// Contract, beyond QPlainTextDocumentLayout's: the lines of every block are those that stock
// QPlainTextDocumentLayout makes (the tests compare the two on texts of many kinds), and an edit
// within one long block, or setting this layout on a document, lays nothing out until a block's
// geometry is asked for (the view then lays out only the blocks it paints). A long block's lines
// leave the layout's widest-line record (documentSize().width()) as the text width had set it;
// a wrapped line never passes the text width. QPlainTextDocumentLayout::ensureBlockLayout, which
// is not virtual and which Qt's widgets do not call, would still lay a long block out by the
// stock route.
#pragma once

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

class LongBlockLayout final : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    // Blocks longer than this (in document positions) are laid out here. Below it Qt's cost for a
    // block with no break opportunity stays under a millisecond.
    static constexpr int kLongBlock = 4096;
    // A line that starts with a word of at most this many code units is filled by Qt's word wrap
    // directly: measuring such a word costs no more than a line.
    static constexpr int kLongWord = 256;

    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    bool laysOut(const QTextBlock &block) const;
    void layOut(const QTextBlock &block);
};
