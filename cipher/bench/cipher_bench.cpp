// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding and decoding, each timed against the same data movement without the cipher's
// arithmetic, and the linear layout against the step-by-step insertion that defines it. Each
// case and its yardstick run interleaved in the same rounds (interleaved.h); the ratios and
// whether they meet their goals are printed as they are measured.
#include "allocator/allocator.h"
#include "bench_support/interleaved.h"
#include "cipher/cipher.h"
#include "cipher_test_support/reference.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace cipher {
namespace {

constexpr std::size_t kTamanos[] = {6'000, 196'601, 2'000'000, 10'000'000};
// One block short of 32,768: the largest text whose block list a 16-bit index still reaches.
constexpr std::size_t kTamanoIndice16 = 196'601;
constexpr std::size_t kTamanoGrande = 10'000'000;

const Clave kClave = U"416253";

// Prose as people type it into the window: words, spaces, punctuation, Windows line breaks,
// Spanish accents and now and then a character outside the BMP. Fixed seed, so every run and
// every machine times the same text.
Texto textoRealista(std::size_t longitud) {
    static constexpr char32_t kNoAscii[] = {U'ñ', U'á', U'é', U'í', U'ó',    U'ú',
                                            U'ü', U'¿', U'¡', U'€', 0x1F600, 0x4E2D};
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> letra(U'a', U'z');
    std::uniform_int_distribution<int> largoPalabra(1, 10);
    std::uniform_int_distribution<int> dado(0, 99);
    std::uniform_int_distribution<std::size_t> noAscii(0, std::size(kNoAscii) - 1);
    Texto t;
    t.reserve(longitud + 16);
    std::size_t palabrasEnLinea = 0;
    while (t.size() < longitud) {
        const int largo = largoPalabra(rng);
        for (int i = 0; i < largo; ++i) {
            const int d = dado(rng);
            if (d < 4) {
                t += kNoAscii[noAscii(rng)];
            } else if (i == 0 && d < 10) {
                t += static_cast<char32_t>(letra(rng) - U'a' + U'A');
            } else {
                t += static_cast<char32_t>(letra(rng));
            }
        }
        const int d = dado(rng);
        if (d < 8) {
            t += d < 5 ? U"," : U".";
        }
        if (++palabrasEnLinea >= 12 && d % 3 == 0) {
            t += U"\r\n";
            palabrasEnLinea = 0;
        } else {
            t += U' ';
        }
    }
    t.resize(longitud);
    return t;
}

const Texto &textoDe(std::size_t longitud) {
    static const Texto completo = textoRealista(kTamanoGrande);
    static std::map<std::size_t, Texto> prefijos;
    auto [it, nuevo] = prefijos.try_emplace(longitud);
    if (nuevo) {
        it->second = completo.substr(0, longitud);
    }
    return it->second;
}

constexpr std::size_t kBloque = Bloque::capacidad;

// What encoding moves, without what it computes: the text read once and every block written to
// each place the result holds it (the plain list, the rearranged list and the ciphertext, at the
// places its layout gives the block's halves), in the library's own types and allocations.
Codificacion encodingDataMovement(std::u32string_view texto) {
    const std::size_t completos = texto.size() / kBloque;
    const std::size_t n = completos + 1;
    Codificacion r;
    r.bloques.reserve(n);
    r.permutados.reserve(n);
    r.texto.resize(n * kBloque);
    char32_t *frente = r.texto.data();
    char32_t *fondo = frente + r.texto.size();
    char32_t ultimo[kBloque];
    std::fill(std::copy(texto.begin() + static_cast<std::ptrdiff_t>(completos * kBloque),
                        texto.end(), ultimo),
              ultimo + kBloque, U' ');
    for (std::size_t k = 0; k < n; ++k) {
        const char32_t *p = k < completos ? texto.data() + k * kBloque : ultimo;
        r.bloques.emplace_back(p, kBloque);
        r.permutados.emplace_back(p, kBloque);
        if (k + 1 == n) {
            std::copy(p, p + kBloque, frente);
        } else {
            fondo -= 3;
            std::copy(p, p + 3, frente);
            std::copy(p + 3, p + kBloque, fondo);
            frente += 3;
        }
    }
    return r;
}

// What decoding moves: the ciphertext read once, every item written to the list and to the
// output, which grows as the decoder's does.
Decodificacion decodingDataMovement(std::u32string_view cifrado) {
    const std::size_t longitud = cifrado.size();
    const std::size_t n = longitud < 2 ? 0 : (longitud / 2 - 1) / 3 + 1;
    const std::size_t total = n * kBloque;
    constexpr std::size_t kTramo = 4096 * kBloque;
    Decodificacion r;
    r.texto.reserve(total);
    r.bloques.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = 3 * k + 1;
        const char32_t *frente = cifrado.data() + (i - 1);
        const char32_t *fondo = cifrado.data() + (longitud - i - 2);
        Bloque &item = r.bloques.emplace_back();
        const std::size_t inicio = k * kBloque;
        if (inicio % kTramo == 0) {
            r.texto.resize(std::min(total, inicio + kTramo));
        }
        char32_t *salida = r.texto.data() + inicio;
        for (std::size_t c = 0; c < 3; ++c) {
            item[c] = salida[c] = frente[c];
            item[3 + c] = salida[3 + c] = fondo[c];
        }
        item.resize(kBloque);
    }
    return r;
}

// A run of count repetitions of f(input), whose result is kept from the optimiser.
template <class F>
interleaved::Run repeat(F f) {
    return [f](int count) {
        return interleaved::seconds([&] {
            for (int i = 0; i < count; ++i) {
                auto result = f();
                benchmark::DoNotOptimize(result.texto.data());
                benchmark::ClobberMemory();
            }
        });
    };
}

std::string size(std::size_t n) {
    std::string digits = std::to_string(n);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::vector<interleaved::Pair> pairs() {
    std::vector<interleaved::Pair> all;
    for (std::size_t n : kTamanos) {
        const Texto *texto = &textoDe(n);
        auto cifrado = std::make_shared<Texto>(codificarTexto(*texto, kClave).texto);
        all.push_back({"encode / its data movement @ " + size(n),
                       repeat([texto] { return codificarTexto(*texto, kClave); }),
                       repeat([texto] { return encodingDataMovement(*texto); }), 1.5});
        all.push_back({"decode / its data movement @ " + size(n),
                       repeat([cifrado] { return decodificarTexto(*cifrado, kClave); }),
                       repeat([cifrado] { return decodingDataMovement(*cifrado); }), 1.5});
    }
    // Throughput kept at ten million: one encoding of 10,000,000 characters against five of
    // 2,000,000, with the allocator's keep limit raised for the larger, as the window raises it
    // before such a command (when the pairs are made, before any is timed).
    allocator::keepFreedMemoryForACommandOn(kTamanoGrande);
    const Texto *grande = &textoDe(kTamanoGrande);
    const Texto *quinto = &textoDe(kTamanoGrande / 5);
    all.push_back({"encode @ " + size(kTamanoGrande) + " / 5 x @ " + size(kTamanoGrande / 5),
                   repeat([grande] { return codificarTexto(*grande, kClave); }),
                   [quinto](int count) {
                       return repeat([quinto] { return codificarTexto(*quinto, kClave); })(count *
                                                                                           5);
                   },
                   1.25});
    // The layout in one pass against the insertion into the middle that defines it, which
    // moves about 0.75 n^2 / 6 characters: encoding must stay at least a hundred times faster.
    const Texto *texto = &textoDe(kTamanoIndice16);
    auto permutados = std::make_shared<ListaBloques>(codificarTexto(*texto, kClave).permutados);
    all.push_back({"encode / step-by-step insertion @ " + size(kTamanoIndice16),
                   repeat([texto] { return codificarTexto(*texto, kClave); }),
                   [permutados](int count) {
                       return interleaved::seconds([&] {
                           for (int i = 0; i < count; ++i) {
                               Texto c = reference::intercalar(*permutados);
                               benchmark::DoNotOptimize(c.data());
                           }
                       });
                   },
                   0.01});
    return all;
}

// Minor page faults of one encoding of ten million characters after the first: memory that the
// allocator gave back to the kernel and takes again.
void printFaults() {
    const Texto &grande = textoDe(kTamanoGrande);
    // As the window does before a command on this text.
    allocator::keepFreedMemoryForACommandOn(grande.size());
    const auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    };
    benchmark::DoNotOptimize(codificarTexto(grande, kClave).texto.data());
    constexpr int kVeces = 5;
    const long before = faults();
    for (int i = 0; i < kVeces; ++i) {
        benchmark::DoNotOptimize(codificarTexto(grande, kClave).texto.data());
    }
    std::printf("minor page faults per encoding @ %s after the first: %ld (goal < 5,000)\n",
                size(kTamanoGrande).c_str(), (faults() - before) / kVeces);
}

} // namespace
} // namespace cipher

int main(int argc, char **argv) {
    // The allocator as the program runs it.
    allocator::keepFreedMemoryForTheNextCommand();
    interleaved::Options options;
    if (!interleaved::parseOptions(argc, argv, options)) {
        return 2;
    }
    // Missed goals are reported, not turned into a failing exit: the times depend on the machine.
    interleaved::run(cipher::pairs(), options);
    cipher::printFaults();
    return 0;
}
