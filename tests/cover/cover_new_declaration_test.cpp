// A new declaration: the checks of the insert frame in their order, the refusal of a company
// code already in use, and the empty cover page that a confirmed declaration opens.

#include "cover_window_fixture.h"

namespace covertest {
namespace {

// Two company codes are taken from the start: 001 by a cover page and 005 by a row of
// ANAGSOSTITUTI. The refusals tell the two apart by their message, and 005 does not count as a
// cover page in rows().
class CoverNewDeclarationTest : public CoverWindowTest
{
protected:
    void SetUp() override
    {
        CoverWindowTest::SetUp();
        insertRow(QStringLiteral("001"), QStringLiteral("01234567897     "),
                  {{QStringLiteral("FR_3"), QStringLiteral("ACME SPA")}});
        DATABASE.execute(
            QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) "
                           "VALUES (?, ?, ?)"),
            {QStringLiteral("005"), QStringLiteral("BNCLGU80A01F205X"), QStringLiteral("001")});
        refreshList();
    }

    // Opens the insert frame from the banner line and types into it. For a company the surname
    // argument goes into the denomination box and the name is not used.
    void fillFrame(const QString &codazi, const QString &cf, bool person, const QString &surname,
                   const QString &name)
    {
        doubleClickLine(w().List1(), 0);
        ASSERT_TRUE(control<QWidget>(QStringLiteral("FrmInserimento"))->isVisible());
        type(control<EntryBox>(QStringLiteral("TEXTAZI")), codazi);
        type(control<EntryBox>(QStringLiteral("TEXTCF")), cf);
        if (person) {
            // The tick comes before the typing, since it empties the denomination and makes the
            // surname box usable.
            control<CheckBox>(QStringLiteral("Check_PFINS"))->setValue(1);
            type(control<EntryBox>(QStringLiteral("TextCOGNO")), surname);
            type(control<EntryBox>(QStringLiteral("TextNOME")), name);
        } else {
            type(control<EntryBox>(QStringLiteral("TextDENOM")), surname);
        }
    }
};

// One attempt that must be refused. The codes are given as typed, without zeros or blanks in front
// or behind.
struct Refusal
{
    const char *codazi, *cf;
    bool person;
    const char *surname, *name;
    QList<int> answers; // to the questions before the refusal
    const char *message;
    // Also decides the answer in the test: an information or critical box gets OK, a question gets
    // No.
    int icon;
    const char *marked; // the box marked, "" for none
};

// Code 1 with the fiscal code of 001 is an existing declaration; code 2 with it is a fiscal code
// already present; code 1 with another fiscal code is a company code in use. Ten or twelve digits
// fail on length, and 01234567890 fails on its check digit, which should be 7. With no company
// code and that same number, the question about the number comes first and, after Yes, the missing
// code is reported.
const Refusal refusals[] = {
    {"1",
     "01234567897",
     false,
     "X",
     "",
     {},
     "Dichiarazione esistente !!!!",
     platform::vbCritical,
     ""},
    {"2",
     "01234567897",
     false,
     "X",
     "",
     {},
     "Attenzione !!! Frontespizio gia' esistente con codice fiscale 01234567897",
     platform::vbInformation,
     "TEXTCF"},
    {"3",
     "1234567890",
     false,
     "X",
     "",
     {},
     "Lunghezza partita IVA errata",
     platform::vbInformation,
     "TEXTCF"},
    {"3",
     "123456789012",
     false,
     "X",
     "",
     {},
     "Lunghezza partita IVA errata",
     platform::vbInformation,
     "TEXTCF"},
    {"3",
     "RSSMRA70A01H50",
     false,
     "X",
     "",
     {},
     "Lunghezza codice fiscale errata",
     platform::vbInformation,
     "TEXTCF"},
    {"3",
     "01234567890",
     false,
     "X",
     "",
     {},
     "Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?",
     platform::vbQuestion,
     "TEXTCF"},
    {"3",
     "RSSMRA70A01H501A",
     false,
     "X",
     "",
     {},
     "Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente",
     platform::vbInformation,
     "TEXTCF"},
    {"",
     "01234567890",
     false,
     "X",
     "",
     {vbYes},
     "Inserire Codice Azienda",
     platform::vbInformation,
     "TEXTAZI"},
    {"000",
     "RSSMRA70A01H501S",
     false,
     "X",
     "",
     {},
     "Inserire Codice Azienda",
     platform::vbInformation,
     "TEXTAZI"},
    {"1",
     "RSSMRA70A01H501S",
     false,
     "X",
     "",
     {},
     "Attenzione !!! Codice azienda 001 gia' utilizzato dalla dichiarazione con codice fiscale "
     "01234567897",
     platform::vbInformation,
     "TEXTAZI"},
    {"5",
     "RSSMRA70A01H501S",
     false,
     "X",
     "",
     {},
     "Attenzione !!! Codice azienda 005 gia' utilizzato dal sostituto d'imposta con codice "
     "fiscale BNCLGU80A01F205X",
     platform::vbInformation,
     "TEXTAZI"},
    {"6", "", false, "X", "", {}, "Inserire Codice Fiscale", platform::vbInformation, "TEXTCF"},
    {"6",
     "RSSMRA70A01H501S",
     true,
     "",
     "MARIO",
     {},
     "Inserire Cognome",
     platform::vbInformation,
     "TextCOGNO"},
    {"6",
     "RSSMRA70A01H501S",
     true,
     "ROSSI",
     " ",
     {},
     "Inserire Nome",
     platform::vbInformation,
     "TextNOME"},
    {"6",
     "RSSMRA70A01H501S",
     false,
     "  ",
     "",
     {},
     "Inserire Denominazione",
     platform::vbInformation,
     "TextDENOM"},
};

// Several cases end in the same message, so the trace carries a running number as well as the
// text.
TEST_F(CoverNewDeclarationTest, RefusalsInTheirOrderMarkTheBoxAndKeepTheFrame)
{
    int number = 0;
    for (const Refusal &r : refusals) {
        ++number;
        SCOPED_TRACE(testing::Message() << "case " << number << ": " << r.message);
        fillFrame(QString::fromLatin1(r.codazi), QString::fromLatin1(r.cf), r.person,
                  QString::fromLatin1(r.surname), QString::fromLatin1(r.name));
        // Boxes raised while the frame was being filled are dropped, so those checked below come
        // from the confirm button.
        office.dialogs.clear();
        // The answers to earlier questions are queued ahead of the one that closes the refusal, in
        // the order the boxes appear.
        for (int a : r.answers)
            office.dialogs.answer(a);
        // The malformed VAT number comes as a question and is answered No. The malformed fiscal
        // code has the information icon, so it is answered OK, and that too must keep the frame
        // open.
        office.dialogs.answer(
            r.icon == platform::vbInformation || r.icon == platform::vbCritical ? vbOK : vbNo);
        click(QStringLiteral("CmdInserimento_0"));
        ASSERT_FALSE(office.dialogs.shown().isEmpty());
        EXPECT_EQ(office.dialogs.last().text, QString::fromLatin1(r.message));
        EXPECT_EQ(office.dialogs.last().icon, r.icon);
        EXPECT_EQ(office.dialogs.last().title, w().windowTitle());
        EXPECT_TRUE(control<QWidget>(QStringLiteral("FrmInserimento"))->isVisible());
        EXPECT_EQ(w().currentPage(), 0);
        // The five boxes are all looked at, so a mark left over from the previous case is noticed.
        // An empty expected name matches none of them, which means that no box may be marked.
        for (const char *name : {"TEXTAZI", "TEXTCF", "TextCOGNO", "TextNOME", "TextDENOM"}) {
            auto *box = control<EntryBox>(QString::fromLatin1(name));
            EXPECT_EQ(marked(box), qstrcmp(name, r.marked) == 0) << name;
            if (qstrcmp(name, r.marked) == 0) {
                EXPECT_TRUE(box->hasFocus()) << name;
            }
        }
        EXPECT_EQ(rows(), 1);
        // Whichever check refused, the table must be left on this index for the code that uses it
        // next.
        EXPECT_EQ(RSFRONTESPIZIO.index(), QStringLiteral("CHIAVE"));
    }
}

TEST_F(CoverNewDeclarationTest, ConfirmedCompanyOpensAnEmptyPageAndIsStoredOnlyByAStore)
{
    doubleClickLine(w().List1(), 0);
    auto *azi = control<EntryBox>(QStringLiteral("TEXTAZI"));
    type(azi, QStringLiteral("7"));
    // A personal fiscal code goes with a denomination here. The frame accepts it, since the tick
    // and not the form of the code makes a natural person.
    type(control<EntryBox>(QStringLiteral("TEXTCF")), QStringLiteral("rssmra70a01h501s"));
    // Read after TEXTCF was typed, because the zeros are added when the focus leaves the box.
    EXPECT_EQ(azi->text(), QStringLiteral("007")) << "filled with zeros on leaving the box";
    type(control<EntryBox>(QStringLiteral("TextDENOM")), QStringLiteral("beta srl"));
    click(QStringLiteral("CmdInserimento_0"));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    ASSERT_EQ(w().currentPage(), 1);
    EXPECT_TRUE(w().Check1(4)->hasFocus());
    EXPECT_EQ(w().Text1(3)->text(), QStringLiteral("BETA SRL"));
    // Boxes nobody filled show their cleared form, 0 for a number and zeros between slashes for a
    // date.
    EXPECT_EQ(w().Text1(8)->text(), QStringLiteral("0"));
    EXPECT_EQ(w().Text1(13)->text(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(), QStringLiteral("BETA SRL"));
    // Before the first store the code has no blank in front; the stored declaration shows " 007"
    // at the end of this test.
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabAZI"))->text(), QStringLiteral("007"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCF"))->text(), QStringLiteral("RSSMRA70A01H501S"));
    EXPECT_EQ(SWNUOVO, 1);
    EXPECT_EQ(SWVARIAZ, 0);
    // The new declaration has no row yet, so there is no place in the table from which to step
    // back or forward.
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("cmdfronprec"))->isEnabled());
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("cmdfronsuc"))->isEnabled());
    EXPECT_EQ(rows(), 1) << "confirmation writes nothing";

    // Leaving before any edit asks nothing and leaves no row.
    click(QStringLiteral("cmdselprec"));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_EQ(rows(), 1);
    // The banner and declaration 001: the abandoned one left no line.
    EXPECT_EQ(w().List1()->count(), 2);

    // Confirmed again and stored, the row exists under the padded keys.
    doubleClickLine(w().List1(), 0);
    EXPECT_EQ(azi->text(), QString()) << "the frame opens empty";
    type(azi, QStringLiteral("7"));
    type(control<EntryBox>(QStringLiteral("TEXTCF")), QStringLiteral("RSSMRA70A01H501S"));
    type(control<EntryBox>(QStringLiteral("TextDENOM")), QStringLiteral("beta srl"));
    click(QStringLiteral("CmdInserimento_0"));
    // The store runs checks that the confirmation does not, so the head office boxes have to be
    // filled first.
    fillCompanyMinimum();
    click(QStringLiteral("cmdmemorizza"));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    // The personal code has sixteen characters already and needs no blanks to make the key.
    EXPECT_EQ(
        stored(QStringLiteral("007"), QStringLiteral("RSSMRA70A01H501S"), QStringLiteral("FR_3"))
            .toString(),
        QStringLiteral("BETA SRL"));
    // From here on the row exists, so the next button works again.
    EXPECT_EQ(SWNUOVO, 0);
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("cmdfronsuc"))->isEnabled());
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabAZI"))->text(), QStringLiteral(" 007"));
}

TEST_F(CoverNewDeclarationTest, NaturalPersonFrameAndPage)
{
    doubleClickLine(w().List1(), 0);
    auto *pf = control<CheckBox>(QStringLiteral("Check_PFINS"));
    auto *denom = control<EntryBox>(QStringLiteral("TextDENOM"));
    auto *cogno = control<EntryBox>(QStringLiteral("TextCOGNO"));
    // Text is put into the denomination first, so that the tick has something to empty.
    type(denom, QStringLiteral("typed before"));
    QTest::mouseClick(pf, Qt::LeftButton, {}, QPoint(pf->width() - 6, pf->height() / 2));
    ASSERT_EQ(pf->value(), 1);
    EXPECT_EQ(denom->text(), QString()) << "ticking empties the denomination";
    EXPECT_FALSE(denom->isEnabled());
    EXPECT_TRUE(cogno->isEnabled());
    type(control<EntryBox>(QStringLiteral("TEXTAZI")), QStringLiteral("9"));
    type(control<EntryBox>(QStringLiteral("TEXTCF")), QStringLiteral("RSSMRA70A01H501S"));
    // The surname box can be typed into because the tick above has enabled it.
    type(cogno, QStringLiteral("rossi"));
    type(control<EntryBox>(QStringLiteral("TextNOME")), QStringLiteral("mario"));
    click(QStringLiteral("CmdInserimento_0"));
    ASSERT_EQ(w().currentPage(), 1);
    // The choice made in the frame carries over to the page, both as the window's switch and as
    // the tick of Check_PF.
    EXPECT_EQ(w().SWPERSFISICA, 1);
    EXPECT_EQ(control<CheckBox>(QStringLiteral("Check_PF"))->value(), 1);
    // Box 3 holds the surname here and the denomination for a company; the first name has box 2 to
    // itself.
    EXPECT_EQ(w().Text1(3)->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(w().Text1(2)->text(), QStringLiteral("MARIO"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("LabCOGNODEN"))->text(),
              QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("testate3_9"))->text(),
              QStringLiteral("PERSONE FISICHE"));
    // The boxes of the two kinds of subject exclude each other: the date in box 13 is open to a
    // person, while the head office town in box 21 is closed.
    EXPECT_TRUE(w().Text1(13)->isEnabled());
    EXPECT_FALSE(w().Text1(21)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(QStringLiteral("CMDAPRILIST_0"))->isEnabled());
    EXPECT_TRUE(control<QPushButton>(QStringLiteral("CMDAPRILIST_4"))->isEnabled());
}

} // namespace
} // namespace covertest
