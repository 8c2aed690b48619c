// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is given of the key prompt's field: what the field shows, no more and no
// less, so that a user who hears it and a user who sees it get the same.
//
// The field shows the key while it is typed and hides it once it loses the focus (Qt's
// PasswordEchoOnEdit). Qt's own interface for such a field reports every typed digit to assistive
// technology, yet reads the field's text as empty: a screen reader speaks the key as it is typed,
// but its user cannot go back over it, which a sighted user can. Here the field's accessible text
// is its shown text: the key while it shows, one mask character for each digit once it is
// hidden. Its role is a plain editable text, as it shows what is typed.
#pragma once

class QLineEdit;

// Relies on two things of Qt's accessibility that its documentation leaves open, both here alone:
// an interface factory installed after Qt's own widgets' is asked first, and an interface let go
// (QAccessible::deleteAccessibleInterface) is made again by the factories at the next look-up.
// dialogs_tests' KeyPrompt.ReadsToAScreenReaderAsItShows fails if a release changes either.

// Gives the field this interface, before it is shown; one Qt made for it before is let go.
void showAssistiveTechnologyWhatTheFieldShows(QLineEdit &field);
