#include "ui/toolkit/texto_qt.h"

namespace texto_qt {

cipher::Texto aTexto(const QString &texto) {
    return texto.toStdU32String();
}

QString aQString(std::u32string_view texto) {
    QString resultado;
    resultado.reserve(static_cast<qsizetype>(texto.size()));
    for (char32_t c : texto) {
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        if (c > 0x10FFFF || surrogate) {
            resultado += QChar::ReplacementCharacter;
        } else if (QChar::requiresSurrogates(c)) {
            resultado += QChar(QChar::highSurrogate(c));
            resultado += QChar(QChar::lowSurrogate(c));
        } else {
            resultado += QChar(static_cast<char16_t>(c));
        }
    }
    return resultado;
}

} // namespace texto_qt
