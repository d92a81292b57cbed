/*
 * Builds the records of a small payroll export, writes them out as .T07 files and reads back what
 * an import has stored. Each record function fills one ExportRecord with the values that tests
 * vary and fixed values for the rest. The sample writer combines these records into a whole set,
 * splitting each certification over four files. Company and fiscal codes tie records of different
 * files together, so the same constants have to be passed to every record of one relation. The two
 * query functions at the end turn table rows into text or maps that a test can compare.
 */
#include "import_fixture.h"

#include "db/recordset.h"

#include <QDir>
#include <QFile>

namespace txtest {

using namespace payroll;

// Pads with spaces on the right up to 16 characters: the 11 digits of CFD_001 gain five spaces,
// while a personal code of 16 comes back unchanged. Nothing is cut from a longer code. Tests need
// this form to match the keys the import stores.
QString key16(const QString &code)
{
    return code.leftJustified(16);
}

ExportRecord coverPage(const QString &codazi, const QString &cfd, const QString &name)
{
    ExportRecord r(FRONTE);
    r.set("CODAZI", codazi).set("CFD", cfd).set("FR_3", name).set("FR_2", "");
    r.set("FR_7", "12345").set("FR_13", "").set("FR_20", "200701").set("FR_43", "5");
    r.set("FR_44", "7").set("FR_45", "").set("FR_46", "1").set("FR_103", "20070615");
    r.at(800, "NOT READ"); // positions no field reads
    return r;
}

ExportRecord agent(const QString &codazi, const QString &cfs, const QString &presentedBy)
{
    ExportRecord r(SOSTITUT);
    r.set("CODAZI", codazi).set("CFS", cfs).set("ASOST_1", "fusa srl").set("ASOST_4", "");
    r.set("ASOST_10", presentedBy).set("ASOST_11", "1");
    return r;
}

ExportRecord payee(const QString &codazi, const QString &cfp, const QString &surname,
                   const QString &type, const QString &deceased)
{
    ExportRecord r(ANAGPERC);
    r.set("CODAZI", codazi).set("CFP", cfp).set("PERC_1", surname).set("PERC_2", "mario");
    r.set("PERC_4", "19800101").set("PERC_11", type).set("PERC_13", deceased);
    return r;
}

// The record carries no company code. A fee refers to it by CFP alone, so the same CFP has to be
// passed to both.
ExportRecord freelance(const QString &cfp, const QString &surname)
{
    ExportRecord r(ANAGPARC);
    r.set("CFP", cfp).set("APARC_1", surname).set("APARC_4", "19750412");
    return r;
}

ExportRecord fee(const QString &codazi, const QString &cfd, const QString &cfs, const QString &cfp,
                 double gross)
{
    ExportRecord r(PARCELLE);
    r.set("CODAZI", codazi).set("CFD", cfd).set("CFS", cfs).set("CFP", cfp);
    // The gross amount goes into two fields and a fifth of it into LAUT_8: a fee of 1000 gives
    // 1000, 1000 and 200.
    r.set("LAUT_1", "A").set("LAUT_2", "2006").amount("LAUT_4", gross);
    r.amount("LAUT_7", gross).amount("LAUT_8", gross * 0.2);
    return r;
}

ExportRecord stLine(const QString &codazi, const QString &cfd, const QString &cfs,
                    const QString &period, double withheld)
{
    ExportRecord r(QUADST);
    r.set("CODAZI", codazi).set("CFD", cfd).set("CFS", cfs).set("ST_1", period);
    // Both amounts are the same figure, so the line balances whatever value a test passes.
    r.amount("ST_2", withheld).amount("ST_5", withheld).set("ST_7", "ab").set("ST_10", "1001");
    r.set("ST_14", "20070116");
    return r;
}

Certification certification(const QString &codazi, const QString &cfd, const QString &cfs,
                            const QString &cfp, double income)
{
    Certification c{ExportRecord(QUADIP1), ExportRecord(QUADIP2), ExportRecord(QUADIP3),
                    ExportRecord(QUADIP4)};
    // Only the first part is given the company and payee codes. The other three get no key here,
    // so their place in their own files is what links them to it.
    c.part1.set("CODAZI", codazi).set("CFD", cfd).set("CFS", cfs).set("CFP", cfp);
    // LDIP1_5 is 23 per cent of the income: 20000 gives 4600.
    c.part1.amount("LDIP1_1", income).amount("LDIP1_5", income * 0.23).set("LDIP1_4", "365");
    c.part1.at(758, "S"); // the printed flag of the payroll program is not taken
    c.part2.set("LDIP2_24", "3").set("LDIP2_8", "3");
    c.part3.set("LDIP3_3", "inps").set("LDIP3_6", "111111111111");
    c.part4.set("LDIP4_1", "06").amount("LDIP4_2", 100).set("LDIP4_31", "11");
    return c;
}

void writeCertifications(const QString &folder, const QList<Certification> &certifications)
{
    // The four lists grow in step, so record n of each file belongs to certification n. Skipping
    // or reordering a part in one list would join it to another payee's certification.
    QList<ExportRecord> p1, p2, p3, p4;
    for (const Certification &c : certifications) {
        p1 << c.part1;
        p2 << c.part2;
        p3 << c.part3;
        p4 << c.part4;
    }
    writeExportFile(folder, QUADIP1, p1);
    writeExportFile(folder, QUADIP2, p2);
    writeExportFile(folder, QUADIP3, p3);
    writeExportFile(folder, QUADIP4, p4);
}

void writeSampleExport(const QString &folder)
{
    writeExportFile(folder, FRONTE,
                    {coverPage("001", CFD_001, QString::fromUtf8("Società Nicolò"))});
    writeExportFile(folder, SOSTITUT, {agent("005", CFS_005, "001")});
    // Payee H names D in the last argument, which is how the heir is linked to the deceased. H has
    // no certification of its own below.
    writeExportFile(
        folder, ANAGPERC,
        {payee("001", PAYEE_A, QString::fromUtf8("rossi à")), payee("001", PAYEE_D, "verdi", "C"),
         payee("001", PAYEE_H, "verdi", "E", PAYEE_D), payee("005", PAYEE_B, "bianchi")});
    writeExportFile(folder, ANAGPARC,
                    {freelance(FREE_P, QString::fromUtf8("gallò")), freelance(FREE_Q, "studio")});
    // PAYEE_A appears twice under the same codes, with incomes of 20000 and 1000, so the sample
    // covers a payee with more than one certification. FREE_P does the same for the fees.
    writeCertifications(folder, {certification("001", CFD_001, CFD_001, PAYEE_A, 20000),
                                 certification("001", CFD_001, CFD_001, PAYEE_A, 1000),
                                 certification("001", CFD_001, CFD_001, PAYEE_D, 5000),
                                 certification("005", CFD_001, CFS_005, PAYEE_B, 15000)});
    writeExportFile(folder, PARCELLE,
                    {fee("001", CFD_001, CFD_001, FREE_P, 1000),
                     fee("001", CFD_001, CFD_001, FREE_P, 500),
                     fee("005", CFD_001, CFS_005, FREE_Q, 300)});
    writeExportFile(folder, QUADST,
                    {stLine("001", CFD_001, CFD_001, "200601", 1200),
                     stLine("005", CFD_001, CFS_005, "200602", 300)});
    // The eleventh file is written by hand with two bytes instead of records. Tests that count the
    // export files rely on it: ten come from writeExportFile and one from here.
    QFile sx(folder + "/QUADSX.T07");
    sx.open(QIODevice::WriteOnly);
    sx.write("SX");
}

void writeLongerSectionSt(const QString &folder)
{
    writeExportFile(folder, QUADST,
                    {stLine("001", CFD_001, CFD_001, "200601", 1200),
                     stLine("005", CFD_001, CFS_005, "200602", 300),
                     stLine("001", CFD_001, CFD_001, "200603", 700)});
}

QStringList exportFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.T07"), QStringLiteral("*.t07")}, QDir::Files);
}

QStringList dumpTables(db::Database &database)
{
    // A table missing from this list is left out of the comparison, so a new table written by an
    // import has to be added here.
    static const char *const tables[] = {
        "FRONTESPIZIO", "ANAGSOSTITUTI", "PERCETTORI", "PERCPARCELLE", "QUADROLDIP1", "QUADROLDIP2",
        "QUADROLDIP3",  "QUADROLDIP4",   "QUADROLAUT", "QUADROST",     "QUADROSX"};
    QStringList out;
    for (const char *table : tables) {
        db::Recordset rs = database.openQuery(QStringLiteral("SELECT * FROM ") + table);
        const QStringList fields = rs.fieldNames();
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (const QString &f : fields)
                if (f.compare("SEQ", Qt::CaseInsensitive) != 0)
                    row << f + "=" + rs.value(f).toString();
            // One line per row, such as "QUADROST: CODAZI=001|CFD=...", with the fields in the
            // order the query returns them.
            out << QString::fromLatin1(table) + ": " + row.join('|');
        }
        rs.close();
    }
    // Sorting makes the order of insertion irrelevant. Equal rows stay as repeated lines, so a row
    // stored twice still shows as a difference.
    out.sort();
    return out;
}

// The table name and the condition become part of the SQL text, while values belong in params, one
// for each question mark and in the same order. An empty condition leaves out the WHERE and
// returns the whole table. Ordering by rowid gives a fixed order, so a test can address rows by
// index.
QList<QVariantMap> rowsOf(db::Database &database, const QString &table, const QString &where,
                          const QVariantList &params)
{
    QList<QVariantMap> out;
    db::Recordset rs =
        database.openQuery(QStringLiteral("SELECT * FROM ") + table +
                               (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                               QStringLiteral(" ORDER BY rowid"),
                           params);
    const QStringList fields = rs.fieldNames();
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap row;
        for (const QString &f : fields)
            row.insert(f, rs.value(f));
        out << row;
    }
    rs.close();
    return out;
}

} // namespace txtest
