// SPDX-License-Identifier: GPL-3.0-or-later
// DerivedBlocks: the blocks of a cipher list, made from one text when a row is asked for, so that
// a list of a command on millions of characters holds the text it came from and no block of its
// own.
//
// The blocks are those of partir: the text cut into blocks of six code points, as the cipher
// reads it (code_points::fromQString: a lone surrogate as U+FFFD). Padded, the text is first
// padded as rellenar pads it (the last block made up to six with spaces, or one block of six
// spaces more where the text fills its last block); otherwise the last block holds the one to
// five code points left. With a key, each block is the permutar of that block. A text with no
// surrogate is held as it is, shared with whoever else holds it; any other one as code points.
#pragma once

#include "cipher/cipher.h"

#include <QString>

#include <cstddef>
#include <memory>

class DerivedBlocks {
public:
    DerivedBlocks() = default;
    DerivedBlocks(const QString &text, std::u32string key, bool padded);
    // The same for a text already in code points, of which text is the UTF-16 form
    // (code_points::toQString): the one of the two that costs less is kept.
    DerivedBlocks(const QString &text, cipher::Texto codePoints, std::u32string key, bool padded);

    // The same text's blocks, each rearranged by key; the text is shared, not copied.
    DerivedBlocks rearrangedBy(std::u32string key) const;

    std::size_t size() const;
    // The block at row k, below size().
    cipher::Bloque at(std::size_t k) const;

private:
    QString utf16_;
    std::shared_ptr<const cipher::Texto> codePoints_;
    std::size_t length_ = 0;
    std::u32string key_;
    bool padded_ = false;
};
