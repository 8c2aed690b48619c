// SPDX-License-Identifier: GPL-3.0-or-later
#include "derived_blocks.h"

#include "code_points.h"

#include <algorithm>
#include <utility>

// Keeps a text in one of two forms and cuts blocks from it on request: size() needs only the
// length, and at() reads the code points where that pointer is set, otherwise the UTF-16 units.
DerivedBlocks::DerivedBlocks(const QString &text, std::u32string key, bool padded)
    : utf16_(text)
    , length_(static_cast<std::size_t>(text.size()))
    , key_(std::move(key))
    , padded_(padded) {
    Q_ASSERT(!code_points::holdsSurrogate(text));
}

// length_ reads codePoints_, so codePoints_ must stay declared before it in the class.
DerivedBlocks::DerivedBlocks(cipher::Texto codePoints, std::u32string key, bool padded)
    : codePoints_(std::make_shared<const cipher::Texto>(std::move(codePoints)))
    , length_(codePoints_->size())
    , key_(std::move(key))
    , padded_(padded) {}

// The new key replaces any held key; the two are not combined.
DerivedBlocks DerivedBlocks::rearrangedBy(std::u32string key) const {
    DerivedBlocks rearranged = *this;
    rearranged.key_ = std::move(key);
    return rearranged;
}

// Twelve characters give 12 / 6 + 1 = 3 padded rows, the last all spaces, but (12 + 5) / 6 = 2
// unpadded.
std::size_t DerivedBlocks::size() const {
    const std::size_t b = cipher::Bloque::capacidad;
    return padded_ ? length_ / b + 1 : (length_ + b - 1) / b;
}

// That extra row starts at length_, so it takes no characters; the comparison also keeps the
// unsigned subtraction from wrapping.
cipher::Bloque DerivedBlocks::at(std::size_t k) const {
    constexpr std::size_t b = cipher::Bloque::capacidad;
    char32_t chars[b];
    const std::size_t from = k * b;
    const std::size_t taken = from < length_ ? std::min(b, length_ - from) : 0;
    for (std::size_t i = 0; i < taken; ++i) {
        chars[i] = codePoints_ ? (*codePoints_)[from + i]
                               : utf16_.at(static_cast<qsizetype>(from + i)).unicode();
    }
    std::size_t count = taken;
    if (padded_) {
        std::fill(chars + taken, chars + b, U' ');
        count = b;
    }
    const cipher::Bloque block(chars, count);
    return key_.empty() ? block : cipher::permutar(block, key_);
}
