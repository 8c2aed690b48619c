// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1_fixture.h"
#include "toolkit_test_support/scripted_dialogs.h"

#include <QCoreApplication>

#include <ostream>

namespace {

// Checks how the window answers a refused paste, each row pairing a reason with the exact message
// expected. The test emits the text area's signal itself, so no clipboard or drag takes part. The
// fixture gives the window dialogs that write to a log, which the test reads before and after the
// event loop runs.
struct RefusalCase {
    const char *name;
    TextRefusal reason;
    QString message;
};
void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

class PasteRefusal : public Form1Test, public testing::WithParamInterface<RefusalCase> {
protected:
    PasteRefusal()
        : Form1Test(std::make_unique<ScriptedDialogs>(log)) {}

    DialogLog log;
};

// Text1 refuses a paste or drop from inside its handling; the window says why once that is over,
// and the text stays as it was.
TEST_P(PasteRefusal, TheWindowSaysWhyOnceThePasteIsOver) {
    text1->setExactText(QStringLiteral("antes"));
    emit text1->textRefused(GetParam().reason);
    // Still empty straight after the signal: the message must not come up while the text area is
    // handling the paste.
    EXPECT_TRUE(log.messages.isEmpty());
    // Runs the pending events, from which the window shows its message.
    QCoreApplication::processEvents();
    // Comparing the whole list also catches a message shown twice.
    EXPECT_EQ(log.messages, QStringList{GetParam().message});
    EXPECT_EQ(text1->exactText(), QStringLiteral("antes"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, PasteRefusal,
    testing::Values(
        RefusalCase{"TimedOut", TextRefusal::TimedOut,
                    QStringLiteral("No se ha pegado nada: el programa que ofrece el texto no lo "
                                   "entregó en 3 segundos.")},
        RefusalCase{"TooLarge", TextRefusal::TooLarge,
                    QStringLiteral("No se ha pegado nada: el texto ocupa más de 32 MiB, el máximo "
                                   "que se puede pegar.")},
        RefusalCase{"Undone", TextRefusal::Undone,
                    QStringLiteral("No se ha pegado nada: mientras llegaba el texto, se deshizo o "
                                   "se rehízo un cambio en el área.")},
        RefusalCase{"NothingDragged", TextRefusal::NothingDragged,
                    QStringLiteral("No se ha pegado nada: el programa del que se arrastró el "
                                   "texto no lo ofrecía al soltarlo.")},
        RefusalCase{"Broken", TextRefusal::Broken,
                    QStringLiteral("No se ha pegado nada: el programa que ofrece el texto no lo "
                                   "entregó entero o no lo entregó como texto.")}),
    cipher::test_support::RowName());

} // namespace
