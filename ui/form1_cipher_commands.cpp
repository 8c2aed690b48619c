// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, part two: its cipher commands, Codificar and Decodificar, and the key prompt they share.
#include "allocator/allocator.h"
#include "block_list_model.h"
#include "cipher/cipher.h"
#include "cipher/recorrido.h"
#include "code_points.h"
#include "other_programs/offered_text.h"
#include "other_programs/paste_cost.h"
#include "text_area/busy_cursor.h"
#include "text_area/exact_text_edit.h"
#include "ui/form1.h"

#include <QTextDocument>

#include <optional>
#include <variant>

namespace {

const QString kKeyPromptTitle = QStringLiteral("Clave");
const QString kEncodeKeyPrompt = QStringLiteral(
    "Escriba la clave con al que desea encriptar el mensaje, tenga en cuenta que debe contener "
    "los números del 1 al 6 y sin que se repita ninguno de estos");
const QString kDecodeKeyPrompt = QStringLiteral(
    "Escriba la clave con la que se encripto este mensaje, tenga en cuenta que debe contener los "
    "números del 1 al 6 y sin que se repita ninguno de estos");
const QString kWrongLengthMessage =
    QStringLiteral("La clave no tienes los caracteres requeridos. Verifiquela");
// A six-character key that is not the digits 1 to 6 would encode into a text no key decodes,
// losing the message; it is refused like a key of the wrong length.
const QString kOutsideTheRuleMessage = QStringLiteral(
    "La clave debe contener los números del 1 al 6, sin repetir ninguno. Verifíquela");
// The transposition parts CR LF pairs and can join lines: a result may have more lines, or a
// longer one, than the area takes, although its text was taken. Its padding may lengthen a line
// by up to six characters: a text the area took encodes, and its ciphertext decodes, whatever
// the length of its last line.
constexpr qsizetype kPaddingAllowance = 6;
const QString kEncodedBeyondLimitsMessage = QStringLiteral(
    "No se ha codificado el mensaje: el texto codificado tendría demasiadas líneas para trabajar "
    "con él, o alguna línea de más de 65.536 caracteres. El mensaje queda como estaba.");
const QString kDecodedBeyondLimitsMessage = QStringLiteral(
    "No se ha decodificado el mensaje: el texto decodificado tendría demasiadas líneas para "
    "trabajar con él, o alguna línea de más de 65.536 caracteres. El mensaje queda como estaba.");

std::u16string_view utf16(const QString &text) {
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}
char16_t *utf16(QString &text) {
    return reinterpret_cast<char16_t *>(text.data());
}

// Whether the area takes a step's result, measured unit by unit as walk visits it, before it is
// written anywhere.
template <class Walk>
bool resultWithinLimits(Walk walk) {
    paste_cost::Counter counter;
    walk([&counter](char16_t unit) { counter.add(unit); });
    return paste_cost::takes(counter.measure(), kPaddingAllowance);
}

// Before a command on the area's text: the memory it allocates for a moment stays in the process
// for the next command on a text as long. The document's length counts a CR LF as one, near
// enough for the allocator's estimate.
void keepFreedMemoryForACommandOn(const ExactTextEdit &area) {
    allocator::keepFreedMemoryForACommandOn(
        static_cast<std::size_t>(area.document()->characterCount()));
}

} // namespace

std::optional<std::u32string> Form1::askKey(const QString &prompt) {
    const QString answer = dialogs_->askText(this, prompt, kKeyPromptTitle);
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    std::u32string key = code_points::fromQString(answer);
    if (!cipher::longitudValida(key)) {
        dialogs_->showCritical(this, kWrongLengthMessage);
        return std::nullopt;
    }
    if (!cipher::sigueLaRegla(key)) {
        dialogs_->showCritical(this, kOutsideTheRuleMessage);
        return std::nullopt;
    }
    return key;
}

void Form1::codificarClick() {
    const std::optional<std::u32string> key = askKey(kEncodeKeyPrompt);
    if (!key) {
        return;
    }
    std::optional<BusyCursor> busy(std::in_place);
    keepFreedMemoryForACommandOn(*Text1);
    const QString message = Text1->exactText();
    // Each UTF-16 unit a code point: the cipher works on the text as the area holds it, into the
    // text the area will hold, with no copy in code points of either; and the result is measured
    // before it is written, so that it takes memory only once the kept documents its step would
    // drop are gone. Otherwise it is made first and measured then.
    const bool inUnits = !code_points::holdsSurrogate(message);
    cipher::Texto codePoints;
    QString ciphertext;
    bool taken = false;
    if (inUnits) {
        taken = resultWithinLimits(
            [&](auto visit) { cipher::recorrerCodificado(utf16(message), *key, visit); });
    } else {
        codePoints = code_points::fromQString(message);
        ciphertext = code_points::toQString(cipher::codificar(codePoints, *key));
        taken = withinLimits(ciphertext, kPaddingAllowance);
    }
    if (!taken) {
        busy.reset();
        dialogs_->showCritical(this, kEncodedBeyondLimitsMessage);
        return;
    }
    // What the command replaces goes first, the lists and the kept documents its step would
    // drop, so that the cipher's buffers and the new lists take their memory.
    Text1->makeRoomForReplacement();
    List1Model->clear();
    List2Model->clear();
    // The lists hold the message and make their blocks from it when shown: the cipher's own
    // lists would take nine bytes a character to make and to hold.
    DerivedBlocks blocks;
    if (inUnits) {
        ciphertext = QString(qsizetype(cipher::longitudCodificada(std::size_t(message.size()))),
                             Qt::Uninitialized);
        cipher::codificarEn(utf16(message), *key, utf16(ciphertext));
        blocks = DerivedBlocks(message, std::u32string(), true);
    } else {
        blocks = DerivedBlocks(std::move(codePoints), std::u32string(), true);
    }
    List1Model->setBlocks(blocks);
    List2Model->setBlocks(blocks.rearrangedBy(*key));
    Text1->replaceExactText(ciphertext);
}

void Form1::decodificarClick() {
    const std::optional<std::u32string> key = askKey(kDecodeKeyPrompt);
    if (!key) {
        return;
    }
    std::optional<BusyCursor> busy(std::in_place);
    keepFreedMemoryForACommandOn(*Text1);
    const QString ciphertext = Text1->exactText();
    // As for Codificar: on the text as the area holds it, measured before it is written.
    const bool inUnits = ciphertext.size() >= 3 && !code_points::holdsSurrogate(ciphertext);
    QString message;
    // Each item is the rearrangement of the six characters it restored to, which the area shows:
    // the list makes its items from that text when shown rather than hold them. Zero items, or
    // the one of a two-character text, which is not six long, are held as they are.
    std::variant<DerivedBlocks, cipher::ListaBloques> items;
    bool taken = false;
    if (inUnits) {
        taken = resultWithinLimits(
            [&](auto visit) { cipher::recorrerDecodificado(utf16(ciphertext), *key, visit); });
    } else {
        if (cipher::Texto codePoints = code_points::fromQString(ciphertext);
            codePoints.size() < 3) {
            cipher::Decodificacion result = cipher::decodificarTexto(codePoints, *key);
            message = code_points::toQString(result.texto);
            items = std::move(result.bloques);
        } else {
            cipher::Texto restored = cipher::decodificar(codePoints, *key);
            message = code_points::toQString(restored);
            items = DerivedBlocks(std::move(restored), *key, false);
        }
        taken = withinLimits(message, kPaddingAllowance);
    }
    if (!taken) {
        busy.reset();
        dialogs_->showCritical(this, kDecodedBeyondLimitsMessage);
        return;
    }
    Text1->makeRoomForReplacement();
    List1Model->clear();
    if (inUnits) {
        message = QString(qsizetype(cipher::longitudDecodificada(std::size_t(ciphertext.size()))),
                          Qt::Uninitialized);
        cipher::decodificarEn(utf16(ciphertext), *key, utf16(message));
        items = DerivedBlocks(message, *key, false);
    }
    std::visit([this](auto &&list) { List1Model->setBlocks(std::move(list)); }, std::move(items));
    Text1->replaceExactText(message);
}
