// SPDX-License-Identifier: GPL-3.0-or-later
// DerivedBlocks: the blocks of a cipher list, made from one text when a row is asked for, so that
// a list of a command on millions of characters holds the text it came from and no block of its
// own.
//
// The blocks are those of partir: the text cut into blocks of six code points, as the cipher
// reads it (code_points::fromQString: a lone surrogate as U+FFFD). Padded, the text is first
// padded as rellenar pads it (the last block made up to six with spaces, or one block of six
// spaces more where the text fills its last block); otherwise the last block holds the one to
// five code points left. With a key, each block is the permutar of that block. The text is held
// as it is given: as UTF-16 with no surrogate (each unit its code point, shared with whoever else
// holds the string), or as code points.
#pragma once

#include "cipher/cipher.h"

#include <QString>

#include <cstddef>
#include <memory>

class DerivedBlocks {
public:
    DerivedBlocks() = default;
    // For a text that holds no surrogate (code_points::holdsSurrogate).
    DerivedBlocks(const QString &text, std::u32string key, bool padded);
    DerivedBlocks(cipher::Texto codePoints, std::u32string key, bool padded);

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
