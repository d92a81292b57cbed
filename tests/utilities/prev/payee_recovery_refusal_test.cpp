#include "prev_fixture.h"

using namespace txtest;
using namespace platform;

namespace {

const QString TABLE = QStringLiteral("PERCPARCELLE");
const QString KEY = QStringLiteral("CFP");

class PayeeRecoveryRefusal : public RecoveryTest
{
};

// "Importa Anagrafiche" with no payee selected, whether last year's registry has rows or none:
// the message, the list shown again, the counter at 0 and nothing written.
TEST_F(PayeeRecoveryRefusal, NothingSelectedWritesNothing)
{
    const Row rossi{{KEY, QStringLiteral("RSSMRA70E21F205F")},
                    {QStringLiteral("APARC_1"), QStringLiteral("ROSSI")},
                    {QStringLiteral("APARC_2"), QStringLiteral("MARIO")}};
    struct Case
    {
        const char *name;
        QList<Row> previous;
    };
    const Case cases[] = {
        {"rows listed, none selected", {rossi}},
        {"last year's registry empty", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        office.reset(); // its dialogs go before the next office puts in its own
        office = std::make_unique<TempArchive>();
        makePrevious(TABLE, c.previous);
        makeYear(TABLE, {});
        open<utilities::RECPARC>();
        EXPECT_EQ(lines().size(), c.previous.size());
        office->dialogs.answer(vbOK);
        click(QStringLiteral("CmdImporta"));

        ASSERT_EQ(office->dialogs.shown().size(), 1);
        EXPECT_EQ(office->dialogs.last().text,
                  QStringLiteral("Nessun percettore selezionato per l'esportazione"));
        EXPECT_EQ(office->dialogs.last().icon, vbInformation);
        EXPECT_EQ(office->dialogs.last().title, window->windowTitle());
        EXPECT_EQ(label(QStringLiteral("Label8")), QStringLiteral(" 0"));
        EXPECT_TRUE(list()->isVisible());
        window.reset();
        EXPECT_TRUE(readRows(office->yearDatabase(), TABLE, KEY).empty());
    }
}

} // namespace
