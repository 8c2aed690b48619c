// SPDX-License-Identifier: GPL-3.0-or-later
// The one crossing between the toolkit's UTF-16 strings and the cipher's code points.
#pragma once

#include "cipher/cipher.h"

#include <QString>

namespace code_points {

// Each surrogate pair becomes one code point; a lone surrogate becomes U+FFFD.
cipher::Texto fromQString(const QString &text);

// Whether text holds a surrogate code unit, paired or lone: where it holds none, each unit is
// the code point fromQString gives for it.
bool holdsSurrogate(const QString &text);

// Code points above U+FFFF become surrogate pairs; a surrogate code point or a value above
// U+10FFFF, which no QString can carry, becomes U+FFFD.
QString toQString(std::u32string_view text);

} // namespace code_points
