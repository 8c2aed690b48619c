/*
 * Converts between Qt's UTF-16 strings and 32-bit code points; the way back to QString counts the
 * units first, then fills a buffer of exactly that size.
 */
#include "ui/toolkit/texto_qt.h"

namespace texto_qt {

cipher::Texto aTexto(const QString &texto) {
    return texto.toStdU32String();
}

QString aQString(std::u32string_view texto) {
    qsizetype unidades = 0;
    for (char32_t c : texto) {
        // Must agree with the writing loop below, as the buffer has no spare room: U+1F600 counts
        // 2, 0x110000 counts 1.
        unidades += c >= 0x10000 && c <= 0x10FFFF ? 2 : 1;
    }
    QString resultado(unidades, Qt::Uninitialized);
    QChar *salida = resultado.data();
    for (char32_t c : texto) {
        if (c < 0x10000) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            *salida++ = surrogate ? QChar(QChar::ReplacementCharacter) : QChar(char16_t(c));
        } else if (c <= 0x10FFFF) {
            *salida++ = QChar(QChar::highSurrogate(c));
            *salida++ = QChar(QChar::lowSurrogate(c));
        } else {
            *salida++ = QChar(QChar::ReplacementCharacter);
        }
    }
    return resultado;
}

} // namespace texto_qt
