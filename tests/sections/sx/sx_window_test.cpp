// The section SX window: the list of declarations, the 31 rows of a section, the editing of the
// page and of the regional lines, storing and the cover-page flags.

#include "sx_window_fixture.h"

#include "platform/printer.h"
#include "tests/support/child_process.h"
#include "tests/support/registry_row_meanwhile.h"

#include <QRadioButton>
#include <functional>

using namespace sxtest;

namespace {

const QString S001 = QStringLiteral("001");

TEST_F(SxWindowTest, ListsDeclarantsWithTheirNamesInEachOrder)
{
    const auto lines = [&] {
        QStringList out;
        for (int i = 0; i < w().List1()->count(); ++i)
            out << w().List1()->item(i)->text();
        return out;
    };
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("001 ") + CF_PERSON + " ROSSI MARIO",
                                    QStringLiteral("002 ") + CF_COMPANY + " ALFA SRL",
                                    QStringLiteral("003 ") + CF_OTHER + " BETA SPA"}));
    QTest::mouseClick(control<QRadioButton>(QStringLiteral("Option2_2")), Qt::LeftButton);
    EXPECT_TRUE(lines()[0].startsWith(QStringLiteral("002 ")));
    EXPECT_TRUE(lines()[2].startsWith(QStringLiteral("001 ")));
    QTest::mouseClick(control<QRadioButton>(QStringLiteral("Option2_1")), Qt::LeftButton);
    EXPECT_TRUE(lines()[0].startsWith(QStringLiteral("002 "))); // digits sort before letters
    EXPECT_TRUE(lines()[1].startsWith(QStringLiteral("001 ")));
}

TEST_F(SxWindowTest, OpeningCreatesTheThirtyOneRowsOnceAndShowsTheRegionalLines)
{
    ASSERT_EQ(sxRows(S001), 0);
    openDeclaration(S001);
    EXPECT_EQ(sxRows(S001), 31);
    for (int row = 1; row <= 31; ++row) {
        const QString seq = QStringLiteral("%1").arg(row, 3, 10, QChar(u'0'));
        for (int n = 1; n <= 10; ++n) {
            const QVariant v = stored(S001, CF_PERSON, seq, QStringLiteral("SX_%1").arg(n));
            EXPECT_EQ(v.toString(), QStringLiteral("0")) << seq.toStdString() << " SX_" << n;
        }
    }
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), " ROSSI MARIO");
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCF"))->text(), u' ' + CF_PERSON);
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabAZI"))->text(), " 001");
    EXPECT_EQ(w().Text1(1)->text(), "0,00");

    QListWidget *list2 = w().List2();
    ASSERT_EQ(list2->count(), 30);
    EXPECT_EQ(list2->item(0)->text(), QStringLiteral("SX5  ERARIO").leftJustified(40) + "002");
    EXPECT_EQ(list2->item(29)->text(),
              QStringLiteral("SX34 VALLE D'AOSTA ADD.COM").leftJustified(40) + "031");
    EXPECT_EQ(list2->item(20)->text().mid(40), "022");

    click(QStringLiteral("cmdselprec_1")); // nothing changed: no question
    EXPECT_EQ(QApplication::focusWidget(), control<QListWidget>(QStringLiteral("List1")))
        << "the keys go to the list shown, not to the button gone with its page";
    openDeclaration(S001);
    EXPECT_EQ(sxRows(S001), 31);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROSX")).toInt(), 31);
}

TEST_F(SxWindowTest, StoresPageAndConfirmedLineAsNumbersAndShowsThemReadBack)
{
    openDeclaration(S001);
    typePage(1, QStringLiteral("1234,5"));
    typePage(24, QStringLiteral("-12"));
    QTest::mouseClick(w().Check1(9), Qt::LeftButton);
    editLine(1, {QStringLiteral("100"),
                 QStringLiteral("30"),
                 {},
                 QStringLiteral("20"),
                 QStringLiteral("10")});
    office.dialogs.answer(vbNo); // the box 6 offer
    click(QStringLiteral("cmdconferma"));
    EXPECT_FALSE(w().Text2(12)->isEnabled());
    EXPECT_EQ(w().VALORISX[3][2], "100,00");
    // Not stored until the page is.
    EXPECT_EQ(stored(S001, CF_PERSON, "003", "SX_2").toDouble(), 0);
    click(QStringLiteral("cmdmemorizza"));

    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1"), QVariant(1234.5));
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_24"), QVariant(-12.0));
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_9").toString(), "1");
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_8").toString(), "0");
    EXPECT_EQ(stored(S001, CF_PERSON, "003", "SX_2"), QVariant(100.0));
    EXPECT_EQ(stored(S001, CF_PERSON, "003", "SX_5"), QVariant(20.0));
    EXPECT_EQ(stored(S001, CF_PERSON, "003", "SX_7"), QVariant(0.0));
    for (const char *f : {"FR_46", "FR_67", "FR_75"})
        EXPECT_EQ(flag(S001, CF_PERSON, QString::fromLatin1(f)), "1") << f;
    EXPECT_EQ(w().Text1(1)->text(), "1234,50");
    EXPECT_EQ(w().Text1(24)->text(), "-12,00");
    EXPECT_EQ(w().Check1(9)->value(), 1);
    EXPECT_EQ(SWVARIAZ, 0);
    // The other declarations are untouched.
    EXPECT_EQ(flag(QStringLiteral("002"), CF_COMPANY, QStringLiteral("FR_46")), "0");
    EXPECT_EQ(sxRows(QStringLiteral("002")), 0);
}

// Which stored sections count as present on the cover page.
struct FlagCase
{
    const char *name;
    std::function<void(SxWindowTest &)> edit; // run on the opened page
    const char *expected;
};

TEST_F(SxWindowTest, SectionFlagsFollowTheSectionTotal)
{
    const QList<FlagCase> cases{
        {"all zero", [](SxWindowTest &) {}, "0"},
        {"one SX35 box",
         [](SxWindowTest &t) { QTest::mouseClick(t.w().Check1(10), Qt::LeftButton); }, "1"},
        {"one page amount", [](SxWindowTest &t) { t.typePage(20, QStringLiteral("0,01")); }, "1"},
        {"one regional amount",
         [](SxWindowTest &t) {
             t.editLine(29, {QStringLiteral("5")});
             t.office.dialogs.answer(vbNo);
             t.click(QStringLiteral("cmdconferma"));
         },
         "1"},
        {"amounts that cancel out",
         [](SxWindowTest &t) {
             t.typePage(11, QStringLiteral("0,3"));
             t.typePage(12, QStringLiteral("-0,1"));
             t.typePage(13, QStringLiteral("-0,2"));
         },
         "0"},
    };
    for (const FlagCase &c : cases) {
        SCOPED_TRACE(c.name);
        openDeclaration(S001);
        // Start from a stored section that is present, so that "0" is really written.
        QTest::mouseClick(w().Check1(8), Qt::LeftButton);
        click(QStringLiteral("cmdmemorizza"));
        ASSERT_EQ(flag(S001, CF_PERSON, QStringLiteral("FR_46")), "1");
        QTest::mouseClick(w().Check1(8), Qt::LeftButton);
        c.edit(*this);
        SWVARIAZ = 1; // an unchanged page is not stored: the all-zero case stores all the same
        click(QStringLiteral("cmdmemorizza"));
        for (const char *f : {"FR_46", "FR_67", "FR_75"})
            EXPECT_EQ(flag(S001, CF_PERSON, QString::fromLatin1(f)), c.expected) << f;
        // Clear the section for the next case.
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX"));
        click(QStringLiteral("cmdselprec_1"));
    }
}

TEST_F(SxWindowTest, WithoutChangesNothingIsStoredOrAsked)
{
    openDeclaration(S001);
    // A value written behind the window's back survives a press on "Memorizza" with no change.
    DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_1 = 7 WHERE SEQ = '001'"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1"), QVariant(7.0));
    click(QStringLiteral("cmdselprec_1"));
    EXPECT_TRUE(w().List1()->isVisible());
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
}

TEST_F(SxWindowTest, ConfirmedLineIsLostOnNoAndStoredOnYes)
{
    struct Case
    {
        int answer;
        double expected;
    };
    for (const Case &c : {Case{vbNo, 0}, Case{vbYes, 250}}) {
        SCOPED_TRACE(c.answer);
        openDeclaration(S001);
        editLine(0, {QStringLiteral("250")});
        office.dialogs.answer(vbNo);
        click(QStringLiteral("cmdconferma"));
        office.dialogs.answer(c.answer);
        click(QStringLiteral("cmdselprec_1"));
        EXPECT_EQ(office.dialogs.last().text,
                  QStringLiteral("Sono state effettuate delle variazioni\rSalvare ?"));
        EXPECT_TRUE(w().List1()->isVisible());
        EXPECT_EQ(stored(S001, CF_PERSON, "002", "SX_2").toDouble(), c.expected);
        EXPECT_EQ(sxRows(S001), 31);
    }
}

TEST_F(SxWindowTest, CancelOnThePagePromptStaysOnThePage)
{
    openDeclaration(S001);
    typePage(1, QStringLiteral("5"));
    office.dialogs.answer(vbCancel);
    click(QStringLiteral("cmdselprec_1"));
    EXPECT_TRUE(control(QStringLiteral("Frmmoduli_0"))->isVisible());
    EXPECT_EQ(SWVARIAZ, 1);
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1").toDouble(), 0);
}

TEST_F(SxWindowTest, AnnullaDropsTheTypedLine)
{
    openDeclaration(S001);
    editLine(2, {QStringLiteral("9")});
    office.dialogs.answer(vbNo);
    click(QStringLiteral("Cmdannulla"));
    EXPECT_EQ(w().VALORISX[4][2], "0");
    EXPECT_FALSE(w().Text2(12)->isEnabled());
    EXPECT_TRUE(w().List2()->isEnabled());
    EXPECT_EQ(w().Text2(12)->text(), "0,00");
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("cmdmemorizza"))->isEnabled());
}

TEST_F(SxWindowTest, LineEditingLocksThePage)
{
    openDeclaration(S001);
    editLine(4, {});
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label2_18"))->text(), "SX9 ");
    for (const char *name : {"cmdmemorizza", "CmdStLista", "cmdselprec_1", "Cmdtotali"})
        EXPECT_FALSE(control(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char *name : {"Cmdannulla", "cmdconferma", "cmdelimina", "cmduscita_0"})
        EXPECT_TRUE(control(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(w().Text1(1)->isEnabled());
    EXPECT_FALSE(w().Check1(8)->isEnabled());
    EXPECT_FALSE(w().List2()->isEnabled());
}

class SxStoredSectionTest : public SxWindowTest
{
protected:
    // A stored section: SX1 box 1, SX5 and SX10 with amounts, SX4 matching their totals.
    void prepare() override
    {
        for (int row = 1; row <= 31; ++row)
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_8, SX_9, "
                                            "SX_10) VALUES ('001', ?, ?, '0', '1', '0')"),
                             {CF_PERSON, QStringLiteral("%1").arg(row, 3, 10, QChar(u'0'))});
        DATABASE.execute(QStringLiteral("UPDATE QUADROSX SET SX_1 = 11, SX_2 = 150, SX_4 = 3 "
                                        "WHERE SEQ = '001'"));
        DATABASE.execute(
            QStringLiteral("UPDATE QUADROSX SET SX_2 = 100, SX_4 = 1 WHERE SEQ = '002'"));
        DATABASE.execute(
            QStringLiteral("UPDATE QUADROSX SET SX_2 = 50, SX_4 = 2 WHERE SEQ = '007'"));
    }
};

TEST_F(SxStoredSectionTest, LoadsRowsIntoPageAndWorkingCopy)
{
    openDeclaration(S001);
    EXPECT_EQ(w().Text1(1)->text(), "11,00");
    EXPECT_EQ(w().Text1(2)->text(), "150,00");
    EXPECT_EQ(w().Check1(9)->value(), 1);
    EXPECT_EQ(w().Check1(8)->value(), 0);
    EXPECT_EQ(w().VALORISX[2][2], "100");
    EXPECT_EQ(w().VALORISX[7][4], "2");
    EXPECT_EQ(w().SWDIFFSX4, 0);
    EXPECT_EQ(SWVARIAZ, 0);
    clickLine(w().List2(), 5); // SX10, row "007"
    EXPECT_EQ(w().SEQCORRENTE, "007");
    EXPECT_EQ(w().Text2(12)->text(), "50,00");
    EXPECT_EQ(w().Text2(14)->text(), "2,00");
    EXPECT_TRUE(control(QStringLiteral("cmdelimina"))->isEnabled());
    EXPECT_FALSE(w().Text2(12)->isEnabled());
}

// Emptying the stored section, box by box, and storing it clears the "section SX present" flags;
// a tick of the totals row alone is still a section.
TEST_F(SxStoredSectionTest, EmptiedSectionClearsItsFlagsAndATickAloneSetsThem)
{
    DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_46 = '1', FR_67 = '1', "
                                    "FR_75 = '1'"));
    openDeclaration(S001);
    for (int n : {1, 2, 4})
        typePage(n, QStringLiteral("0"));
    QTest::mouseClick(w().Check1(9), Qt::LeftButton);
    ASSERT_EQ(w().Check1(9)->value(), 0);
    for (int line : {0, 5}) {
        clickLine(w().List2(), line);
        office.dialogs.answer(vbYes);
        office.dialogs.answer(vbNo);
        click(QStringLiteral("cmdelimina"));
    }
    click(QStringLiteral("cmdmemorizza"));
    for (const char *f : {"FR_46", "FR_67", "FR_75"})
        EXPECT_EQ(flag(S001, CF_PERSON, QString::fromLatin1(f)), "0") << f;

    QTest::mouseClick(w().Check1(9), Qt::LeftButton);
    click(QStringLiteral("cmdmemorizza"));
    for (const char *f : {"FR_46", "FR_67", "FR_75"})
        EXPECT_EQ(flag(S001, CF_PERSON, QString::fromLatin1(f)), "1") << f;
}

TEST_F(SxStoredSectionTest, EliminaImporti)
{
    struct Case
    {
        const char *name;
        QList<int> answers;
        const char *row7Column1; // VALORISX(7, 2) afterwards
        const char *sx4Column1;  // Text1(2) afterwards
        const char *sx4Column3;  // Text1(4) afterwards
    };
    const QList<Case> cases{
        {"No at the first question", {vbNo}, "50", "150,00", "3,00"},
        {"Yes, then no recalculation", {vbYes, vbNo}, "0", "150,00", "3,00"},
        {"Yes twice: SX4 recalculated", {vbYes, vbYes}, "0", "100,00", "1,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        office.dialogs.clear();
        openDeclaration(S001);
        clickLine(w().List2(), 5);
        for (int a : c.answers)
            office.dialogs.answer(a);
        click(QStringLiteral("cmdelimina"));
        EXPECT_EQ(office.dialogs.shown()[0].text,
                  QStringLiteral("Vuoi cancellare i valori della riga corrente ?\r\r") +
                      QStringLiteral("SX10 CAMPANIA").leftJustified(40));
        EXPECT_EQ(office.dialogs.shown()[0].icon, platform::vbCritical);
        if (c.answers.size() > 1) {
            EXPECT_EQ(office.dialogs.shown()[1].text, "Vuoi ricalcolare gli importi?");
        }
        EXPECT_EQ(w().VALORISX[7][2], c.row7Column1);
        EXPECT_EQ(w().Text1(2)->text(), c.sx4Column1);
        EXPECT_EQ(w().Text1(4)->text(), c.sx4Column3);
        EXPECT_EQ(w().Text1(1)->text(), "11,00"); // no other box of row "001" changes
        EXPECT_EQ(w().Check1(9)->value(), 1);
        EXPECT_EQ(w().VALORISX[2][2], "100");
        EXPECT_EQ(SWVARIAZ, c.answers.size() > 1 ? 1 : 0);
        EXPECT_EQ(stored(S001, CF_PERSON, "007", "SX_2").toDouble(), 50); // not stored yet
        office.dialogs.clear();
        if (SWVARIAZ == 1)
            office.dialogs.answer(vbNo);
        click(QStringLiteral("cmdselprec_1"));
    }
}

TEST(SxStartTest, EmptyCoverPageTableShowsTheNoticeAndEnds)
{
    txtest::TempArchive office;
    office.openYearDatabase();
    DATABASE.close();
    const auto result = txtest::runInChild(
        [] {
            QUADROSX window;
            window.Form_Load();
        },
        {vbOK});
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].title, "Controlli 770/2007 semplificato");
    EXPECT_EQ(result.boxes[0].text,
              "Inserire prima il frontespizio per accedere al programma\r\r"
              "Gestione Modello 770/2007 (Semplificato) - Gestione Quadro SX - Riepilogo delle "
              "compensazioni");
}

TEST_F(SxWindowTest, UscitaWithChangesAsksAndStoresOnYes)
{
    const auto result = txtest::runInChild(
        [this] {
            openDeclaration(S001);
            typePage(17, QStringLiteral("3"));
            click(QStringLiteral("cmduscita_0"));
        },
        {vbYes});
    EXPECT_TRUE(result.ended);
    ASSERT_EQ(result.boxes.size(), 1);
    EXPECT_EQ(result.boxes[0].text, "Sono state effettuate delle variazioni\rSalvare ?");
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_17").toDouble(), 3);
    EXPECT_EQ(flag(S001, CF_PERSON, QStringLiteral("FR_75")), "1");
}

TEST_F(SxWindowTest, UscitaWithoutChangesEndsWithoutAsking)
{
    const auto result = txtest::runInChild([this] {
        openDeclaration(S001);
        click(QStringLiteral("cmduscita_0"));
    });
    EXPECT_TRUE(result.ended);
    EXPECT_TRUE(result.boxes.isEmpty());
    EXPECT_EQ(sxRows(S001), 31);
}

TEST_F(SxWindowTest, UscitaCancelledStays)
{
    openDeclaration(S001);
    typePage(17, QStringLiteral("3"));
    office.dialogs.answer(vbCancel);
    click(QStringLiteral("cmduscita_0"));
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(SWVARIAZ, 1);
}

TEST_F(SxWindowTest, LeavingAnEmptiedBoxGivesZeroAndAPointTypesAComma)
{
    openDeclaration(S001);
    typePage(5, QStringLiteral("12.5"));
    EXPECT_EQ(w().Text1(5)->text().trimmed(), "12,5");
    w().Text1(6)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w().Text1(5)->text(), "12,50");
    w().Text1(5)->setText(QString());
    w().Text1(5)->setFocus();
    QApplication::processEvents();
    w().Text1(6)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w().Text1(5)->text(), "0,00");
}

// Another program (an import, a second office computer) writes into the section while the page is
// open: the page's store must not put its loaded values back over those rows.
class SxStoreOverOtherWritesTest : public SxWindowTest
{
public:
    void elsewhere(const QString &sql, const QVariantList &values)
    {
        db::Database other = db::Database::open(office.yearDatabase());
        other.execute(sql, values);
        other.close();
    }
    QString lastBox() const
    {
        return office.dialogs.shown().isEmpty() ? QString() : office.dialogs.last().text;
    }
};

TEST_F(SxStoreOverOtherWritesTest, ChangedRowIsNotOverwrittenAndReloadsOnlyWhenAsked)
{
    openDeclaration(S001);
    typePage(1, QStringLiteral("55"));
    elsewhere(QStringLiteral("UPDATE QUADROSX SET SX_2 = ? WHERE CODAZI = ? AND SEQ = ?"),
              {80.0, S001, QStringLiteral("003")});

    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(
        lastBox().startsWith(QStringLiteral("Attenzione !!!!\rI dati sono stati modificati")));
    // Nothing of the page went in, the other program's amount stays, the typed page stays.
    EXPECT_EQ(stored(S001, CF_PERSON, "003", "SX_2"), QVariant(80.0));
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1").toDouble(), 0.0);
    EXPECT_EQ(flag(S001, CF_PERSON, QStringLiteral("FR_46")), "0");
    EXPECT_EQ(w().Text1(1)->text().trimmed(), "55,00");
    EXPECT_EQ(SWVARIAZ, 1);

    // Leaving for another declaration and storing on the way is refused the same way: the page
    // stays open with what was typed.
    office.dialogs.answer(vbYes); // store the changes?
    office.dialogs.answer(vbNo);  // reload?
    click(QStringLiteral("cmdselprec_1"));
    ASSERT_EQ(office.dialogs.shown().size(), 3);
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Attenzione !!!!")));
    EXPECT_TRUE(control(QStringLiteral("Frmmoduli_0"))->isVisible());
    EXPECT_EQ(w().Text1(1)->text().trimmed(), "55,00");
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1").toDouble(), 0.0);

    // Asked to reload, the page shows what is stored; stored again from there, the other
    // program's amount is kept with the new one.
    office.dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 4);
    EXPECT_EQ(w().Text1(1)->text().trimmed(), "0,00");
    EXPECT_EQ(w().VALORISX[3][2], "80");
    typePage(1, QStringLiteral("55"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office.dialogs.shown().size(), 4);
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1"), QVariant(55.0));
    EXPECT_EQ(stored(S001, CF_PERSON, "003", "SX_2"), QVariant(80.0));
    EXPECT_EQ(flag(S001, CF_PERSON, QStringLiteral("FR_46")), "1");
    EXPECT_EQ(SWVARIAZ, 0);
}

TEST_F(SxStoreOverOtherWritesTest, DeletedOrUnchangedRowsAreToldApart)
{
    // The same value written elsewhere loses nothing: the store goes through without a word.
    openDeclaration(S001);
    typePage(1, QStringLiteral("7"));
    elsewhere(QStringLiteral("UPDATE QUADROSX SET SX_1 = ? WHERE CODAZI = ? AND SEQ = ?"),
              {7.0, S001, S001});
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office.dialogs.shown().isEmpty()) << lastBox().toStdString();
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1"), QVariant(7.0));

    // The section deleted elsewhere is not made again from the page.
    typePage(1, QStringLiteral("9"));
    elsewhere(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ?"), {S001});
    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(
        lastBox().startsWith(QStringLiteral("Attenzione !!!!\rI dati sono stati cancellati")));
    EXPECT_EQ(sxRows(S001), 0);
    EXPECT_EQ(w().Text1(1)->text().trimmed(), "9,00");
}

// Another program writes the section again while the page is open (deletes its rows and makes
// them again under their keys, as an import of the declaration does), the very values it held:
// the rows under the page's keys are not the ones it loaded, so the store writes nothing, says they
// were made again and loads them only when asked; stored from there, the page goes in.
TEST_F(SxStoreOverOtherWritesTest, RowsMadeAgainUnderTheirKeysAreNotWrittenOver)
{
    openDeclaration(S001);
    typePage(1, QStringLiteral("9"));
    // New places in the table, the same values: rows made again.
    elsewhere(QStringLiteral("UPDATE QUADROSX SET rowid = rowid + 1000 WHERE CODAZI = ?"), {S001});

    office.dialogs.answer(vbNo);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(lastBox(), txtest::madeAgainRefusal);
    EXPECT_EQ(office.dialogs.last().buttons, platform::vbYesNo);
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1").toDouble(), 0.0);
    EXPECT_EQ(w().Text1(1)->text().trimmed(), "9,00");
    EXPECT_EQ(SWVARIAZ, 1);

    office.dialogs.answer(vbYes);
    click(QStringLiteral("cmdmemorizza"));
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_EQ(w().Text1(1)->text().trimmed(), "0,00");
    typePage(1, QStringLiteral("9"));
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_EQ(office.dialogs.shown().size(), 2) << lastBox().toStdString();
    EXPECT_EQ(stored(S001, CF_PERSON, S001, "SX_1"), QVariant(9.0));
    EXPECT_EQ(SWVARIAZ, 0);
}

// Another program takes away the declaration whose section is on screen: deletes it, merges it
// into another (which deletes its cover page and section) or moves it to another fiscal code. The
// store, direct or through the question on the way out, is refused as the other entry windows
// refuse a store under a declaration that went, without offering to load the empty section, and
// no row is written under a cover page that no longer stands; a section is not even created for a
// declaration that went between the list and the double click.
TEST_F(SxStoreOverOtherWritesTest, ADeclarationThatWentMeanwhileGetsNoRows)
{
    const QString newCf = QStringLiteral("98765432109     ");
    const struct
    {
        const char *name;
        QStringList statements;
        bool viaQuestion; // "Altra azienda" and Yes to the question
        bool moved;
    } cases[] = {
        {"deleted",
         {QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = '002'"),
          QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '002'")},
         false, false},
        {"merged away",
         {QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = '002'"),
          QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '002'")},
         true, false},
        {"fiscal code changed",
         {QStringLiteral("UPDATE QUADROSX SET CFD = '98765432109     ' WHERE CODAZI = '002'"),
          QStringLiteral("UPDATE FRONTESPIZIO SET CFD = '98765432109     ' WHERE CODAZI = "
                         "'002'")},
         false, true},
        {"only the cover page gone, its rows left",
         {QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '002'")},
         false, false},
    };
    const QString refusal = QStringLiteral("Memorizzazione NON effettuata: nessun dato e' stato "
                                           "modificato\r\rErrore 3021\rLa dichiarazione non "
                                           "esiste piu' in archivio");
    const auto rowsUnder = [](const QString &cfd) {
        return DATABASE
            .scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"),
                    {QStringLiteral("002"), cfd})
            .toInt();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        office.dialogs.clear();
        openDeclaration(QStringLiteral("002"));
        ASSERT_EQ(sxRows(QStringLiteral("002")), 31);
        typePage(1, QStringLiteral("55"));
        for (const QString &sql : c.statements)
            elsewhere(sql, {});
        const int left = rowsUnder(CF_COMPANY);
        if (c.viaQuestion)
            office.dialogs.answer(vbYes);
        office.dialogs.answer(vbOK);
        click(QString::fromLatin1(c.viaQuestion ? "cmdselprec_1" : "cmdmemorizza"));
        ASSERT_EQ(office.dialogs.shown().size(), c.viaQuestion ? 2 : 1);
        EXPECT_EQ(lastBox(), refusal);
        EXPECT_EQ(office.dialogs.last().icon, platform::vbCritical);
        // Nothing written; the typed page stays on screen until the clerk leaves it.
        EXPECT_EQ(rowsUnder(CF_COMPANY), left);
        EXPECT_EQ(rowsUnder(newCf), c.moved ? 31 : 0);
        if (c.moved) {
            EXPECT_EQ(stored(QStringLiteral("002"), newCf, QStringLiteral("001"), "SX_1").toDouble(),
                      0.0);
        }
        EXPECT_TRUE(control(QStringLiteral("Frmmoduli_0"))->isVisible());
        EXPECT_EQ(w().Text1(1)->text().trimmed(), "55,00");
        EXPECT_EQ(SWVARIAZ, 1);
        office.dialogs.answer(vbNo);
        click(QStringLiteral("cmdselprec_1"));
        EXPECT_EQ(lineOf(QStringLiteral("002")) >= 0, c.moved);
        // Put back for the next case.
        elsewhere(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = '002'"), {});
        elsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '002'"), {});
        elsewhere(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_46, FR_67, "
                                 "FR_75) VALUES ('002', ?, 'ALFA SRL', '0', '0', '0')"),
                  {CF_COMPANY});
        w().LISTADICHIARAZIONI();
    }

    // Gone between the list and the double click: nothing is created, and the list is read again.
    elsewhere(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '002'"), {});
    office.dialogs.clear();
    office.dialogs.answer(vbOK);
    doubleClickLine(w().List1(), lineOf(QStringLiteral("002")));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_TRUE(lastBox().startsWith(
        QStringLiteral("La dichiarazione 002 c.f. 01234567890 non e' piu' in archivio")))
        << lastBox().toStdString();
    EXPECT_EQ(sxRows(QStringLiteral("002")), 0);
    EXPECT_FALSE(control(QStringLiteral("Frmmoduli_0"))->isVisible());
    EXPECT_EQ(lineOf(QStringLiteral("002")), -1);
}

} // namespace
