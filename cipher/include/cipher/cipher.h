// SPDX-License-Identifier: GPL-3.0-or-later
// The block-transposition cipher: keys, block rearrangement, encoding and decoding.
//
// Pure standard C++: every function reads only its arguments, keeps no state and is safe to call
// from any thread. Characters are Unicode code points (char32_t); lengths count code points and
// positions in the descriptions below count from 1. No function throws for any input (only
// std::bad_alloc when memory runs out), and none limits the length of a text.
#pragma once

#include "cipher/bloque.h"

#include <string>
#include <string_view>
#include <vector>

namespace cipher {

using Texto = std::u32string;
using Clave = std::u32string;
using ListaBloques = std::vector<Bloque>;

// True when the key has exactly six characters, whatever they are.
bool longitudValida(std::u32string_view clave);

// True when the key is the ASCII digits 1 to 6, each exactly once (a permutation of 1..6).
bool sigueLaRegla(std::u32string_view clave);

// Forward rearrangement: for j = 1..6, appends the block's character at the position named by key
// character j. Key characters past the sixth are ignored. A key character that names no position
// (anything but '1'..'9', or a missing one in a key shorter than six) contributes nothing, as does
// a digit past the end of the block; so the result may be shorter than six characters.
Bloque permutar(const Bloque &bloque, std::u32string_view clave);

// Inverse rearrangement: for j = 1..6, the result's character at the position named by key
// character j is the item's character j; restaurar(permutar(b, k), k) == b for every six-character
// block b and every key k that follows the rule. The result has the item's length. For other keys
// or items: a key character that names no position inside the item, or whose own place j lies past
// the item's end, contributes nothing; a position that no key character fills keeps the item's own
// character at that position; when two key characters name one position, the later one wins.
Bloque restaurar(const Bloque &item, std::u32string_view clave);

// Appends (floor(L / 6) + 1) * 6 - L spaces to the text of length L: always 1 to 6 of them.
Texto rellenar(std::u32string_view texto);

// Cuts a text into consecutive blocks of six characters. A padded text gives only full blocks; for
// any other length the last block holds the remaining one to five characters. Empty gives none.
ListaBloques partir(std::u32string_view relleno);

// Builds the ciphertext as if each block in turn were inserted into the middle of the text built
// so far: the first floor(len / 2) characters, then the block, then the rest. For six-character
// blocks R0..R(n-1) that is the front halves in order, the last block whole, then the back halves
// in reverse order. Blocks of other lengths (from keys with the digits 7 to 9) follow the same
// rule, the first part taking floor(len / 2) characters. Linear in the total length.
Texto intercalar(const ListaBloques &bloques);

// Takes a ciphertext apart into its items: for i = 1, 4, 7, ... while i <= L / 2, the three
// characters from position i followed by the three from position L - i - 1. Each item of a text of
// three or more characters has six characters; a text of zero or one character gives no item, and
// for a two-character text, whose groups reach past either end, the positions outside the text
// contribute nothing ("AB" gives the one item "ABAB").
ListaBloques desintercalar(std::u32string_view cifrado);

struct Codificacion {
    Texto texto;             // the ciphertext
    ListaBloques bloques;    // the padded text cut into blocks, in text order
    ListaBloques permutados; // permutar of each block, in the same order
};

// rellenar, partir, permutar of each block, intercalar.
Codificacion codificarTexto(std::u32string_view texto, std::u32string_view clave);

// The ciphertext of codificarTexto alone, the same text, with no block list made: what a command
// needs where the lists are made from the text when they are shown.
Texto codificar(std::u32string_view texto, std::u32string_view clave);

// The same for a text held as UTF-16 code units, each taken as one character (for a text with no
// surrogate, each unit is its code point, and the result is codificar's, unit for unit), written
// to salida, which has room for longitudCodificada(texto.size()) units; nothing is allocated.
// Only for a key that follows the rule: for any other one nothing is written and the result is
// false.
std::size_t longitudCodificada(std::size_t longitud);
bool codificarEn(std::u16string_view texto, std::u32string_view clave, char16_t *salida);

struct Decodificacion {
    Texto texto;          // the restored items, joined in order
    ListaBloques bloques; // the items of desintercalar, still rearranged
};

// desintercalar, then restaurar of each item, joined. For a key that follows the rule, decoding
// the encoding of T gives rellenar(T): the padding spaces stay.
Decodificacion decodificarTexto(std::u32string_view cifrado, std::u32string_view clave);

// The text of decodificarTexto alone, the same text, with no item list made.
Texto decodificar(std::u32string_view cifrado, std::u32string_view clave);

// The same for a ciphertext of three units or more held as UTF-16 code units, each taken as one
// character, as for codificarEn, written to salida, which has room for
// longitudDecodificada(cifrado.size()) units. Only for a key that follows the rule and a
// ciphertext of three units or more: otherwise nothing is written and the result is false.
std::size_t longitudDecodificada(std::size_t longitud);
bool decodificarEn(std::u16string_view cifrado, std::u32string_view clave, char16_t *salida);

} // namespace cipher
