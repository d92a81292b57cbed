// A filled declaration printed whole to the PDF printer, read back as a clerk would file it: no
// printed word over another, nothing at the sheet's edge. The cover page's surname and the
// payee's birthplace are as long as their boxes take, so that they meet the boxes beside them.

#include "pdf_words.h"
#include "print_window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace printtest;
using namespace platform;

namespace {

const QString PAYEE = QStringLiteral("BNCLRA75C41F205Z");

TEST_F(PrintWindowTest, AFilledDeclarationPrintsNoWordOverAnotherAndNothingAtTheEdge)
{
    // The pages are read back with this external tool; without it the test is skipped before any
    // setting or row is changed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is installed by scripts/setup";
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    const PdfScope pdf;
    DATABASE = db::Database::open(office.yearDatabase());
    // With one cover page left, the button that chooses all the declarations chooses only 001, and
    // each PDF in the folder belongs to it.
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI <> ?"),
                     {QStringLiteral("001")});
    // The long surname goes into FR_3. The pieces looked for at the end, ROSSINI and VALLE, come
    // from its start and from further along, so a surname cut short after its first words would be
    // noticed.
    DATABASE.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = ?, FR_15 = ?, FR_16 = ?, FR_17 = ?, "
                       "FR_44 = ?, FR_45 = ?, FR_46 = ? WHERE CODAZI = ?"),
        {QStringLiteral("ROSSINI BIANCHERI DELLA VALLE DI SANT'ANNA"), QStringLiteral("MILANO"),
         QStringLiteral("MI"), QStringLiteral("VIA DEI MILLE 12"), QStringLiteral("00000001"),
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("001")});
    DATABASE.execute(
        QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_2, PERC_4, PERC_5, "
                       "PERC_6, PERC_11) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("001"), PAYEE, QStringLiteral("BIANCHI"), QStringLiteral("LAURA"),
         QStringLiteral("19750301"), QStringLiteral("SAN GIOVANNI IN PERSICETO DI BOLOGNA"),
         QStringLiteral("BO"), QStringLiteral("D")});
    // No SEQ is given here: the row receives it on insertion, and it is read back below for the
    // tables that go with this one.
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("001"), CF_PERSON, CF_PERSON, PAYEE});
    // The highest SEQ is taken to be that of the row just inserted. The three rows that follow
    // must carry the same value, together with the same codes, to belong to the same employee
    // record.
    const QVariant seq = DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLDIP1"));
    // A table name cannot be bound to a question mark as the values are, so it is put into the
    // statement's text with arg.
    for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        DATABASE.execute(
            QStringLiteral("INSERT INTO %1 (CODAZI, CFD, CFS, CFP, SEQ) VALUES (?, ?, ?, ?, ?)")
                .arg(QLatin1String(table)),
            {QStringLiteral("001"), CF_PERSON, CF_PERSON, PAYEE, seq});
    // There is no WHERE, so each row of the table takes these two amounts.
    DATABASE.execute(QStringLiteral("UPDATE QUADROLDIP1 SET LDIP1_1 = ?, LDIP1_5 = ?"),
                     {25000.5, 5000.25});
    DATABASE.execute(
        QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1, APARC_2, APARC_4) "
                       "VALUES (?, ?, ?, ?)"),
        {PAYEE, QStringLiteral("BIANCHI"), QStringLiteral("LAURA"), QStringLiteral("19750301")});
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_1, LAUT_2, LAUT_4, "
                       "LAUT_14) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("001"), CF_PERSON, CF_PERSON, PAYEE, QStringLiteral("A"),
         QStringLiteral("2006"), 1234.56, QStringLiteral("N")});
    // ST_10 holds 1001, one of the values looked for on the printed pages, and ST_2 and ST_5 hold
    // an amount that begins with 1234, as the self-employment row does.
    DATABASE.execute(
        QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2, ST_5, ST_10, ST_14) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("001"), CF_PERSON, CF_PERSON, QStringLiteral("200601"), 1234.5, 1234.5,
         QStringLiteral("1001"), QStringLiteral("20060216")});
    DATABASE.execute(
        QStringLiteral(
            "INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2) VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("001"), CF_PERSON, QStringLiteral("001"), 100.0, 100.0});
    DATABASE.close();
    // The window is loaded once the rows are in place, because loading is what fills its lists of
    // declarations from the cover pages.
    load();
    click(QStringLiteral("Option2_0"));
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("Cmdselquadri"));
    // The identification at the head of the cover page, with the surname and first name.
    if (!control<QCheckBox>(QStringLiteral("CheckDESCR"))->isChecked())
        click(QStringLiteral("CheckDESCR"));
    // The answer is queued before the click, since the closing message comes up while the click is
    // still being handled.
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));

    const QStringList pdfs = QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // Pages are added up over all the files, so the total does not depend on how the run divides
    // them. The least expected is 3 for the cover page, 1 for ST, 1 for SX, 4 for the employee and
    // 1 for self-employment, which makes 10.
    int pages = 0;
    QStringList printed, faults;
    for (const QString &name : pdfs) {
        int count = 0;
        const QList<Word> w = words(QDir(folder.path()).filePath(name), &count);
        pages += count;
        for (const Word &word : w)
            printed << word.text;
        // Each file is checked by itself, as words of different files share no sheet; the file's
        // name goes along so that a fault can be traced to it.
        faults << layoutFaults(w, name);
    }
    // Cover page, ST, SX, the employee's four pages and the self-employment page.
    EXPECT_GE(pages, 10);
    // The comparison is with whole words, not parts of them: 1234 is found only where the figures
    // before the decimals stand as a word of their own. These checks also keep the test from
    // passing on blank pages, which would have no faults either.
    for (const char *value : {"ROSSINI", "VALLE", "PERSICETO", "BO", "1234", "1001"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(value))) << value;
    // The faults of all the files are shown together, so one failed run tells everything that has
    // to be moved.
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
