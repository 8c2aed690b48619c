// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, part three: its help view, Ver Ayuda and Ocultar Ayuda.
//
// The help text is shown aside, in place of the user's message, which stays as it is; returning to
// the work view then empties the message as one step that undo reverts, and nothing typed before
// a look at the help is lost for good.
#include "text_area/exact_text_edit.h"
#include "ui/form1.h"

#include <QAction>
#include <QLabel>
#include <QTextDocument>

namespace {

QString textoDeAyuda() {
    const QString salto = QStringLiteral("\r\n");
    return salto.repeated(5) + QStringLiteral("Zarvento, un proyecto para todos...") +
           salto.repeated(2) +
           QStringLiteral("Este sencillo programa de encriptación ha sido creado como ejemplo "
                          "para ilustrar un artículo publicado en el proyecto Zarvento.") +
           salto.repeated(3) + QStringLiteral("Programador: Kestru") + salto +
           QStringLiteral("Fecha: 28/10/2007") + salto +
           QStringLiteral("Correo: kestru@zarvento.example");
}

// The help text as a screen reader reads it with the logo: its lines, without the blank ones.
QString withHelpText(const QString &logoDescription) {
    return logoDescription + QStringLiteral(". ") +
           textoDeAyuda().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).join(u'\n');
}

} // namespace

void Form1::visibleClick() {
    // The logo's drawing, if the window has not painted its first frame yet.
    readLogo();
    Picture1->show();
    // The help text lies in the text area, which is disabled and which no key reaches: the logo,
    // which has the focus, carries it for a screen reader, in place of its own description.
    Picture1->setAccessibleDescription(withHelpText(logoDescription()));
    // Text1 gives up the focus when it is disabled; the logo is what the help view shows.
    Picture1->setFocus();
    Text1->showAside(textoDeAyuda());
    Text1->setEnabled(false);
    codificar->setEnabled(false);
    decodificar->setEnabled(false);
}

void Form1::invisibleClick() {
    Text1->setEnabled(true);
    Text1->showOwnText();
    if (!Text1->document()->isEmpty()) {
        Text1->replaceExactText(QString());
    }
    Picture1->hide();
    Picture1->setAccessibleDescription(logoDescription());
    codificar->setEnabled(true);
    decodificar->setEnabled(true);
    // Back to the work view, the keyboard acts on the text area at once, so that Ctrl+Z brings
    // the message back and typing lands in it, wherever the focus was before.
    Text1->setFocus();
}
