// SPDX-License-Identifier: GPL-3.0-or-later
#include "held_bytes_count.h"

#include "text_area/document_history.h"

#include <QTextBlock>

#include <algorithm>

void HeldBytesCount::resume(qsizetype heldBytes, const QTextDocument &document) {
    bytes_ = heldBytes;
    rebase(document);
}

void HeldBytesCount::countFill(const QTextDocument &document) {
    bytes_ = DocumentHistory::estimatedBytes(document);
    rebase(document);
}

void HeldBytesCount::countRefill(const QTextDocument &document) {
    bytes_ += DocumentHistory::estimatedBytes(document);
    rebase(document);
}

void HeldBytesCount::edited(const QTextDocument &document, int from, int added) {
    const int blocks = document.blockCount();
    if (document.isUndoRedoEnabled()) {
        // What the edit's undo records and new text add to the document.
        const int last = document.characterCount() - 1;
        // A position past the end finds an invalid block, numbered -1, so both ends are clamped to
        // the document's last position.
        const int firstBlock = document.findBlock(std::clamp(from, 0, last)).blockNumber();
        const int lastBlock = document.findBlock(std::clamp(from + added, 0, last)).blockNumber();
        const int blocksAdded = std::max(0, lastBlock - firstBlock);
        // Going from 5 blocks to 4 while the new text spans one break gives 5 + 1 - 4 = 2 blocks
        // removed.
        const int blocksRemoved = std::max(0, blocks_ + blocksAdded - blocks);
        bytes_ += DocumentHistory::editedBytes(added, blocksAdded, blocksRemoved);
    }
    // Updated with undo off too, or the next recorded edit would count these blocks as its own.
    blocks_ = blocks;
}

qsizetype HeldBytesCount::historyBytes(const QTextDocument &document) const {
    // Deleting 100 characters within a block raises this by 912: bytes_ gains 512 and the estimate
    // loses 400.
    return bytes_ - DocumentHistory::estimatedBytes(document);
}
