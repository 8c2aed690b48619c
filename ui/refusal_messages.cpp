// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusal_messages.h"

// Turns the reason a paste or drop brought nothing into the Spanish sentence the user reads, one
// fixed text for each reason, with no state kept between calls.
QString refusalMessage(TextRefusal reason) {
    // With no default label, a compiler that checks switches over enumerations can point out a new
    // reason left without a case.
    switch (reason) {
    case TextRefusal::TimedOut:
        // The 3 is part of the literal, as are the limits in the sentences below: changing a limit
        // elsewhere does not change what the user is told.
        return QStringLiteral("No se ha pegado nada: el programa que ofrece el texto no lo "
                              "entregó en 3 segundos.");
    case TextRefusal::TooLarge:
        return QStringLiteral("No se ha pegado nada: el texto ocupa más de 32 MiB, el máximo que "
                              "se puede pegar.");
    case TextRefusal::TooManyLines:
        // Numbers are in Spanish form: 1,7 is a decimal and 65.536 is 65536. A line of exactly
        // 65536 characters is still within the limit.
        return QStringLiteral("No se ha pegado nada: el texto tiene demasiadas líneas para "
                              "trabajar con él (como mucho unos 1,7 millones, menos cuantos más "
                              "caracteres tenga), o alguna línea de más de 65.536 caracteres.");
    case TextRefusal::Interrupted:
        return QStringLiteral("No se ha pegado nada: el programa que ofrecía el texto se cerró "
                              "antes de entregarlo entero.");
    case TextRefusal::Empty:
        return QStringLiteral("No se ha pegado nada: el programa que ofrece el texto lo entregó "
                              "vacío.");
    case TextRefusal::Superseded:
        return QStringLiteral("No se ha pegado nada: mientras llegaba el texto, el contenido del "
                              "área se sustituyó por otro (un comando, la ayuda, deshacer o "
                              "rehacer).");
    // Undo and redo are named in the previous sentence too: there they replaced the area's whole
    // content, here they reverted or restored a change in it.
    case TextRefusal::Undone:
        return QStringLiteral("No se ha pegado nada: mientras llegaba el texto, se deshizo o se "
                              "rehízo un cambio en el área.");
    case TextRefusal::NothingDragged:
        return QStringLiteral("No se ha pegado nada: el programa del que se arrastró el texto no "
                              "lo ofrecía al soltarlo.");
    case TextRefusal::TooLongForField:
        return QStringLiteral("No se ha pegado nada: el texto es más largo de lo que cabe en una "
                              "clave.");
    case TextRefusal::TooMany:
        return QStringLiteral("No se ha pegado nada: ya hay demasiados textos en camino desde "
                              "otros programas; espere a que lleguen.");
    // Leaves the switch for the general sentence at the end.
    case TextRefusal::Broken:
        break;
    }
    // Also reached by a value that matches no case, so every path returns a sentence.
    return QStringLiteral("No se ha pegado nada: el programa que ofrece el texto no lo entregó "
                          "entero o no lo entregó como texto.");
}
