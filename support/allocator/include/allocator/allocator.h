// SPDX-License-Identifier: GPL-3.0-or-later
// How the program asks glibc's allocator to treat the large buffers of a command.
//
// A command on a few million characters allocates some tens of megabytes for a moment: the text
// read out, its code points, the ciphertext, the block lists. By default glibc maps each buffer
// above its threshold fresh from the kernel and returns it when freed, so every command pays the
// page faults for all its memory anew (docs/performance.md has what that costs). Raising both
// thresholds lets freed memory stay in the process for the next command, up to kKeptFree bytes
// of it; the price is that much more resident memory after a large command. main() and the
// benchmarks call this, so that what is measured is what runs.
//
// A text pasted from another program is read and decoded on a thread of its own. glibc would give
// that thread an arena of its own, which keeps its freed memory apart, up to the same amount: with
// one arena for every thread, what the reader frees serves the next command.
#pragma once

#include <malloc.h>

namespace allocator {

// Buffers below this come from the heap, whose freed memory is reused.
constexpr int kHeapUpTo = 64 << 20;
// Free memory at the top of the heap beyond this goes back to the kernel.
constexpr int kKeptFree = 64 << 20;

inline void keepFreedMemoryForTheNextCommand() {
    mallopt(M_MMAP_THRESHOLD, kHeapUpTo);
    mallopt(M_TRIM_THRESHOLD, kKeptFree);
    mallopt(M_ARENA_MAX, 1);
}

} // namespace allocator
