// The one crossing between the toolkit's UTF-16 strings and the cipher's code points.
#pragma once

#include "cipher/cipher.h"

#include <QString>

namespace texto_qt {

// Each surrogate pair becomes one code point; a lone surrogate becomes U+FFFD.
cipher::Texto aTexto(const QString &texto);

// Code points above U+FFFF become surrogate pairs; a surrogate code point or a value above
// U+10FFFF, which no QString can carry, becomes U+FFFD.
QString aQString(std::u32string_view texto);

} // namespace texto_qt
