// SPDX-License-Identifier: GPL-3.0-or-later
// How the program asks glibc's allocator to treat the large buffers of a command.
//
// A command on a few million characters allocates some tens of megabytes for a moment: the
// result, and the document that shows it, while the one it replaces is freed. By default glibc maps
// each buffer above its threshold fresh from the kernel and returns it when freed, so every command
// pays the page faults for all its memory anew (docs/performance.md has what that costs). Raising
// both thresholds lets freed memory stay in the process for the next command, up to the keep limit;
// the price is that much more resident memory after a large command. main() and the benchmarks
// call keepFreedMemoryForTheNextCommand, and each command, before it starts, tells
// keepFreedMemoryForACommandOn its length, so that what is measured is what runs.
//
// A text pasted from another program is read and decoded on a thread of its own. glibc would give
// that thread an arena of its own, which keeps its freed memory apart, up to the same amount: with
// one arena for every thread, what the reader frees serves the next command.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <malloc.h>

namespace allocator {

// Buffers below this come from the heap, whose freed memory is reused.
constexpr int kHeapUpTo = 64 << 20;
// Free memory at the top of the heap beyond the keep limit goes back to the kernel; the limit
// starts here, which covers commands of a few hundred thousand characters.
constexpr int kKeptFree = 16 << 20;
// What a command allocates for a moment, per character of its text, at most, and what the
// document it replaces frees: the result as UTF-16 (the cipher writes it there directly, and
// makes no block list), the new document's blocks, and the document left behind, which undo
// keeps as its text alone; and, after a paste in place of the whole text, the tables of the
// document the command fills, which grow by moving as it fills. (A text with surrogates is
// converted to code points and back: 4 bytes a character more each way, which the limit does not
// cover.) Measured on X at 10,000,000 characters (docs/performance.md): with 16, Codificar after
// a second such paste faulted 28,716 times, each round; with 24, 0 to 2,461.
constexpr std::size_t kCommandBytesPerCharacter = 24;

inline void keepFreedMemoryForTheNextCommand() {
    mallopt(M_MMAP_THRESHOLD, kHeapUpTo);
    mallopt(M_TRIM_THRESHOLD, kKeptFree);
    mallopt(M_ARENA_MAX, 1);
}

// Raises the keep limit to what a command on this many characters allocates, if that is more than
// the largest command so far needed: its memory then stays in the process for the next such
// command, instead of going back to the kernel and being faulted in again (on 10,000,000
// characters, 32,520 page faults a command before; under 2,100 with it). The limit never falls, so
// resident memory stays as high as the largest command took it.
inline void keepFreedMemoryForACommandOn(std::size_t characters) {
    static std::size_t limit = kKeptFree;
    const std::size_t wanted =
        std::min<std::size_t>(characters, INT_MAX / kCommandBytesPerCharacter) *
        kCommandBytesPerCharacter;
    if (wanted > limit) {
        limit = wanted;
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(limit));
    }
}

} // namespace allocator
