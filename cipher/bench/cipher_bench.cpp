// Timings of encoding and decoding against two yardsticks: a plain copy of the same text (the
// least any transform of it can cost) and the step-by-step insertion that defines the ciphertext
// layout. After the run it prints the ratios the core is expected to keep.
#include "cipher/bench/medicion.h"
#include "cipher/cipher.h"
#include "cipher/tests/support/reference.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace cipher {
namespace {

constexpr std::size_t kTamanos[] = {6, 6'000, 196'601, 10'000'000};
// One block short of 32,768: the largest text whose block list a 16-bit index still reaches.
constexpr std::size_t kTamanoIndice16 = 196'601;
constexpr std::size_t kTamanoPequeno = 6'000;
constexpr std::size_t kTamanoGrande = 10'000'000;
// The quadratic insertion moves about 0.75 * n^2 / 6 characters; at ten million that is hours.
constexpr std::size_t kMaxPasoAPaso = kTamanoIndice16;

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

void contarCaracteres(benchmark::State &state, std::size_t longitud) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(longitud));
}

void copia(benchmark::State &state, std::size_t longitud) {
    const Texto &texto = textoDe(longitud);
    for (auto _ : state) {
        Texto copiado = texto;
        benchmark::DoNotOptimize(copiado.data());
        benchmark::ClobberMemory();
    }
    contarCaracteres(state, longitud);
}

void codificar(benchmark::State &state, std::size_t longitud) {
    const Texto &texto = textoDe(longitud);
    for (auto _ : state) {
        Codificacion c = codificarTexto(texto, kClave);
        benchmark::DoNotOptimize(c.texto.data());
        benchmark::ClobberMemory();
    }
    contarCaracteres(state, longitud);
}

void decodificar(benchmark::State &state, std::size_t longitud) {
    const Texto cifrado = codificarTexto(textoDe(longitud), kClave).texto;
    for (auto _ : state) {
        Decodificacion d = decodificarTexto(cifrado, kClave);
        benchmark::DoNotOptimize(d.texto.data());
        benchmark::ClobberMemory();
    }
    contarCaracteres(state, longitud);
}

// Only the layout step, on the same rearranged blocks codificarTexto lays out; the padding and
// rearrangement it leaves out make the comparison with encoding err in the yardstick's favour.
void pasoAPaso(benchmark::State &state, std::size_t longitud) {
    const ListaBloques permutados = codificarTexto(textoDe(longitud), kClave).permutados;
    for (auto _ : state) {
        Texto c = reference::intercalar(permutados);
        benchmark::DoNotOptimize(c.data());
        benchmark::ClobberMemory();
    }
    contarCaracteres(state, longitud);
}

std::string nombre(const char *operacion, std::size_t longitud) {
    return std::string(operacion) + "/" + std::to_string(longitud);
}

struct Objetivo {
    const char *descripcion;
    double numerador;
    double denominador;
    bool comoMaximo; // true: the ratio must not exceed the limit; false: must reach it
    double limite;
};

void imprimirRatios(const medicion::RegistroDeMedianas &r) {
    const auto ns = [&r](const char *op, std::size_t n) {
        const double s = r.segundos(nombre(op, n));
        return s < 0 ? s : s * 1e9;
    };
    const auto porCaracter = [&](const char *op, std::size_t n) { return ns(op, n) / n; };
    const Objetivo objetivos[] = {
        {"encode / copy        @ 196,601 chars", ns("codificar", kTamanoIndice16),
         ns("copia", kTamanoIndice16), true, 10},
        {"decode / copy        @ 196,601 chars", ns("decodificar", kTamanoIndice16),
         ns("copia", kTamanoIndice16), true, 10},
        {"step-by-step / encode @ 196,601 chars", ns("paso_a_paso", kTamanoIndice16),
         ns("codificar", kTamanoIndice16), false, 100},
        {"encode ns/char 10M / 6,000", porCaracter("codificar", kTamanoGrande),
         porCaracter("codificar", kTamanoPequeno), true, 2},
        {"decode ns/char 10M / 6,000", porCaracter("decodificar", kTamanoGrande),
         porCaracter("decodificar", kTamanoPequeno), true, 2},
    };

    std::printf("\n%-38s %10s %10s  %s\n", "ratio", "measured", "goal", "met");
    int fallidos = 0;
    for (const Objetivo &o : objetivos) {
        if (o.numerador < 0 || o.denominador <= 0) {
            std::printf("%-38s %10s %7s %4g  not measured\n", o.descripcion, "-",
                        o.comoMaximo ? "<=" : ">=", o.limite);
            continue;
        }
        const double ratio = o.numerador / o.denominador;
        const bool cumple = o.comoMaximo ? ratio <= o.limite : ratio >= o.limite;
        fallidos += cumple ? 0 : 1;
        std::printf("%-38s %10.2f %7s %4g  %s\n", o.descripcion, ratio,
                    o.comoMaximo ? "<=" : ">=", o.limite, cumple ? "yes" : "NO");
    }

    std::printf("\n%-12s %14s %14s\n", "ns per char", "6,000", "10,000,000");
    for (const char *op : {"codificar", "decodificar", "copia"}) {
        std::printf("%-12s %14.3f %14.3f\n", op, porCaracter(op, kTamanoPequeno),
                    porCaracter(op, kTamanoGrande));
    }
    std::printf("\ngoals missed: %d\n", fallidos);
}

} // namespace
} // namespace cipher

int main(int argc, char **argv) {
    using namespace cipher;
    medicion::conservarMemoriaLiberada();
    for (std::size_t n : kTamanos) {
        benchmark::RegisterBenchmark(nombre("copia", n).c_str(), copia, n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(nombre("codificar", n).c_str(), codificar, n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(nombre("decodificar", n).c_str(), decodificar, n)
            ->Unit(benchmark::kMicrosecond);
        if (n <= kMaxPasoAPaso) {
            benchmark::RegisterBenchmark(nombre("paso_a_paso", n).c_str(), pasoAPaso, n)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    medicion::RegistroDeMedianas registro;
    benchmark::RunSpecifiedBenchmarks(&registro);
    benchmark::Shutdown();
    // Missed goals are reported, not turned into a failing exit: the times depend on the machine.
    imprimirRatios(registro);
    return 0;
}
