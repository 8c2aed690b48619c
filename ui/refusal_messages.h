// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told, in the window's message, when a paste or drop brings nothing although
// the other program offers a text.
#pragma once

#include "other_programs/text_refusal.h"

#include <QString>

QString refusalMessage(TextRefusal reason);
