// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where the text area reaches a protected part of Qt: the format of the character
// at a document position, in one search of the document's fragments.
//
// Reading a ciphertext out asks for the format of every one of its line breaks' separators
// (exact_text.h), some 280,000 at 10,000,000 characters. Qt 6 offers that search to document
// layouts alone (QAbstractTextDocumentLayout::formatIndex, protected); the public route,
// QTextBlock::charFormatIndex of the next block, first finds the block's position, which costs
// as much again. A layout made for the document but not installed in it reads the document
// without changing it. tests/exact_text_test.cpp checks it against the public route at every
// position, so that a Qt release that changes it shows.
#pragma once

#include <QPlainTextDocumentLayout>

namespace exact_text {

class FormatIndexProbe final : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    // The index into QTextDocument::allFormats of the format of the character at position.
    int at(int position) { return formatIndex(position); }
};

} // namespace exact_text
