// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary code points and keys through every cipher operation and traps on the first
// broken invariant, so that libFuzzer keeps the input that broke it.
#include "cipher/cipher.h"
#include "cipher_test_support/code_points.h"
#include "cipher_test_support/reference.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace cipher {
namespace {

// The step-by-step layout is quadratic; beyond this many blocks it would dominate every run
// without reaching code the smaller lists do not already reach.
constexpr std::size_t kMaxStepByStepBlocks = 256;

// The input being checked, shown with a broken invariant.
Texto currentText;
Clave currentKey;

void require(bool holds, const char *invariant) {
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n  text: %s\n  key: %s\n", invariant,
                     test_support::describeCodePoints(currentText).c_str(),
                     test_support::describeCodePoints(currentKey).c_str());
        std::fflush(stderr);
        __builtin_trap();
    }
}

// Reads code points from the fuzzer's bytes. Most bytes stand for themselves, which keeps digits,
// spaces, NUL and Latin-1 one mutation away; a byte from 0xF8 up is followed by four raw bytes
// taken as a whole char32_t, so surrogates and values past U+10FFFF reach the core too.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size)
        : data_(data)
        , end_(data + size) {}

    bool more() const { return data_ != end_; }

    std::uint8_t byte() { return more() ? *data_++ : 0; }

    bool character(char32_t &c) {
        if (!more()) {
            return false;
        }
        const std::uint8_t b = *data_++;
        if (b < 0xF8) {
            c = b;
            return true;
        }
        if (end_ - data_ < 4) {
            data_ = end_;
            return false;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(*data_++) << (8 * i);
        }
        c = static_cast<char32_t>(v);
        return true;
    }

    Texto text(std::size_t limit) {
        Texto t;
        char32_t c = 0;
        while (t.size() < limit && character(c)) {
            t.push_back(c);
        }
        return t;
    }

private:
    const std::uint8_t *data_;
    const std::uint8_t *end_;
};

// A key of each kind the program can be handed: one that follows the rule, six arbitrary
// characters (what the length check alone lets through), or any length at all.
Clave readKey(Reader &reader) {
    const std::uint8_t kind = reader.byte() % 3;
    if (kind == 0) {
        Clave k = U"123456";
        const unsigned high = reader.byte();
        unsigned index = (high << 8 | reader.byte()) % 720;
        for (std::size_t i = 0; i < k.size(); ++i) {
            const std::size_t rest = k.size() - i;
            std::swap(k[i], k[i + index % rest]);
            index /= static_cast<unsigned>(rest);
        }
        return k;
    }
    return reader.text(kind == 1 ? 6 : reader.byte() % 13);
}

// Written out again rather than taken from the library, so that a fault there shows here.
std::size_t namedPosition(char32_t c) {
    return (c >= U'1' && c <= U'9') ? static_cast<std::size_t>(c - U'0') : 0;
}

void checkKey(const Clave &k) {
    require(longitudValida(k) == (k.size() == 6), "longitudValida looks at the length only");
    const bool isPermutation = k.size() == 6 && std::is_permutation(k.begin(), k.end(), U"123456");
    require(sigueLaRegla(k) == isPermutation,
            "sigueLaRegla accepts exactly the permutations of 1..6");
}

void checkPermutar(const Bloque &b, const Clave &k) {
    const Bloque p = permutar(b, k);
    require(p.size() <= Bloque::capacidad, "permutar gives at most six characters");
    std::size_t named = 0;
    for (std::size_t j = 0; j < std::min(k.size(), Bloque::capacidad); ++j) {
        const std::size_t pos = namedPosition(k[j]);
        if (pos >= 1 && pos <= b.size()) {
            require(named < p.size() && p[named] == b[pos - 1],
                    "permutar takes the character the key names");
            ++named;
        }
    }
    require(p.size() == named, "permutar gives one character per named position");
}

void checkRestaurar(const Bloque &item, const Clave &k) {
    const Bloque r = restaurar(item, k);
    require(r.size() == item.size(), "restaurar keeps the item's length");
    bool filled[Bloque::capacidad] = {};
    const std::size_t used = std::min({k.size(), Bloque::capacidad, item.size()});
    for (std::size_t j = 0; j < used; ++j) {
        const std::size_t pos = namedPosition(k[j]);
        if (pos >= 1 && pos <= item.size()) {
            filled[pos - 1] = true;
        }
    }
    for (std::size_t p = 0; p < item.size(); ++p) {
        require(filled[p] || r[p] == item[p],
                "restaurar keeps the item's own character where no key place writes");
    }
}

void checkRellenar(const Texto &t) {
    const Texto padded = rellenar(t);
    const std::size_t added = padded.size() - t.size();
    require(padded.size() > t.size() && added <= 6 && padded.size() % 6 == 0,
            "rellenar adds one to six spaces up to a multiple of six");
    require(padded.compare(0, t.size(), t) == 0, "rellenar keeps the text");
    require(padded.find_first_not_of(U' ', t.size()) == Texto::npos, "rellenar adds spaces");
}

void checkPartir(const Texto &t) {
    const ListaBloques blocks = partir(t);
    require(blocks.size() == (t.size() + 5) / 6, "partir gives one block per six characters");
    Texto joined;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        require(blocks[i].size() == 6 || (i + 1 == blocks.size() && !blocks[i].empty()),
                "partir gives blocks of six but the last");
        joined.append(blocks[i].view());
    }
    require(joined == t, "partir keeps the text in order");
}

void checkIntercalar(const ListaBloques &blocks) {
    const Texto ciphertext = intercalar(blocks);
    if (blocks.size() <= kMaxStepByStepBlocks) {
        require(ciphertext == reference::intercalar(blocks),
                "intercalar matches step-by-step insertion");
    } else {
        std::size_t total = 0;
        for (const Bloque &b : blocks) {
            total += b.size();
        }
        require(ciphertext.size() == total, "intercalar keeps every character");
    }
}

// Blocks of every length from 0 to 6 in one list, cut where the text itself says, to reach the
// uneven splits that only keys with the digits 7 to 9 produce otherwise.
ListaBloques unevenBlocks(const Texto &t) {
    ListaBloques blocks;
    std::size_t i = 0;
    while (i < t.size()) {
        const std::size_t length = std::min<std::size_t>(t[i] % 7, t.size() - i);
        blocks.emplace_back(std::u32string_view(t).substr(i, length));
        i += std::max<std::size_t>(length, 1);
    }
    return blocks;
}

void checkDesintercalar(const Texto &ciphertext) {
    const ListaBloques items = desintercalar(ciphertext);
    const std::size_t l = ciphertext.size();
    const std::size_t expected = l < 2 ? 0 : (l / 2 - 1) / 3 + 1;
    require(items.size() == expected, "desintercalar gives one item per i = 1, 4, 7... <= L / 2");
    if (l == 2) {
        require(items[0].view() == ciphertext + ciphertext,
                "a two-character ciphertext gives one item of both twice");
        return;
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        require(items[k].size() == 6, "with three or more characters every item has six");
        require(items[k].view().substr(0, 3) == std::u32string_view(ciphertext).substr(3 * k, 3) &&
                    items[k].view().substr(3) ==
                        std::u32string_view(ciphertext).substr(l - 3 * k - 3, 3),
                "desintercalar takes three from the front and three from the back");
    }
}

void checkEncoding(const Texto &t, const Clave &k) {
    const Codificacion enc = codificarTexto(t, k);
    require(enc.bloques == partir(rellenar(t)), "codificarTexto cuts the padded text");
    require(enc.permutados.size() == enc.bloques.size(), "one rearranged block per block");
    for (std::size_t i = 0; i < enc.bloques.size(); ++i) {
        require(enc.permutados[i] == permutar(enc.bloques[i], k),
                "the rearranged blocks are permutar's");
    }
    require(enc.texto == intercalar(enc.permutados),
            "the ciphertext is intercalar of the rearranged blocks");

    const Decodificacion dec = decodificarTexto(enc.texto, k);
    if (sigueLaRegla(k)) {
        require(dec.texto == rellenar(t), "decoding the encoding gives the padded text");
        require(dec.bloques == enc.permutados, "the ciphertext's items are the rearranged blocks");
        for (const Bloque &b : enc.bloques) {
            require(restaurar(permutar(b, k), k) == b, "restaurar undoes permutar");
        }
    }
}

void checkDecoding(const Texto &ciphertext, const Clave &k) {
    const Decodificacion dec = decodificarTexto(ciphertext, k);
    require(dec.bloques == desintercalar(ciphertext), "the items are desintercalar's");
    Texto joined;
    for (const Bloque &item : dec.bloques) {
        joined.append(restaurar(item, k).view());
    }
    require(dec.texto == joined, "the text is restaurar of each item, in order");
}

} // namespace
} // namespace cipher

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace cipher;
    Reader reader(data, size);
    const Clave key = readKey(reader);
    const Texto text = reader.text(size);
    currentText = text;
    currentKey = key;

    checkKey(key);
    checkRellenar(text);
    checkPartir(text);
    for (const Bloque &b : partir(text)) {
        checkPermutar(b, key);
        checkRestaurar(b, key);
    }
    checkIntercalar(partir(text));
    checkIntercalar(unevenBlocks(text));
    checkDesintercalar(text);
    checkEncoding(text, key);
    checkIntercalar(codificarTexto(text, key).permutados);
    checkDecoding(text, key);
    checkDecoding(codificarTexto(text, key).texto, key);
    return 0;
}
