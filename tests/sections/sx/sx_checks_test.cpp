// The checks of a regional line when it is confirmed, with the offer to compute box 6.

#include "sx_window_fixture.h"

#include "tests/support/child_process.h"

using namespace sxtest;

namespace {

const QString OFFER = QStringLiteral(
    "Vuoi calcolare in automatico la casella 6 'Importo di cui si chiede il rimborso");
const QString C1 = QStringLiteral("Credito risultante dalla dichiaraz.relativa al 2005");
const QString C2 = QStringLiteral("Cred.risult.dalla dich.relativa al 2005 utilizz.nel mod.F24");
const QString C3 = QStringLiteral("Vers.2006 in ecces.e restituz.effettuate dal sost.");
const QString C5 = QStringLiteral("Credito da utilizzare in compensazione");
const QString C6 = QStringLiteral("Importo di cui si chiede il rimborso");

const QString CHECK_A = QStringLiteral("ATTENZIONE!!!!\r\rIl campo ") + C2 +
                        QStringLiteral("\rnon può essere maggiore\rdel campo ") + C1 +
                        QStringLiteral("\r\rVuoi continuare ugualmente?");

QString sumCheck(const QString &checked, const QString &last)
{
    return QStringLiteral("ATTENZIONE!!!!\r\rIl campo ") + checked +
           QStringLiteral("\rnon puo essere maggiore di:\r\rCampo ") + C1 +
           QStringLiteral(" (-)\rCampo ") + C2 + QStringLiteral(" (+)\rCampo ") + C3 +
           QStringLiteral(" (-)\rCampo ") + last +
           QStringLiteral("\r\rVuoi continuare ugualmente?");
}

QString notice(const QString &value)
{
    return QStringLiteral("Attenzione !!!\rImporto di cui si chiede il rimborso ( ") + value +
           QStringLiteral(" )\rSe il risultato della casella 6 e' negativo il valore verra' messo "
                          "a zero");
}

struct CheckCase
{
    const char *name;
    QStringList boxes;    // the six line boxes as typed ("" leaves the box at zero)
    QList<int> answers;   // to the offer, then to each question that comes
    QStringList messages; // every box shown, in order
    int refusedBox;       // 0 when the line is confirmed, else the box left yellow and focused
    const char *box6;     // box 6 of a refused line; the working copy of a confirmed one
};

class SxCheckTest : public SxWindowTest
{
};

TEST_F(SxCheckTest, LineChecks)
{
    const QList<CheckCase> cases{
        {"computed box 6, nothing asked",
         {"100", "30", "", "20", "10", ""},
         {vbYes},
         {OFFER},
         0,
         "40,00"},
        {"computed box 6 below zero becomes zero",
         {"10", "", "", "20", "", ""},
         {vbYes, vbOK},
         {OFFER, notice(QStringLiteral("-10,00"))},
         0,
         "0,00"},
        {"computed box 6 of exactly zero also gives the notice",
         {"10", "10", "", "", "", "5"},
         {vbYes, vbOK},
         {OFFER, notice(QStringLiteral("0,00"))},
         0,
         "0,00"},
        {"box 2 equal to box 1 passes", {"50", "50", "", "", "", ""}, {vbNo}, {OFFER}, 0, "0,00"},
        {"box 2 above box 1 by a cent, No",
         {"50", "50,01", "", "", "", ""},
         {vbNo, vbNo},
         {OFFER, CHECK_A},
         2,
         "0,00"},
        {"box 4 is left out of checks B and C",
         {"100", "", "", "100", "100", ""},
         {vbNo},
         {OFFER},
         0,
         "0,00"},
        {"check B refused",
         {"100", "", "", "", "150", ""},
         {vbNo, vbNo},
         {OFFER, sumCheck(C5, C6)},
         5,
         "0,00"},
        // Checks B and C fail together; C is reached only when B is accepted.
        {"check B accepted, check C refused",
         {"100", "", "", "", "", "101"},
         {vbNo, vbYes, vbNo},
         {OFFER, sumCheck(C5, C6), sumCheck(C6, C5)},
         6,
         "101,00"},
        {"Yes to every question confirms the line as typed",
         {"10", "20", "", "", "30", "40"},
         {vbNo, vbYes, vbYes, vbYes},
         {OFFER, CHECK_A, sumCheck(C5, C6), sumCheck(C6, C5)},
         0,
         "40,00"},
        {"amounts that balance to the cent pass check C",
         {"0,3", "0,1", "", "", "", "0,2"},
         {vbNo},
         {OFFER},
         0,
         "0,20"},
    };
    openDeclaration(QStringLiteral("001"));
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        editLine(3, c.boxes); // SX8, row "005"
        for (int a : c.answers)
            office.dialogs.answer(a);
        office.dialogs.clear();
        click(QStringLiteral("cmdconferma"));
        QStringList shown;
        for (const auto &box : office.dialogs.shown()) {
            shown << box.text;
            EXPECT_EQ(box.title, w().windowTitle());
        }
        EXPECT_EQ(shown, c.messages);
        if (c.refusedBox == 0) {
            EXPECT_EQ(SWESITO, 0);
            EXPECT_FALSE(w().Text2(12)->isEnabled());
            EXPECT_EQ(w().VALORISX[5][7], QString::fromLatin1(c.box6));
            EXPECT_EQ(w().Text2(17)->text(), "0,00") << "the closed line shows zeros";
            for (int k = 1; k <= 6; ++k)
                EXPECT_FALSE(yellow(w().Text2(11 + k))) << k;
        } else {
            EXPECT_EQ(SWESITO, 1);
            EXPECT_EQ(w().Text2(17)->text().trimmed(), c.box6);
            EXPECT_TRUE(w().Text2(12)->isEnabled()) << "the line stays open";
            EXPECT_TRUE(yellow(w().Text2(11 + c.refusedBox)));
            EXPECT_EQ(QApplication::focusWidget(), w().Text2(11 + c.refusedBox));
            // Typing into the refused box clears the mark; the line is then dropped.
            QTest::keyClick(w().Text2(11 + c.refusedBox), Qt::Key_Backspace);
            EXPECT_FALSE(yellow(w().Text2(11 + c.refusedBox)));
            office.dialogs.answer(vbNo);
            click(QStringLiteral("Cmdannulla"));
            EXPECT_EQ(SWESITO, 0);
            EXPECT_EQ(w().VALORISX[5][2], "0") << "a refused line never reaches the working copy";
        }
        // Back to a clean line for the next case.
        for (int c2 = 2; c2 <= 7; ++c2)
            w().VALORISX[5][std::size_t(c2)] = QStringLiteral("0");
        SWVARIAZ = 0;
    }
}

TEST_F(SxCheckTest, RefusedCheckStopsStoringUntilTheLineIsSettled)
{
    openDeclaration(QStringLiteral("001"));
    editLine(0, {"10", "20"});
    office.dialogs.answer(vbNo);
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdconferma"));
    ASSERT_EQ(SWESITO, 1);
    // "Annulla" asks; Yes confirms again, and the check refuses again: the line stays open.
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbNo);
    office.dialogs.answer(vbNo);
    click(QStringLiteral("Cmdannulla"));
    EXPECT_EQ(SWESITO, 1);
    EXPECT_TRUE(w().Text2(12)->isEnabled());
    // Accepting the values confirms the line.
    for (int a : {vbYes, vbNo, vbYes, vbYes, vbYes})
        office.dialogs.answer(a);
    click(QStringLiteral("Cmdannulla"));
    EXPECT_EQ(SWESITO, 0);
    EXPECT_EQ(w().VALORISX[2][3], "20,00");
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(stored(QStringLiteral("001"), CF_PERSON, "002", "SX_3").toDouble(), 20);
}

// Leaving with a refused line still open: Yes stores what was confirmed and says the line was
// left out, No leaves without storing; either way the program ends.
TEST_F(SxCheckTest, LeavingWithARefusedLineStoresOrLeavesAndSaysWhich)
{
    struct Case
    {
        const char *what;
        int answer;
        bool stored;
    };
    // In this order: each case runs on the database the one before left.
    const Case cases[] = {
        {"No leaves without storing", vbNo, false},
        {"Yes stores the confirmed values", vbYes, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = txtest::runInChild(
            [this] {
                openDeclaration(QStringLiteral("001"));
                typePage(17, QStringLiteral("3"));
                editLine(0, {"10", "20"});
                click(QStringLiteral("cmdconferma"));
                ASSERT_EQ(SWESITO, 1);
                click(QStringLiteral("cmduscita_0"));
            },
            {vbNo, vbNo, c.answer, vbOK});
        EXPECT_TRUE(result.ended) << "the exit leaves in both cases";
        ASSERT_EQ(result.boxes.size(), c.stored ? 4 : 3);
        EXPECT_EQ(result.boxes[2].text, "Sono state effettuate delle variazioni\rSalvare ?");
        if (c.stored) {
            EXPECT_EQ(result.boxes[3].text, "Quadro SX memorizzato.\r\rLa riga non confermata "
                                            "dai controlli non e' stata memorizzata.");
        }
        EXPECT_EQ(stored(QStringLiteral("001"), CF_PERSON, "001", "SX_17").toDouble(),
                  c.stored ? 3 : 0);
        EXPECT_EQ(stored(QStringLiteral("001"), CF_PERSON, "002", "SX_3").toDouble(), 0)
            << "the refused line is never stored";
    }
}

} // namespace
