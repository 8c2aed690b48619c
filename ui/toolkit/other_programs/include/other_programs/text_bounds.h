// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds on a text that another program offers, however it comes (an X selection, a drop, a
// Wayland data offer): the time from the request to its last byte, and its size. What holding it
// would cost is bounded too, by paste_cost.h.
#pragma once

#include <QtGlobal>

#include <chrono>

inline constexpr std::chrono::milliseconds kTextTimeLimit{3000};
// In bytes of UTF-8 (or UTF-16 code units, where a source gives its text as a QString alone).
inline constexpr qsizetype kTextSizeLimit = qsizetype{32} * 1024 * 1024;
