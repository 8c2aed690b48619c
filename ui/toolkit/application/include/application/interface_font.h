// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's interface font, kept proportional.
#pragma once

// Where the interface font stands in for a family or a generic name that the system cannot give,
// and is of fixed pitch, replaces it with a proportional family of the same size, for the menus,
// dialogs and every control that asks for no font of its own. A fixed-pitch family asked for by
// name, or as monospace, is kept. createApplication calls it.
void keepInterfaceFontProportional();
