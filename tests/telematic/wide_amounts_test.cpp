// Amounts wider than their field: never cut, the declaration left out of the files whole and
// named with its payee, field code and amount in the message after staging and in the printed
// summary; the declarations around it are written in full.

#include "file_writer.h"
#include "part_builders.h"
#include "platform/printer.h"
#include "staging_fixture.h"
#include "summary.h"
#include "vb.h"
#include "work_list.h"

#include <QDir>

using namespace txtest;

namespace {

// Both codes are 11 characters and are padded by cf16 to the 16 of the key columns. The first
// belongs to the declaration that gets the wide amount, the second to its neighbour.
const QString CFD_WIDE = QStringLiteral("11111111111");
const QString CFD_NEXT = QStringLiteral("22222222222");
const QString PAYEE = QStringLiteral("RSSMRA80A01H501U");

// Each test inserts certifications for companies 001 and 002, stages both declarations, then reads
// the outcome from the shared globals and from SUPPMAGNETICO.
class WideAmounts : public StagingTest
{
protected:
    // An employee certification of `cfd` (company `codazi`) with the amounts of its four rows.
    void employee(const QString &codazi, const QString &cfd,
                  const QList<QMap<QString, QVariant>> &rows)
    {
        // The type in PERC_11 is needed: a payee without one is kept out of the employee work list
        // and named as "tipo percettore mancante".
        addRow("PERCETTORI",
               {{"CODAZI", codazi}, {"CFP", cf16(PAYEE)}, {"PERC_11", "D"}, {"PERC_1", "Rossi"}});
        // CFS equals CFD, so the certification counts as the declarant's own and is not excluded
        // for a differing code.
        const QMap<QString, QVariant> key{
            {"CODAZI", codazi}, {"CFD", cf16(cfd)}, {"CFS", cf16(cfd)}, {"CFP", cf16(PAYEE)}};
        QMap<QString, QVariant> first = key;
        // Merging a map replaces values under equal keys, so a caller may override a key column. A
        // list with fewer than four maps also works: value() yields an empty map, and the row then
        // holds its key columns only.
        first.insert(rows.value(0));
        addRow("QUADROLDIP1", first);
        QMap<QString, QVariant> next = key;
        // The sequence number is not given on insert but read back, and ties rows 2 to 4 to the
        // first one. The maximum is taken over the whole table, so this must directly follow the
        // insert into QUADROLDIP1.
        next.insert("SEQ", DATABASE.scalar("SELECT max(SEQ) FROM QUADROLDIP1"));
        for (int part = 2; part <= 4; ++part) {
            QMap<QString, QVariant> row = next;
            row.insert(rows.value(part - 1));
            addRow(QStringLiteral("QUADROLDIP%1").arg(part), row);
        }
    }

    void fee(const QString &codazi, const QString &cfd, const QMap<QString, QVariant> &amounts)
    {
        // The registry of self-employed payees is one for every company.
        if (DATABASE.scalar("SELECT COUNT(*) FROM PERCPARCELLE").toInt() == 0)
            addRow("PERCPARCELLE", {{"CFP", cf16(PAYEE)}, {"APARC_1", "Rossi"}});
        QMap<QString, QVariant> row{
            {"CODAZI", codazi}, {"CFD", cf16(cfd)}, {"CFS", cf16(cfd)}, {"CFP", cf16(PAYEE)}};
        for (auto it = amounts.begin(); it != amounts.end(); ++it)
            row.insert(it.key(), it.value());
        addRow("QUADROLAUT", row);
    }

    // The cases of one test reuse the same companies, codes and payee, so rows left from the case
    // before would be staged again with the next.
    void emptyTables()
    {
        for (const char *table : {"PERCETTORI", "PERCPARCELLE", "QUADROLDIP1", "QUADROLDIP2",
                                  "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT"})
            DATABASE.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }

    // Stages both declarations, the one under test first.
    void stageBoth()
    {
        // Both parts are switched on so that the same staging serves the employee and the fee
        // cases.
        PartChoices parts;
        parts.employee = true;
        parts.selfEmployed = true;
        // The count and the indexes 0 and 1 follow declarations(); the tests read AZIENDAESCLUSA
        // and NRECORDAZIENDA by the same indexes.
        beginStaging(2);
        StagingHooks hooks;
        hooks.caption = QStringLiteral("txsend");
        stageDeclaration(0, declarations().at(0), parts, hooks);
        stageDeclaration(1, declarations().at(1), parts, hooks);
        endStaging();
    }

    static QStringList declarations()
    {
        return {line(QStringLiteral("001"), CFD_WIDE), line(QStringLiteral("002"), CFD_NEXT)};
    }

    static int stagedOf(const QString &codazi)
    {
        return DATABASE.scalar("SELECT COUNT(*) FROM SUPPMAGNETICO WHERE CODAZI = ?", {codazi})
            .toInt();
    }

    static QString leftOutLine(const char *kind, const char *code, const char *amount)
    {
        // For example "001 11111111111      Lav.Dip. RSSMRA80A01H501U campo DB001076 importo
        // 12345678,90 troppo lungo": the padding of the code adds five blanks before the
        // separating one.
        return QStringLiteral("001 ") + cf16(CFD_WIDE) + QStringLiteral(" ") +
               QString::fromLatin1(kind) + QStringLiteral(" ") + cf16(PAYEE) +
               QStringLiteral(" campo ") + QString::fromLatin1(code) + QStringLiteral(" importo ") +
               QString::fromLatin1(amount) + QStringLiteral(" troppo lungo");
    }
};

TEST_F(WideAmounts, OneDigitTooManyLeavesTheDeclarationOutAndNamesIt)
{
    // Where a code is given, the fitting text is exactly one character shorter than the refused
    // one, so each pair marks the limit of its field: "1234567,89" has 10 characters and passes,
    // "12345678,90" has 11 and does not.
    const struct
    {
        // Goes into SWNONTRONCATI. With 1 the amount is named with two decimals, 12345678901.5 as
        // "12345678901,50"; with 0 the fraction is dropped, 12345678901234.5 becoming
        // "12345678901234".
        int notTruncated;
        bool employee; // else a self-employment fee
        int part;      // the certification row holding the amount
        const char *column;
        double amount;
        const char *code;    // nullptr: the amount is written, nothing left out
        const char *text;    // the amount as named
        const char *fitting; // the neighbour's amount in the same field, as written
    } cases[] = {
        {1, true, 2, "LDIP2_15", 12345678.90, "DB001076", "12345678,90", "1234567,89"},
        {0, true, 1, "LDIP1_40", 12345678901234.5, "DB001050", "12345678901234", "1234567890123"},
        {1, true, 1, "LDIP1_40", 12345678901.5, "DB001050", "12345678901,50", "1234567890,12"},
        // Written into a slot of 16 characters although the field is wider.
        {0, true, 1, "LDIP1_1", 12345678901234500.0, "DB001001", "12345678901234500",
         "1234567890123450"},
        {1, false, 0, "LAUT_4", 123456789012.5, "AU001021", "123456789012,50", "12345678901,25"},
        {0, false, 0, "LAUT_6", 1234567890123450.0, "AU001023", "1234567890123450",
         "123456789012345"},
        // A negative amount this field never writes: nothing is left out, and the text field
        // written next is not taken for it.
        {0, true, 1, "LDIP1_36", -123456789012345.0, nullptr, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.amount);
        emptyTables();
        SWNONTRONCATI = c.notTruncated;
        const QString column = QString::fromLatin1(c.column);
        auto certify = [&](const QString &codazi, const QString &cfd, const QVariant &amount) {
            if (c.employee) {
                QList<QMap<QString, QVariant>> rows{
                    {{"LDIP1_2", 500.0}, {"LDIP1_37", "BNCLGU75B02F205X"}}, {}, {}, {}};
                // Parts count from 1 and the list from 0. All four maps must already be there,
                // since operator[] does not extend the list.
                rows[c.part - 1].insert(column, amount);
                employee(codazi, cfd, rows);
            } else {
                fee(codazi, cfd, {{"LAUT_5", 500.0}, {column, amount}});
            }
        };
        certify("001", CFD_WIDE, c.amount);
        const QString fitting = QString::fromLatin1(c.fitting);
        // The neighbour's amount is parsed from the very text expected in the file, "1234567,89"
        // giving 1234567.89, so input and expectation cannot drift apart. The case without a
        // fitting text uses a plain 10.
        certify("002", CFD_NEXT, fitting.isEmpty() ? QVariant(10.0) : QVariant(vb::CDbl(fitting)));
        stageBoth();

        if (c.code == nullptr) {
            EXPECT_TRUE(DICHIARAZIONIESCLUSE.isEmpty())
                << DICHIARAZIONIESCLUSE.join("|").toStdString();
            EXPECT_GT(stagedOf("001"), 0);
            continue;
        }
        // Comparing the whole list also proves that the neighbour is not named and that the
        // declaration is named once.
        EXPECT_EQ(DICHIARAZIONIESCLUSE,
                  QStringList{leftOutLine(c.employee ? "Lav.Dip." : "Lav.Aut.", c.code, c.text)});
        EXPECT_EQ(AZIENDAESCLUSA, (std::vector<bool>{true, false}));
        EXPECT_EQ(stagedOf("001"), 0);
        EXPECT_EQ(NRECORDAZIENDA.at(0), 0);

        // The neighbour is whole, its amount in the same field written in full.
        QStringList next;
        // The order matters to fieldsOf, which joins a value starting with "+" to the slot read
        // just before it.
        db::Recordset rs = DATABASE.openQuery(
            "SELECT CAMPO FROM SUPPMAGNETICO WHERE CODAZI = '002' ORDER BY SERVIZIO");
        for (; !rs.eof(); rs.moveNext())
            next << rs.text("CAMPO");
        rs.close();
        ASSERT_FALSE(next.isEmpty());
        // Slot values are 16 characters wide, so the padding has to go before the comparison.
        EXPECT_EQ(fieldsOf(next).value(QString::fromLatin1(c.code)).trimmed(), fitting);
        EXPECT_EQ(NRECORDAZIENDA.at(1), next.size());
    }
}

// Follows one staging through the message, the written file and the printed summary, which must
// all agree on what was left out.
TEST_F(WideAmounts, NamedInTheMessageAndTheSummaryAndNeverListedUnderAFile)
{
    SWNONTRONCATI = 0;
    // 14 digits, one more than DB001050 takes when decimals are dropped.
    employee("001", CFD_WIDE, {{{"LDIP1_40", 12345678901234.0}}, {}, {}, {}});
    employee("002", CFD_NEXT, {{{"LDIP1_40", 25.0}}, {}, {}, {}});
    // A certification of the neighbour whose payee is missing from the registry.
    addRow("QUADROLDIP1", {{"CODAZI", "002"},
                           {"CFD", cf16(CFD_NEXT)},
                           {"CFS", cf16(CFD_NEXT)},
                           {"CFP", cf16("NONINANAGRAFICA")},
                           {"LDIP1_1", 10.0}});
    stageBoth();
    ASSERT_EQ(DICHIARAZIONIESCLUSE.size(), 1);
    ASSERT_EQ(CERTIFICATIESCLUSI.size(), 1);

    // The answer is set before the call because the dialog is raised inside it.
    office.dialogs.answer(platform::vbOK);
    reportLeftOut(QStringLiteral("txsend"));
    const QString message = office.dialogs.last().text;
    const QString blocks =
        QStringLiteral("Attenzione !!!\r\rLe seguenti dichiarazioni non sono state inserite "
                       "nel file telematico perche' un importo supera la lunghezza del "
                       "proprio campo:\r\r") +
        DICHIARAZIONIESCLUSE.first() +
        QStringLiteral("\r\rLe seguenti certificazioni non sono state inserite nel file "
                       "telematico:\r\r") +
        CERTIFICATIESCLUSI.first() + QStringLiteral("\r\r");
    // The advice is cut off by the length of these blocks, so a different beginning has to stop
    // the test here.
    ASSERT_TRUE(message.startsWith(blocks)) << message.toStdString();
    // One paragraph for each kind, saying what to do: the amounts, then the missing payee.
    const QStringList advice = message.mid(blocks.size()).split(QStringLiteral("\r\r"));
    ASSERT_EQ(advice.size(), 2) << message.toStdString();
    EXPECT_EQ(advice[0], QStringLiteral("Importo troppo lungo: correggere gli importi indicati e "
                                        "ripetere la generazione."));
    EXPECT_TRUE(advice[1].startsWith(QStringLiteral("Percettore lav.dip. non in anagrafica:")))
        << advice[1].toStdString();

    DIRDESTINAZIONE = office.archive() + QStringLiteral("/invii/");
    QDir().mkpath(DIRDESTINAZIONE);
    MAXRECORD = 7892;
    // The left-out declaration is still in the list handed to the writer, so its absence from the
    // file comes from the staging results and not from this input.
    FileWriterContext context;
    context.declarations = declarations();
    context.caption = QStringLiteral("txsend");
    office.dialogs.answer(platform::vbOK);
    ASSERT_TRUE(CREAFILEMOD770(context));
    const QStringList records = readTelematicFile(DIRDESTINAZIONE + QStringLiteral("MOD77007.001"));
    ASSERT_GT(records.size(), 2);
    // The first and last records are not checked. Those between carry the declarant's code in
    // positions 2 to 17, and more than two records in all guarantees at least one to check.
    for (const QString &r : records.mid(1, records.size() - 2))
        EXPECT_EQ(field(r, 2, 16), cf16(CFD_NEXT));
    ASSERT_EQ(NOMEFILEAZIENDA.size(), 1) << "the declaration left out is under no file";
    EXPECT_EQ(NOMEFILEAZIENDA.first().mid(5, 3), "002");

    platform::RecordingPrinter printer;
    STAMPARESOCONTO(printer, {});
    const QStringList lines = printer.endedJobs().value(0).lines();
    const qsizetype wide =
        lines.indexOf("Dichiarazioni non inserite nei file (importo troppo lungo per il campo):");
    // indexOf gives -1 when the heading was not printed, and the lines after it could not be
    // addressed.
    ASSERT_GE(wide, 0);
    // Wider than the sheet: it goes on, indented, on the next line.
    const QString entry = DICHIARAZIONIESCLUSE.first();
    // The entry has 97 characters. The last blank at or before index 80 is at 69, just ahead of
    // the amount, so the first line ends with "importo" and the next starts with "12345678901234".
    // The indent of 21 is the width of "001 ", the padded code and a blank.
    const qsizetype cut = entry.lastIndexOf(QLatin1Char(' '), 80);
    EXPECT_EQ(lines.at(wide + 1), entry.left(cut));
    EXPECT_EQ(lines.at(wide + 2), QString(21, QLatin1Char(' ')) + entry.mid(cut + 1));
    const qsizetype certifications = lines.indexOf("Certificazioni non inserite nei file:");
    ASSERT_GE(certifications, 0);
    EXPECT_EQ(lines.at(certifications + 1), CERTIFICATIESCLUSI.first());
    // The declaration may appear in the summary, as in the list above, but not on a line that also
    // names a file.
    for (const QString &l : lines)
        EXPECT_FALSE(l.contains("001 " + cf16(CFD_WIDE)) && l.contains("MOD77007"))
            << l.toStdString();
}

} // namespace
