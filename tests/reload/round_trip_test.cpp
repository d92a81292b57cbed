// The whole way round: the sample office written to a telematic file by the suite's own writer,
// read back into an empty year database, compared field by field with what was written.

#include "codepage.h"
#include "database_access.h"
#include "declaration_list.h"
#include "employee.h"
#include "file_writer.h"
#include "full_import.h"
#include "import_fixture.h"
#include "intake.h"
#include "load.h"
#include "load_listed.h"
#include "loaded_copies.h"
#include "office_generator.h"
#include "payee_counts.h"
#include "record_g_maps.h"
#include "reload_values.h"
#include "section_flags.h"
#include "staged_copy.h"
#include "staging_fixture.h"
#include "telematic_records.h"
#include "tests/support/telematic_builder.h"
#include "written_office.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <span>
#include <tuple>

namespace {

using Row = QVariantMap;

class RoundTrip : public txtest::WrittenOffice
{
protected:
    // Stages the file and loads its one declaration under its own company code.
    // `choose` ticks the options of the load choice.
    reload::LoadContext reloadFile(const QString &path, const QString &codazi,
                                   const std::function<void(reload::LoadContext &)> &choose = {})
    {
        return reloadFiles({path}, codazi, choose);
    }

    // The same with the diskettes of one file, read together as the window reads them.
    reload::LoadContext reloadFiles(const QStringList &paths, const QString &codazi,
                                    const std::function<void(reload::LoadContext &)> &choose = {})
    {
        reload::IntakeState state = reload::beginLoad(DATABASE);
        QList<QByteArray> files;
        for (const QString &path : paths)
            files << reload::readChecked(path);
        reload::stageFiles(DATABASE, files, state, true);
        const QList<reload::ListedDeclaration> listed = reload::listDeclarations(DATABASE);
        EXPECT_EQ(listed.size(), 1);
        const reload::ListedDeclaration declaration = listed.value(0);
        // The declaration is loaded, as the window loads it, from the intake's copy: it lists
        // and gives every staged row as the table does.
        EXPECT_TRUE(state.staged);
        const QList<reload::ListedDeclaration> copied =
            reload::listDeclarations(DATABASE, state.staged.get());
        EXPECT_EQ(copied.size(), 1);
        EXPECT_EQ(copied.value(0).line, declaration.line);
        EXPECT_EQ(copied.value(0).rows.first, declaration.rows.first);
        EXPECT_EQ(copied.value(0).rows.last, declaration.rows.last);
        const QString cfd = reload::lineFiscalCode(declaration.line);
        const reload::StagedRows fromTable =
            reload::readStagedRows(DATABASE, cfd, declaration.rows);
        const reload::StagedRows fromCopy =
            reload::readStagedRows(DATABASE, cfd, declaration.rows, state.staged.get());
        EXPECT_EQ(fromCopy.byType.keys().size(), fromTable.byType.keys().size());
        for (auto t = fromTable.byType.cbegin(); t != fromTable.byType.cend(); ++t) {
            const QList<reload::StagedSlot> copy = fromCopy.byType.value(t.key());
            EXPECT_EQ(copy.size(), t->size()) << t.key().toLatin1();
            for (qsizetype i = 0; i < std::min(copy.size(), t->size()); ++i) {
                EXPECT_EQ(copy[i].campo, t->at(i).campo);
                EXPECT_EQ(copy[i].cfp, t->at(i).cfp);
                EXPECT_EQ(copy[i].cfp.isNull(), t->at(i).cfp.isNull());
                EXPECT_EQ(copy[i].seq, t->at(i).seq);
                EXPECT_EQ(copy[i].servizio, t->at(i).servizio);
            }
        }
        reload::LoadContext context;
        context.intake = state.staged;
        context.modules = state.modules;
        context.CODAZICARICO = codazi;
        context.CFDCARICO = reload::lineFiscalCode(declaration.line);
        context.listLine = declaration.line;
        context.rows = declaration.rows;
        if (choose)
            choose(context);
        reload::RICARICAMOD770(DATABASE, context);
        return context;
    }
};

// The writer puts no character into a file that the reload refuses: a name holding control
// characters or a byte the code page leaves undefined is written with "?" in their place, and
// the counts of record Z are those of the file.
TEST_F(RoundTrip, AFileTheSuiteWritesIsNeverRefused)
{
    const QString path = writeSampleFile([] {
        DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_1 = ?"),
                         {QStringLiteral("ROSSI\r\nBIS\t") + QChar(0x1A) + QChar(0x81) +
                          QChar(0x9D) + QChar(0x7F)});
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = ?"),
                         {QStringLiteral("ALFA") + QChar(0) + QStringLiteral("BETA")});
    });
    emptyYearDatabase();
    reload::IntakeState state = reload::beginLoad(DATABASE);
    try {
        reload::RICARICA(DATABASE, path, state, true);
    } catch (const reload::FramingError &e) {
        ADD_FAILURE() << "record " << e.record << ": " << e.reason.toStdString();
    }
    EXPECT_EQ(state.SWRECORDLETTI, 1);
}

// What the file cannot carry back, field by field: the value the reload gives and why.
struct Difference
{
    const char *field;
    const char *reloaded;
    const char *reason;
};
constexpr Difference COVER_DIFFERENCES[] = {
    {"FR_81", "                ", "the auditor's code is read as it stands: 16 characters"},
    {"FR_84", "    ", "codes are read as they stand: the writer's blanks for an empty one"},
    {"FR_85", "    ", "codes are read as they stand: the writer's blanks for an empty one"},
    {"FR_26", "0", "an empty number is written as zeros and read back as text"},
    {"FR_27", "00", "an empty number is written as zeros and read back as text"},
    {"FR_28", "0", "an empty number is written as zeros and read back as text"},
    {"FR_29", "00000000000", "an empty number is written as zeros and read back as text"},
    {"FR_48", "00000", "an empty number is written as zeros and read back as text"},
    {"FR_55", "00000000000000000", "an empty number is written as zeros and read back as text"},
    {"FR_56", "000000", "an empty number is written as zeros and read back as text"},
    {"FR_82", "0", "an empty number is written as zeros and read back as text"},
    {"FR_92", "00000", "an empty number is written as zeros and read back as text"},
    {"FR_98", "000", "an empty number is written as zeros and read back as text"},
    {"FR_61", "0", "not in the record: the cover page's default"},
};

TEST_F(RoundTrip, CoverPageComesBackAsItWasWritten)
{
    // The sample's cover page, completed with the blocks the payroll export leaves empty.
    const QString path = writeSampleFile(QStringLiteral(
        "UPDATE FRONTESPIZIO SET FR_8 = '0612345678', FR_10 = 'INFO@ALFA.IT', FR_21 = 'ROMA', "
        "FR_22 = 'RM', FR_23 = 'VIA ROMA 1', FR_24 = '00100', FR_15 = 'MILANO', FR_16 = 'MI', "
        "FR_17 = 'VIA DANTE 2', FR_18 = '20100', FR_30 = 'VRDLGU70A01F205X', FR_31 = '01', "
        "FR_32 = 'VERDI', FR_33 = 'LUIGI', FR_34 = 'M', FR_35 = '19700101', FR_36 = 'MILANO', "
        "FR_37 = 'MI', FR_38 = 'MILANO', FR_39 = 'MI', FR_40 = '20100', FR_41 = 'VIA VERDI 3', "
        "FR_42 = '021234567', FR_86 = 'BNCLCU60A01H501X', FR_87 = 'BIANCHI', FR_88 = 'LUCA', "
        "FR_89 = 'TORINO', FR_90 = 'TO', FR_94 = 'CORSO FRANCIA', FR_47 = '12345678901', "
        "FR_51 = '20070320', FR_49 = '1', FR_62 = '1', FR_63 = '1'"));
    const QList<Row> source = rows(QStringLiteral("FRONTESPIZIO"));
    ASSERT_EQ(source.size(), 1);
    emptyYearDatabase();
    const reload::LoadContext loaded =
        reloadFile(path, source[0].value(QStringLiteral("CODAZI")).toString());
    EXPECT_EQ(loaded.SWCARICATO, 1);
    const QList<Row> back = rows(QStringLiteral("FRONTESPIZIO"));
    ASSERT_EQ(back.size(), 1);
    QStringList differences;
    for (auto it = source[0].begin(); it != source[0].end(); ++it) {
        const QString was = it.value().toString();
        const QString now = back[0].value(it.key()).toString();
        QString expected = was;
        for (const Difference &d : COVER_DIFFERENCES)
            if (it.key() == QLatin1String(d.field))
                expected = QString::fromLatin1(d.reloaded);
        if (now != expected)
            differences << it.key() + QStringLiteral(": '") + was + QStringLiteral("' -> '") + now +
                               QStringLiteral("'");
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// What the file does not carry back of the sections and the self-employed payees: the value the
// reload gives the field, whatever the source held, and why.
struct SectionDifference
{
    const char *table, *field, *reloaded, *reason;
};
constexpr SectionDifference SECTION_DIFFERENCES[] = {
    {"QUADROST", "ST_12", "0", "the treasury box is written as a flag, 0 when not ticked"},
    {"QUADROST", "ST_9", "", "not in the file: the column's default"},
    {"QUADROLAUT", "LAUT_14", "", "the printed flag is not in the file: the column's default"},
    {"PERCPARCELLE", "APARC_15", "0", "the heir flag is written as a flag, 0 when not set"},
    {"PERCPARCELLE", "APARC_8", "  ", "the province is kept at exactly two characters"},
    {"PERCPARCELLE", "APARC_9", "0 ", "an absent region code is 0, kept at two characters"},
    {"ANAGSOSTITUTI", "ASOST_1", "", "the file names an agent by its fiscal code only"},
};

// A foreign self-employed payee (no fiscal code in the file) whose five fees, every amount
// filled, take more than one record.
const QString FOREIGN = QStringLiteral("*STRANIERO000001");

void completeForeign()
{
    const QVariantMap model =
        txtest::rowsOf(DATABASE, QStringLiteral("PERCPARCELLE"), QStringLiteral("CFP = ?"),
                       {txtest::FREE_P.leftJustified(16)})
            .value(0);
    ASSERT_FALSE(model.isEmpty());
    QStringList names, marks;
    QVariantList values;
    QVariantMap payee = model;
    payee.insert(QStringLiteral("CFP"), FOREIGN);
    payee.insert(QStringLiteral("APARC_1"), QStringLiteral("SMITH"));
    payee.insert(QStringLiteral("APARC_14"), QStringLiteral("069"));
    for (auto it = payee.begin(); it != payee.end(); ++it) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << it.value();
    }
    DATABASE.execute(QStringLiteral("INSERT INTO PERCPARCELLE (%1) VALUES (%2)")
                         .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
    const QVariantMap fee = txtest::rowsOf(DATABASE, QStringLiteral("QUADROLAUT")).value(0);
    for (int n = 1; n <= 5; ++n) {
        QVariantMap row = fee;
        row.remove(QStringLiteral("SEQ"));
        row.insert(QStringLiteral("CFP"), FOREIGN);
        for (int f = 4; f <= 22; ++f)
            if (f != 14)
                row.insert(QStringLiteral("LAUT_%1").arg(f), 100.0 * n + f);
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << QLatin1Char('"') + it.key() + QLatin1Char('"');
            marks << QStringLiteral("?");
            values << it.value();
        }
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (%1) VALUES (%2)")
                             .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                         values);
    }
    // The cover page's counter as the cover page recounts it after such changes.
    const QVariantMap cover = txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).value(0);
    const QString codazi = cover.value(QStringLiteral("CODAZI")).toString();
    const QString cfd = cover.value(QStringLiteral("CFD")).toString();
    DATABASE.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET FR_44 = ? WHERE CODAZI = ? AND CFD = ?"),
        {payeecount::payees(DATABASE, payeecount::Family::SelfEmployment, codazi, cfd), codazi,
         cfd});
}

// The agents' company codes by fiscal code.
QMap<QString, QString> agentCodes()
{
    QMap<QString, QString> codes;
    for (const QVariantMap &row : txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")))
        codes.insert(row.value(QStringLiteral("CFS")).toString(),
                     row.value(QStringLiteral("CODAZI")).toString());
    return codes;
}

// The rows of a table as sorted text, without the numbers the database gives; with `source`
// the fields the file does not carry take the reload's value, and the agents' company codes
// the codes the reload gave them.
QStringList dump(const QString &table, const QMap<QString, QString> &renumber = {},
                 bool source = false,
                 std::span<const SectionDifference> differences = SECTION_DIFFERENCES)
{
    QStringList out;
    for (QVariantMap row : txtest::rowsOf(DATABASE, table)) {
        if (source) {
            for (const SectionDifference &d : differences)
                if (table == QLatin1String(d.table))
                    row.insert(QString::fromLatin1(d.field), QString::fromLatin1(d.reloaded));
            const QString code = row.value(QStringLiteral("CODAZI")).toString();
            if (renumber.contains(code))
                row.insert(QStringLiteral("CODAZI"), renumber.value(code));
        }
        QStringList fields;
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key() != QLatin1String("SEQ") || table == QLatin1String("QUADROSX"))
                fields << it.key() + QLatin1Char('=') + it.value().toString();
        out << fields.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// The rows of `was` that `now` lacks and those it has besides, as a message; empty when each
// holds the rows of the other.
QString missingAndExtra(const QStringList &was, const QStringList &now)
{
    QStringList missing, extra;
    for (const QString &r : was)
        if (!now.contains(r))
            missing << r;
    for (const QString &r : now)
        if (!was.contains(r))
            extra << r;
    if (missing.isEmpty() && extra.isEmpty())
        return {};
    return QStringLiteral("missing:\n") + missing.join(u'\n') + QStringLiteral("\nextra:\n") +
           extra.join(u'\n');
}

TEST_F(RoundTrip, SectionsAndSelfEmploymentComeBack)
{
    const QString path = writeSampleFile(completeForeign);
    const char *const tables[] = {"QUADROST", "QUADROSX", "QUADROLAUT", "PERCPARCELLE",
                                  "ANAGSOSTITUTI"};
    const QMap<QString, QString> sourceAgents = agentCodes();
    const QList<QVariantMap> cover = txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"));
    ASSERT_EQ(cover.size(), 1);
    // The source's rows, kept in a copy of the database file for the comparison.
    const QString copy = office.root() + QStringLiteral("/source.mdb");
    closeTables();
    CHIUDIDATABASE();
    ASSERT_TRUE(QFile::copy(office.yearDatabase(), copy));
    office.openYearDatabase();
    emptyYearDatabase();
    const reload::LoadContext loaded =
        reloadFile(path, cover[0].value(QStringLiteral("CODAZI")).toString());
    // The agents get the first free codes of the empty database.
    QMap<QString, QString> renumber;
    const QMap<QString, QString> reloadedAgents = agentCodes();
    for (auto it = sourceAgents.begin(); it != sourceAgents.end(); ++it)
        renumber.insert(it.value(), reloadedAgents.value(it.key()));
    QMap<QString, QStringList> back;
    for (const char *table : tables)
        back.insert(QString::fromLatin1(table), dump(QString::fromLatin1(table)));
    const QVariantMap reloadedCover =
        txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).value(0);

    CHIUDIDATABASE();
    ASSERT_TRUE(QFile::remove(office.yearDatabase()));
    ASSERT_TRUE(QFile::copy(copy, office.yearDatabase()));
    office.openYearDatabase();
    for (const char *table : tables) {
        const QString differ = missingAndExtra(dump(QString::fromLatin1(table), renumber, true),
                                               back.value(QString::fromLatin1(table)));
        EXPECT_TRUE(differ.isEmpty()) << table << "\n" << differ.toStdString();
    }
    // The counters: payees of self-employment counted as the cover page counts them, and the
    // marks of the sections the file carries.
    for (const char *field : {"FR_44", "FR_45", "FR_46"})
        EXPECT_EQ(reloadedCover.value(QString::fromLatin1(field)).toString(),
                  cover[0].value(QString::fromLatin1(field)).toString())
            << field;
    EXPECT_EQ(loaded.SWCARICATO, 1);
}

} // namespace

namespace {

const QString PAYEE_S = QStringLiteral("SXSLCU70A01H501K"); // six certifications

// What the file does not carry back of the employees and their certifications: the value the
// reload gives, and why; `cfp` limits a difference to one payee.
struct EmployeeDifference
{
    const char *table, *field, *reloaded, *reason, *cfp = nullptr;
};
const EmployeeDifference EMPLOYEE_DIFFERENCES[] = {
    {"PERCETTORI", "PERC_8", "                                        ",
     "the fiscal domicile is stored blank-filled to its width"},
    {"PERCETTORI", "PERC_9", "  ", "the fiscal domicile is stored blank-filled to its width"},
    {"PERCETTORI", "PERC_16", "                                        ",
     "the fiscal domicile is stored blank-filled to its width"},
    {"PERCETTORI", "PERC_17", "  ", "the fiscal domicile is stored blank-filled to its width"},
    {"PERCETTORI", "PERC_13", "VRDNNA70D44L219Z",
     "the deceased named on an heir's certification is linked to the heir", "VRDGPP40C03L219Y"},
    {"QUADROLDIP1", "LDIP1_57", "N", "the printed flag is not in the file: not yet printed"},
    {"QUADROLDIP2", "LDIP2_16", "", "a day count of 0 is not written; its text comes back empty"},
    {"QUADROLDIP2", "LDIP2_24", "03", "the years of a period are two digits"},
    {"QUADROLDIP2", "LDIP2_25", "00", "the months of a period are two digits"},
    {"QUADROLDIP3", "LDIP3_3", "",
     "the writer puts only a number in this box; the sample's text is not written"},
    {"QUADROLDIP3", "LDIP3_4", "0", "a box not ticked comes back as the flag 0"},
    {"QUADROLDIP3", "LDIP3_132", "0", "a box not ticked comes back as the flag 0"},
};
// Not in the file at all: the new row's default.
const char *const NOT_CARRIED[] = {"LDIP3_36", "LDIP3_37", "LDIP3_45", "LDIP3_46", "LDIP3_54",
                                   "LDIP3_55", "LDIP3_82", "LDIP3_83", "LDIP4_67", "LDIP4_68",
                                   "LDIP4_69", "LDIP4_70", "LDIP4_71", "LDIP4_72", "LDIP4_73"};

// A payee's later certifications: the writer puts the boxes of its first certification only
// (part of quadro DB and the whole of quadro DD) into the first, so those fields come back as
// an absent value reads.
bool firstOnly(const QString &table, const QString &field)
{
    if (table == QLatin1String("QUADROLDIP4"))
        return field.startsWith(QLatin1String("LDIP4_")) && field.mid(6).toInt() <= 66;
    if (table != QLatin1String("QUADROLDIP1"))
        return false;
    for (const Column &c : record_g::DB_FIRST_PART)
        if ((c.when == When::First || c.when == When::FirstTicked) &&
            field == QLatin1String(c.field ? c.field : c.condField))
            return true;
    return false;
}

// Adds a copy of a table's row under another payee, `changes` applied.
void copyRow(const QString &table, const QString &where, const QVariantList &params,
             const QString &cfp, const QVariantMap &changes = {})
{
    QVariantMap row = txtest::rowsOf(DATABASE, table, where, params).value(0);
    ASSERT_FALSE(row.isEmpty()) << table.toStdString();
    row.remove(QStringLiteral("SEQ"));
    row.insert(QStringLiteral("CFP"), cfp);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row.insert(it.key(), it.value());
    QStringList names, marks;
    QVariantList values;
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << it.value();
    }
    DATABASE.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
}

// A certification of the sample copied, its four rows, under another payee; changes of fields
// other than the certification's own go to all four.
void copyCertification(const QString &from, const QString &to, const QVariantMap &changes)
{
    const QVariant seq =
        DATABASE.scalar(QStringLiteral("SELECT min(SEQ) FROM QUADROLDIP1 WHERE CFP = ?"), {from});
    QVariant given;
    for (int part = 1; part <= 4; ++part) {
        const QString table = QStringLiteral("QUADROLDIP%1").arg(part);
        QVariantMap mine;
        for (auto it = changes.begin(); it != changes.end(); ++it)
            if (it.key().startsWith(QStringLiteral("LDIP%1_").arg(part)) ||
                !it.key().startsWith(QStringLiteral("LDIP")))
                mine.insert(it.key(), it.value());
        if (part > 1)
            mine.insert(QStringLiteral("SEQ"), given);
        copyRow(table, QStringLiteral("SEQ = ?"), {seq}, to, mine);
        if (part > 1)
            DATABASE.execute(QStringLiteral("UPDATE %1 SET SEQ = ? WHERE rowid = "
                                            "last_insert_rowid()")
                                 .arg(table),
                             {given});
        else
            given = DATABASE.scalar(QStringLiteral("SELECT last_insert_rowid()"));
    }
}

// The cover page's counter of employee payees as the cover page recounts it after changes.
void recountEmployeePayees()
{
    db::Recordset cover =
        DATABASE.openQuery(QStringLiteral("SELECT CODAZI, CFD FROM FRONTESPIZIO"));
    const QVariantList key{cover.value(QStringLiteral("CODAZI")),
                           cover.value(QStringLiteral("CFD"))};
    cover.close();
    DATABASE.execute(
        QStringLiteral("UPDATE FRONTESPIZIO SET FR_43 = ? WHERE CODAZI = ? AND CFD = ?"),
        {payeecount::payees(DATABASE, payeecount::Family::Employee, key[0].toString(),
                            key[1].toString()),
         key[0], key[1]});
}

// The section flags of every declaration set from its section rows, as the section windows set
// them after a change.
void setEverySectionFlags()
{
    for (const QVariantMap &cover : txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")))
        setSectionFlags(DATABASE, cover.value(QStringLiteral("CODAZI")).toString(),
                        cover.value(QStringLiteral("CFD")).toString());
}

// The sample completed: an heir of the deceased with a certification naming it, and a payee
// with six certifications that carry INPDAP amounts.
void completeEmployees()
{
    DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_7 = 'Z' WHERE CFP = ?"),
                     {txtest::PAYEE_H});
    copyCertification(txtest::PAYEE_A, txtest::PAYEE_H,
                      {{QStringLiteral("LDIP2_71"), txtest::PAYEE_D}});
    copyRow(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"), {txtest::PAYEE_A}, PAYEE_S,
            {{QStringLiteral("PERC_1"), QStringLiteral("SEI")}});
    for (int i = 1; i <= 6; ++i) {
        QVariantMap changes{{QStringLiteral("LDIP1_1"), 1000.0 * i},
                            {QStringLiteral("LDIP3_15"), QStringLiteral("80012345678")},
                            {QStringLiteral("LDIP3_18"), QStringLiteral("1")}};
        for (int f = 23; f <= 32; ++f)
            changes.insert(QStringLiteral("LDIP3_%1").arg(f), 10.0 * i + f);
        copyCertification(txtest::PAYEE_A, PAYEE_S, changes);
    }
    recountEmployeePayees();
}

// The rows of a table by company, declarant, agent and payee, in the order they were given; with
// `differences` the fields the file does not carry take the reload's value and the agents'
// company codes the codes the reload gave them.
QMap<QString, QList<QVariantMap>>
byPayee(const QString &table, const QMap<QString, QString> &renumber = {}, bool source = false)
{
    // What an absent box reads back as; an amount left unassigned keeps the column's 0.
    QMap<QString, QVariant> absent;
    for (int part = 1; part <= 4; ++part)
        for (const reload::CertificationField &f :
             reload::certificationFields(reload::EmployeeCertification(), part))
            absent.insert(f.field, f.value);
    QMap<QString, QList<QVariantMap>> out;
    for (QVariantMap row : txtest::rowsOf(DATABASE, table)) {
        const QString code = row.value(QStringLiteral("CODAZI")).toString();
        if (source && renumber.contains(code))
            row.insert(QStringLiteral("CODAZI"), renumber.value(code));
        const QString cfp = row.value(QStringLiteral("CFP")).toString().trimmed();
        const QString key = QStringList{row.value(QStringLiteral("CODAZI")).toString(),
                                        row.value(QStringLiteral("CFS")).toString().trimmed(), cfp}
                                .join(QLatin1Char('/'));
        if (source) {
            for (const EmployeeDifference &d : EMPLOYEE_DIFFERENCES)
                if (table == QLatin1String(d.table) && (!d.cfp || cfp == QLatin1String(d.cfp)))
                    row.insert(QString::fromLatin1(d.field), QString::fromLatin1(d.reloaded));
            for (const char *field : NOT_CARRIED)
                if (row.contains(QString::fromLatin1(field)))
                    row.insert(QString::fromLatin1(field), QString());
            // The company code of the payee's registry row is the code it is stored under.
            if (table == QLatin1String("PERCETTORI"))
                row.insert(QStringLiteral("PERC_12"), row.value(QStringLiteral("CODAZI")));
            if (out.contains(key))
                for (auto it = row.begin(); it != row.end(); ++it)
                    if (firstOnly(table, it.key())) {
                        // A numeric column keeps the number an absent text reads as.
                        const QVariant empty = absent.value(it.key(), 0);
                        const bool number = it.value().typeId() == QMetaType::Double ||
                                            it.value().typeId() == QMetaType::LongLong;
                        it.value() = number ? QVariant(empty.toString().toDouble()) : empty;
                    }
        }
        out[key].append(row);
    }
    return out;
}

TEST_F(RoundTrip, EmployeeCertificationsComeBack)
{
    const QString path = writeSampleFile(completeEmployees);
    const char *const tables[] = {"PERCETTORI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                  "QUADROLDIP4"};
    const QMap<QString, QString> sourceAgents = agentCodes();
    const QList<QVariantMap> cover = txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO"));
    ASSERT_EQ(cover.size(), 1);
    const int sourceCount = payeecount::payees(DATABASE, payeecount::Family::Employee,
                                               cover[0].value(QStringLiteral("CODAZI")).toString(),
                                               cover[0].value(QStringLiteral("CFD")).toString());
    const QString copy = office.root() + QStringLiteral("/source.mdb");
    closeTables();
    CHIUDIDATABASE();
    ASSERT_TRUE(QFile::copy(office.yearDatabase(), copy));
    office.openYearDatabase();
    emptyYearDatabase();
    reloadFile(path, cover[0].value(QStringLiteral("CODAZI")).toString());
    QMap<QString, QString> renumber;
    const QMap<QString, QString> reloadedAgents = agentCodes();
    for (auto it = sourceAgents.begin(); it != sourceAgents.end(); ++it)
        renumber.insert(it.value(), reloadedAgents.value(it.key()));
    QMap<QString, QMap<QString, QList<QVariantMap>>> back;
    for (const char *table : tables)
        back.insert(QString::fromLatin1(table), byPayee(QString::fromLatin1(table)));
    const QVariantMap reloadedCover =
        txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).value(0);

    CHIUDIDATABASE();
    ASSERT_TRUE(QFile::remove(office.yearDatabase()));
    ASSERT_TRUE(QFile::copy(copy, office.yearDatabase()));
    office.openYearDatabase();
    QStringList differences;
    for (const char *table : tables) {
        const QMap<QString, QList<QVariantMap>> was =
            byPayee(QString::fromLatin1(table), renumber, true);
        const QMap<QString, QList<QVariantMap>> &now = back[QString::fromLatin1(table)];
        EXPECT_EQ(was.keys(), now.keys()) << table;
        for (auto it = was.begin(); it != was.end(); ++it) {
            const QList<QVariantMap> mine = now.value(it.key());
            EXPECT_EQ(it.value().size(), mine.size()) << table << " " << it.key().toStdString();
            for (qsizetype i = 0; i < std::min(it.value().size(), mine.size()); ++i)
                for (auto f = it.value()[i].begin(); f != it.value()[i].end(); ++f)
                    if (f.key() != QLatin1String("SEQ") &&
                        f.value().toString() != mine[i].value(f.key()).toString())
                        differences << QStringLiteral("%1 %2 #%3 %4: '%5' -> '%6'")
                                           .arg(QString::fromLatin1(table), it.key())
                                           .arg(i)
                                           .arg(f.key(), f.value().toString(),
                                                mine[i].value(f.key()).toString());
        }
    }
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reloadedCover.value(QStringLiteral("FR_43")).toInt(), sourceCount);
}

} // namespace

namespace {

// The records of the file written from the office that `complete` finished, read back into an
// empty year database and written again with the same choices: records B, E, F, G and H compared
// byte for byte, records A and Z being the run's own. Gives what differs.
class WrittenAgain : public RoundTrip
{
protected:
    // With `onDiskettes` the first file is read back from two diskettes, cut where a record ends
    // inside a text that the next record goes on with.
    QStringList differences(const std::function<void()> &complete, bool onDiskettes = false)
    {
        const QString first = writeSampleFile(complete);
        codazi = DATABASE.scalar(QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO")).toString();
        const QString kept = office.root() + QStringLiteral("/first.001");
        QFile::remove(kept);
        EXPECT_TRUE(QFile::rename(first, kept));
        was = txtest::readTelematicFile(kept);
        emptyYearDatabase();
        reloadFiles(onDiskettes ? diskettes(was) : QStringList{kept}, codazi);
        nowPath = office.root() + QStringLiteral("/again.001");
        QFile::remove(nowPath);
        EXPECT_TRUE(QFile::rename(writeFile(), nowPath));
        now = txtest::readTelematicFile(nowPath);
        return compared(was, now);
    }

    // A file just written kept under `name` beside the archive, and loaded back under the
    // declaration's company code into the emptied year database.
    QString keptAndReloaded(const QString &written, const QString &name)
    {
        codazi = DATABASE.scalar(QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO")).toString();
        const QString kept = office.root() + QLatin1Char('/') + name;
        QFile::remove(kept);
        EXPECT_TRUE(QFile::rename(written, kept));
        emptyYearDatabase();
        reloadFile(kept, codazi);
        return kept;
    }

    // What differs between the records B, E, F, G and H of two files.
    static QStringList compared(const QStringList &was, const QStringList &now)
    {
        QStringList out;
        for (const QChar type : {QLatin1Char('B'), QLatin1Char('E'), QLatin1Char('F'),
                                 QLatin1Char('G'), QLatin1Char('H')}) {
            const QStringList a = ofType(was, type), b = ofType(now, type);
            if (a.size() != b.size())
                out << QStringLiteral("%1: %2 records, then %3")
                           .arg(type)
                           .arg(a.size())
                           .arg(b.size());
            for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
                if (a[i] == b[i])
                    continue;
                if (type == QLatin1Char('B')) {
                    for (qsizetype p = 0; p < a[i].size(); ++p)
                        if (a[i][p] != b[i][p])
                            out << QStringLiteral("B position %1: '%2' -> '%3'")
                                       .arg(p + 1)
                                       .arg(a[i][p])
                                       .arg(b[i][p]);
                    continue;
                }
                QStringList left, right;
                for (const txtest::Slot &s : txtest::slotsOf(a[i]))
                    left << s.code + QLatin1Char('=') + s.value;
                for (const txtest::Slot &s : txtest::slotsOf(b[i]))
                    right << s.code + QLatin1Char('=') + s.value;
                out << QStringLiteral("%1 #%2:\n%3\n%4")
                           .arg(type)
                           .arg(i)
                           .arg(left.join(QLatin1Char(' ')), right.join(QLatin1Char(' ')));
            }
        }
        return out;
    }

    static QStringList ofType(const QStringList &records, QChar type)
    {
        QStringList out;
        for (const QString &r : records)
            if (r.at(0) == type)
                out << r;
        return out;
    }

    // The file's records on two diskettes, as the diskette writer cuts a file: each with the
    // file's record A and a record Z of its own counts. The cut falls after the first record
    // whose last text goes on at the start of the next record.
    QStringList diskettes(const QStringList &records)
    {
        qsizetype cut = -1;
        for (qsizetype i = 1; i + 2 < records.size() && cut < 0; ++i) {
            const QList<txtest::Slot> before = txtest::slotsOf(records[i]);
            const QList<txtest::Slot> after = txtest::slotsOf(records[i + 1]);
            if (before.size() == 75 && !after.isEmpty() && after[0].value.startsWith(u'+') &&
                after[0].code == before.last().code)
                cut = i + 1;
        }
        EXPECT_GT(cut, 0) << "no record of the file ends inside a text";
        if (cut < 0)
            return {};
        const QList<QStringList> parts{records.mid(1, cut - 1),
                                       records.mid(cut, records.size() - cut - 1)};
        QStringList paths;
        for (const QStringList &part : parts) {
            const QString path =
                office.root() + QStringLiteral("/floppy%1/MOD77007.001").arg(paths.size() + 1);
            QDir().mkpath(QFileInfo(path).path());
            writeFramed(path, records.first(), part);
            paths << path;
        }
        return paths;
    }

    // Writes `records` between the record A given and a record Z of their own counts.
    static void writeFramed(const QString &path, const QString &recordA, const QStringList &records)
    {
        QString z = QStringLiteral("Z") + QString(14, u' ');
        for (const QChar type : QStringLiteral("BEFGH"))
            z += QStringLiteral("%1").arg(ofType(records, type).size(), 9, 10, QLatin1Char('0'));
        z = z.leftJustified(1897) + QStringLiteral("A");
        QByteArray bytes;
        for (const QString &record : QStringList{recordA} + records + QStringList{z})
            bytes += codepage::encode(record) + QByteArrayLiteral("\r\n");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The slots of the records of a type whose code begins with `prefix`, as code=value.
    static QStringList slotsWith(const QStringList &records, QChar type, const QString &prefix)
    {
        QStringList out;
        for (const QString &r : ofType(records, type))
            for (const txtest::Slot &s : txtest::slotsOf(r))
                if (s.code.startsWith(prefix))
                    out << s.code + QLatin1Char('=') + s.value.trimmed();
        return out;
    }

    // Read back from the file at `path` into an empty year database, the tables hold the rows
    // they hold now.
    void expectSameRowsFrom(const QString &path, std::initializer_list<const char *> tables)
    {
        QMap<QString, QStringList> first;
        for (const char *table : tables)
            first.insert(QString::fromLatin1(table), dump(QString::fromLatin1(table)));
        emptyYearDatabase();
        reloadFile(path, codazi);
        for (const char *table : tables)
            EXPECT_EQ(dump(QString::fromLatin1(table)).join(u'\n').toStdString(),
                      first.value(QString::fromLatin1(table)).join(u'\n').toStdString())
                << table;
    }

    QStringList was, now;
    QString codazi, nowPath;
};

// A whole generated office: several declarations, one with an agent, payees with heirs,
// employee and self-employment certifications, section ST lines with a note and section SX,
// written, read back declaration by declaration into an empty year database and written again.
TEST_F(WrittenAgain, AGeneratedOfficeComesBackWhole)
{
    bench::OfficeSize size;
    size.companies = 10; // the tenth has an agent
    size.payeesPerCompany = 10;
    size.employeeCertifications = 100;
    size.fees = 20;
    size.freelancers = 5;
    size.stLinesPerCompany = 2;
    bench::writeOfficeExport(office.archive(), size);
    {
        payroll::FullImport import(DATABASE, office.archive());
        ASSERT_TRUE(import.problems().isEmpty()) << import.problems().join(u'\n').toStdString();
        payroll::ImportListener quiet;
        import.run(quiet);
    }
    DATABASE.execute(QStringLiteral("UPDATE QUADROST SET ST_7 = ? WHERE ST_1 = ?"),
                     {QStringLiteral("RAVV."), QStringLiteral("200601")});
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, SX_11) "
                                    "SELECT CODAZI, CFD, ?, ?, ?, ? FROM FRONTESPIZIO"),
                     {QStringLiteral("001"), 1500.5, 250.25, 99.0});
    // The generated heirs are marked in the registry only; a file says a payee is an heir by its
    // special category and the deceased's code on its certifications.
    DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_7 = 'Z' WHERE PERC_11 = 'E'"));
    DATABASE.execute(QStringLiteral(
        "UPDATE QUADROLDIP2 SET LDIP2_71 = (SELECT PERC_13 FROM PERCETTORI p WHERE "
        "p.CODAZI = QUADROLDIP2.CODAZI AND p.CFP = QUADROLDIP2.CFP) WHERE CFP IN (SELECT CFP "
        "FROM PERCETTORI WHERE PERC_11 = 'E')"));
    setEverySectionFlags();
    const auto declarations = [] {
        QStringList lines;
        db::Recordset cover = DATABASE.openQuery(
            QStringLiteral("SELECT CODAZI, CFD, FR_3 FROM FRONTESPIZIO ORDER BY CODAZI"));
        for (; !cover.eof(); cover.moveNext())
            lines << cover.text(QStringLiteral("CODAZI")) + u' ' +
                         cover.text(QStringLiteral("CFD")).trimmed().leftJustified(16) + u' ' +
                         cover.text(QStringLiteral("FR_3"));
        cover.close();
        return lines;
    };
    // What the office holds of each kind, row by row: each declaration and agent, each payee with
    // its kind and, for an heir, its deceased (the deceased's row is linked back to its heir on
    // the way), each certification of either family, each section ST line with its note, and
    // each row of section SX that holds a value (the reload stores the section's 31 rows; their
    // values, whole euros in the file, are compared there).
    const auto held = [] {
        static const char *const KINDS[] = {
            "SELECT 'declaration ' || CODAZI || ' ' || CFD FROM FRONTESPIZIO",
            "SELECT 'agent ' || CODAZI || ' ' || CFS || ' ' || ASOST_10 FROM ANAGSOSTITUTI",
            "SELECT 'payee ' || CODAZI || ' ' || CFP || ' ' || PERC_11 || ' ' || "
            "CASE PERC_11 WHEN 'E' THEN PERC_13 ELSE '' END || ' ' || PERC_7 FROM PERCETTORI",
            "SELECT 'self-employed ' || CFP FROM PERCPARCELLE",
            "SELECT 'DB ' || CODAZI || ' ' || CFD || ' ' || CFS || ' ' || CFP || ' ' || LDIP1_1 "
            "FROM QUADROLDIP1",
            "SELECT 'DB2 ' || CODAZI || ' ' || CFD || ' ' || CFS || ' ' || CFP || ' ' || "
            "ifnull(LDIP2_71, '') FROM QUADROLDIP2",
            "SELECT 'DC ' || CODAZI || ' ' || CFD || ' ' || CFS || ' ' || CFP FROM QUADROLDIP3",
            "SELECT 'DD ' || CODAZI || ' ' || CFD || ' ' || CFS || ' ' || CFP FROM QUADROLDIP4",
            "SELECT 'AU ' || CODAZI || ' ' || CFD || ' ' || CFS || ' ' || CFP || ' ' || LAUT_4 "
            "FROM QUADROLAUT",
            "SELECT 'ST ' || CODAZI || ' ' || CFD || ' ' || CFS || ' ' || ST_1 || ' ' || "
            "ifnull(ST_7, '') FROM QUADROST",
        };
        QStringList rows;
        for (const char *kind : KINDS) {
            db::Prepared found(DATABASE, QString::fromLatin1(kind));
            while (found.next())
                rows << found.text(0);
        }
        db::Recordset sx = DATABASE.openQuery(QStringLiteral("SELECT * FROM QUADROSX"));
        for (; !sx.eof(); sx.moveNext())
            if (sectionSxRowSum(sx) != 0)
                rows << QStringLiteral("SX ") + sx.text("CODAZI") + u' ' + sx.text("CFD") + u' ' +
                            sx.text("SEQ");
        sx.close();
        rows.sort();
        return rows;
    };
    const QStringList before = held();
    EXPECT_EQ(
        before.filter(QRegularExpression(QStringLiteral("^payee \\S+ \\S+ E \\S+ Z$"))).size(),
        size.companies)
        << "an heir of each company, linked to its deceased";
    const QStringList written = declarations();
    ASSERT_EQ(written.size(), size.companies);
    const QString kept = office.root() + QStringLiteral("/first.001");
    ASSERT_TRUE(QFile::rename(writeDeclarations(written), kept));
    was = txtest::readTelematicFile(kept);

    emptyYearDatabase();
    reload::IntakeState state = reload::beginLoad(DATABASE);
    reload::stageFiles(DATABASE, {reload::readChecked(kept)}, state, true);
    const QList<reload::ListedDeclaration> listed =
        reload::listDeclarations(DATABASE, state.staged.get());
    ASSERT_EQ(listed.size(), size.companies);
    EXPECT_EQ(bench::loadListed(DATABASE, listed, state.staged), size.companies);
    now = txtest::readTelematicFile(writeDeclarations(declarations()));

    const QStringList differ = compared(was, now);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    const QStringList after = held();
    EXPECT_EQ(after.size(), before.size());
    const QString rowsDiffer = missingAndExtra(before, after);
    EXPECT_TRUE(rowsDiffer.isEmpty()) << rowsDiffer.toStdString();
    for (const QChar type : QStringLiteral("BEFGH"))
        EXPECT_FALSE(ofType(was, type).isEmpty())
            << "the office writes records " << QString(type).toStdString();
    EXPECT_EQ(ofType(was, QLatin1Char('B')).size(), size.companies);
    EXPECT_FALSE(slotsWith(was, QLatin1Char('E'), QStringLiteral("ST"))
                     .filter(QStringLiteral("=RAVV."))
                     .isEmpty())
        << "the note of section ST is written";
}

TEST_F(WrittenAgain, TheRecordsAreTheSame)
{
    const QStringList differ = differences([] {
        completeEmployees();
        completeForeign();
    });
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    const QStringList h = ofType(was, QLatin1Char('H'));
    EXPECT_GE(h.size(), 4) << "three self-employed payees, the foreign one on two records";
    // The sample has no section SX lines to write.
    for (const QChar type :
         {QLatin1Char('B'), QLatin1Char('E'), QLatin1Char('F'), QLatin1Char('G')})
        EXPECT_EQ(ofType(was, type).isEmpty(), type == QLatin1Char('F'))
            << "the sample writes records " << QString(type).toStdString();
}

// A note of section ST that begins with "+" is written as a slot whose value begins with "+",
// after a slot of another code: it is read back as the note it is.
TEST_F(WrittenAgain, ANoteBeginningWithPlusComesBack)
{
    const QStringList differ = differences([] {
        DATABASE.execute(QStringLiteral("UPDATE QUADROST SET ST_7 = ?"),
                         {QStringLiteral("+ravv.")});
    });
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    const QStringList notes = slotsWith(now, QLatin1Char('E'), QStringLiteral("ST"));
    EXPECT_EQ(notes.filter(QStringLiteral("=+RAVV.")).size(), 2)
        << notes.join(QLatin1Char(' ')).toStdString();
    for (const QVariantMap &line : txtest::rowsOf(DATABASE, QStringLiteral("QUADROST")))
        EXPECT_EQ(line.value(QStringLiteral("ST_7")).toString(), QStringLiteral("+RAVV."));
}

// A payee with certifications under the declarant and under one of its agents is one module when
// it is the declarant's last payee and the agent's first; its payee data stand in the module's
// first certification only. The agent's certification comes back with the payee under the
// agent's code, and is written again.
// A payee certified by the declarant, then by one agent, then by another, each the last payee of
// one and the first of the next: each withholding agent's certification is a module of its own,
// with its payee data and its income, so that the three incomes come back and record B announces
// the modules the file carries.
TEST_F(WrittenAgain, APayeeOfTheDeclarantAndOfTwoAgentsKeepsEveryIncome)
{
    const QString payee = QStringLiteral("ZNCGNN80A01H501X"); // after the declarant's others
    // Before the sample's agent, one after the other.
    const QStringList agents{QStringLiteral("01111111111     "),
                             QStringLiteral("01111111112     ")};
    const QStringList codes{QStringLiteral("006"), QStringLiteral("007")};
    const QList<double> incomes{555.0, 777.0, 999.0};
    const QStringList differ = differences([&] {
        copyRow(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ? AND CODAZI = ?"),
                {txtest::PAYEE_A, QStringLiteral("001")}, payee,
                {{QStringLiteral("PERC_1"), QStringLiteral("ZANCHI")}});
        copyCertification(txtest::PAYEE_A, payee, {{QStringLiteral("LDIP1_1"), incomes[0]}});
        for (int i = 0; i < 2; ++i) {
            QVariantMap registered =
                txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")).value(0);
            registered.insert(QStringLiteral("CODAZI"), codes[i]);
            registered.insert(QStringLiteral("CFS"), agents[i]);
            txtest::addRow(QStringLiteral("ANAGSOSTITUTI"), registered);
            copyRow(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ? AND CODAZI = ?"),
                    {txtest::PAYEE_A, QStringLiteral("001")}, payee,
                    {{QStringLiteral("CODAZI"), codes[i]},
                     {QStringLiteral("PERC_12"), codes[i]},
                     {QStringLiteral("PERC_1"), QStringLiteral("ZANCHI")}});
            copyCertification(txtest::PAYEE_A, payee,
                              {{QStringLiteral("CODAZI"), codes[i]},
                               {QStringLiteral("CFS"), agents[i]},
                               {QStringLiteral("LDIP1_1"), incomes[i + 1]}});
        }
        recountEmployeePayees();
    });
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();

    // Three modules of the payee, one after the other, each with the payee's data and its own
    // income; the agent field heads each agent's.
    QList<int> modules;
    QMap<int, QMap<QString, QString>> byModule;
    for (const QString &r : ofType(was, QLatin1Char('G'))) {
        const int module = r.mid(17, 8).toInt();
        if (modules.isEmpty() || modules.last() != module)
            modules << module;
        if (r.mid(29, 16) == payee)
            for (const txtest::Slot &s : txtest::slotsOf(r))
                byModule[module].insert(s.code, s.value.trimmed());
    }
    ASSERT_EQ(byModule.size(), 3);
    const QList<int> mine = byModule.keys();
    EXPECT_EQ(mine.last() - mine.first(), 2) << "next to each other";
    for (int i = 0; i < 3; ++i) {
        const QMap<QString, QString> &module = byModule[mine[i]];
        EXPECT_EQ(module.value(QStringLiteral("DA001001")), payee);
        EXPECT_EQ(module.value(QStringLiteral("DB001001")).replace(u',', u'.').toDouble(),
                  incomes[i]);
        EXPECT_EQ(module.value(QStringLiteral("DA000000")),
                  i > 0 ? agents[i - 1].trimmed() : QString());
    }
    // Record B announces the modules, written first and written again.
    for (const QStringList *file : {&was, &now}) {
        const QString b = ofType(*file, QLatin1Char('B')).value(0);
        EXPECT_EQ(b.mid(796, 8).toInt(), modules.size()) << "record B, employee payees";
    }

    // Read back, each certification is where it was, with its income.
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1")).toInt(), 7);
    const QString firstAgent =
        DATABASE
            .scalar(QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE CFS = ?"), {agents[0]})
            .toString();
    const QString secondAgent =
        DATABASE
            .scalar(QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE CFS = ?"), {agents[1]})
            .toString();
    const QStringList owners{codazi, firstAgent, secondAgent};
    const QStringList fiscalCodes{
        DATABASE.scalar(QStringLiteral("SELECT CFD FROM FRONTESPIZIO")).toString(), agents[0],
        agents[1]};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QList<QVariantMap> certified =
            txtest::rowsOf(DATABASE, QStringLiteral("QUADROLDIP1"),
                           QStringLiteral("CFP = ? AND CODAZI = ? AND CFS = ?"),
                           {payee, owners[i], fiscalCodes[i]});
        ASSERT_EQ(certified.size(), 1);
        EXPECT_EQ(certified[0].value(QStringLiteral("LDIP1_1")).toDouble(), incomes[i]);
        const QList<QVariantMap> registry =
            txtest::rowsOf(DATABASE, QStringLiteral("PERCETTORI"),
                           QStringLiteral("CFP = ? AND CODAZI = ?"), {payee, owners[i]});
        ASSERT_EQ(registry.size(), 1);
        EXPECT_EQ(registry[0].value(QStringLiteral("PERC_1")).toString(), QStringLiteral("ZANCHI"));
        EXPECT_EQ(registry[0].value(QStringLiteral("PERC_12")).toString(), owners[i]);
    }
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT FR_43 FROM FRONTESPIZIO")).toInt(),
              modules.size())
        << "the reloaded cover page";
}

// Agent codes stored as a typist may leave them: an agent of the declarant's own fiscal code
// without its trailing blanks (with a certification and a section ST line), and an agent whose
// later certification of a payee spells its code in lower case. The file names no agent for the
// first and the second once, at the head of its module: read back into an empty year database no
// agent of the declarant's fiscal code is registered, every certification and line comes back
// once, and the file written again is the same.
TEST_F(WrittenAgain, AgentCodesOfAnySpellingComeBackWhole)
{
    const QString payee = QStringLiteral("ZNCGNN80A01H501X");
    const QString lettered = QStringLiteral("VRDLGI60C03H501K");
    qlonglong certifications = 0, lines = 0;
    const QStringList differ = differences([&] {
        const QVariantMap sampleAgent =
            txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI")).value(0);
        const struct
        {
            QString codazi, cfs;
            QList<double> incomes;
        } agents[] = {{QStringLiteral("006"), txtest::CFD_001, {555.0}},
                      {QStringLiteral("007"), lettered, {777.0, 999.0}}};
        for (const auto &a : agents) {
            QVariantMap registered = sampleAgent;
            registered.insert(QStringLiteral("CODAZI"), a.codazi);
            registered.insert(QStringLiteral("CFS"), a.cfs);
            txtest::addRow(QStringLiteral("ANAGSOSTITUTI"), registered);
            copyRow(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ? AND CODAZI = ?"),
                    {txtest::PAYEE_A, QStringLiteral("001")}, payee,
                    {{QStringLiteral("CODAZI"), a.codazi},
                     {QStringLiteral("PERC_12"), a.codazi},
                     {QStringLiteral("PERC_1"), QStringLiteral("ZANCHI")}});
            for (qsizetype i = 0; i < a.incomes.size(); ++i)
                copyCertification(txtest::PAYEE_A, payee,
                                  {{QStringLiteral("CODAZI"), a.codazi},
                                   {QStringLiteral("CFS"), i > 0 ? a.cfs.toLower() : a.cfs},
                                   {QStringLiteral("LDIP1_1"), a.incomes.at(i)}});
        }
        QVariantMap line = txtest::rowsOf(DATABASE, QStringLiteral("QUADROST"),
                                          QStringLiteral("CODAZI = ?"), {QStringLiteral("001")})
                               .value(0);
        line.remove(QStringLiteral("SEQ"));
        line.insert(QStringLiteral("CODAZI"), QStringLiteral("006"));
        line.insert(QStringLiteral("CFS"), txtest::CFD_001);
        line.insert(QStringLiteral("ST_1"), QStringLiteral("200611"));
        txtest::addRow(QStringLiteral("QUADROST"), line);
        recountEmployeePayees();
        setEverySectionFlags();
        certifications =
            DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1")).toLongLong();
        lines = DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROST")).toLongLong();
    });
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(slotsWith(was, QLatin1Char('G'), QStringLiteral("DA000000")),
              (QStringList{QStringLiteral("DA000000=") + txtest::CFS_005,
                           QStringLiteral("DA000000=") + lettered}));
    EXPECT_TRUE(DATABASE
                    .scalar(QStringLiteral("SELECT 1 FROM ANAGSOSTITUTI WHERE trim(CFS) = ? "
                                           "COLLATE NOCASE"),
                            {txtest::CFD_001})
                    .isNull())
        << "no agent of the declarant's own fiscal code is registered";
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROLDIP1")).toLongLong(),
              certifications);
    EXPECT_EQ(DATABASE.scalar(QStringLiteral("SELECT count(*) FROM QUADROST")).toLongLong(), lines);
}

// A company payee whose name fills its two fields, an heir whose certification names no
// deceased, and a payee whose module the diskettes cut inside a text: the file written again
// from what the diskettes gave back has the same records, and the registries read back from it
// are those read back from the first.
TEST_F(WrittenAgain, ACompanyAnHeirWithoutDeceasedAndATextCutBetweenDiskettesComeBack)
{
    const QString company = QStringLiteral("STUDIO ASSOCIATO LEGALE");
    const QString companyRest = QStringLiteral("TRIBUTARIO BIANCHI");
    const QStringList differ = differences(
        [&] {
            DATABASE.execute(QStringLiteral("UPDATE PERCPARCELLE SET APARC_1 = ?, APARC_2 = ? "
                                            "WHERE trim(CFP) = ?"),
                             {company, companyRest, txtest::FREE_Q});
            DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_7 = 'Z' WHERE CFP = ?"),
                             {txtest::PAYEE_H});
            copyCertification(txtest::PAYEE_A, txtest::PAYEE_H,
                              {{QStringLiteral("LDIP2_71"), QString()}});
            // Certifications whose texts are long enough that a record of the payee's module
            // ends inside one of them.
            copyRow(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"), {txtest::PAYEE_A},
                    PAYEE_S, {{QStringLiteral("PERC_1"), QStringLiteral("SEI")}});
            for (int i = 1; i <= 4; ++i) {
                QVariantMap changes{{QStringLiteral("LDIP1_1"), 1000.0 * i}};
                for (int f = 84; f <= 99; ++f)
                    changes.insert(
                        QStringLiteral("LDIP2_%1").arg(f),
                        QStringLiteral("SAN GIOVANNI IN PERSICETO %1 %2 BOLOGNA").arg(i).arg(f));
                copyCertification(txtest::PAYEE_A, PAYEE_S, changes);
            }
            recountEmployeePayees();
        },
        true);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    const QStringList names = slotsWith(was, QLatin1Char('H'), QStringLiteral("AU001002"));
    EXPECT_TRUE(
        names.join(QLatin1Char(' '))
            .contains(QStringLiteral(
                "AU001002=STUDIO ASSOCIATO AU001002=+ LEGALE TRIBUTA AU001002=+RIO BIANCHI")))
        << "the writer joins the two fields: " << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(
        slotsWith(was, QLatin1Char('G'), QStringLiteral("DA001001")).filter(txtest::PAYEE_H).size(),
        1)
        << "the heir's certification is written";

    // The registries read back: the company's name in its two fields as they were, the heir a
    // payee of its own with its special category; and the same again from the second file.
    const QVariantMap studio = txtest::rowsOf(DATABASE, QStringLiteral("PERCPARCELLE"),
                                              QStringLiteral("trim(CFP) = ?"), {txtest::FREE_Q})
                                   .value(0);
    EXPECT_EQ(studio.value(QStringLiteral("APARC_1")).toString(), company);
    EXPECT_EQ(studio.value(QStringLiteral("APARC_2")).toString(), companyRest);
    const QVariantMap heir = txtest::rowsOf(DATABASE, QStringLiteral("PERCETTORI"),
                                            QStringLiteral("CFP = ?"), {txtest::PAYEE_H})
                                 .value(0);
    EXPECT_EQ(heir.value(QStringLiteral("PERC_7")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(heir.value(QStringLiteral("PERC_11")).toString(), QStringLiteral("D"));
    EXPECT_EQ(heir.value(QStringLiteral("PERC_13")).toString(), QString());
    expectSameRowsFrom(nowPath, {"PERCETTORI", "PERCPARCELLE", "QUADROLDIP2"});
}

// A certification with no month ticked, one whose month string has no value and one with every
// month; an heir whose deceased has no certification, so that the file never carries the
// deceased; an ordinary payee whose certification carries category "Z" and the code of a deceased
// its company lacks: written, read back into an empty year database and written again, the
// records are the same, and so are the rows read back from either file.
TEST_F(WrittenAgain, MonthsAndPayeesOfAMissingDeceasedComeBack)
{
    const QString ordinary = QStringLiteral("TSTMRA80A01H501Z");
    const auto certificationsOf = [](const QString &cfp) {
        QVariantList seqs;
        for (const QVariantMap &row :
             txtest::rowsOf(DATABASE, QStringLiteral("QUADROLDIP1"), QStringLiteral("CFP = ?"),
                            {cfp.leftJustified(16)}))
            seqs << row.value(QStringLiteral("SEQ"));
        return seqs;
    };
    const QStringList differ = differences([&] {
        // The deceased keeps no certification: the file carries its heir alone.
        for (int part = 1; part <= 4; ++part)
            DATABASE.execute(QStringLiteral("DELETE FROM QUADROLDIP%1 WHERE CFP = ?").arg(part),
                             {txtest::PAYEE_D});
        DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET PERC_7 = 'Z' WHERE CFP = ?"),
                         {txtest::PAYEE_H});
        copyCertification(txtest::PAYEE_A, txtest::PAYEE_H,
                          {{QStringLiteral("LDIP2_71"), txtest::PAYEE_D}});
        // The deceased this payee's certification names is a payee of the agent, not of the
        // declarant's company.
        copyRow(QStringLiteral("PERCETTORI"), QStringLiteral("CFP = ?"), {txtest::PAYEE_A},
                ordinary,
                {{QStringLiteral("PERC_1"), QStringLiteral("TESTA")},
                 {QStringLiteral("PERC_7"), QStringLiteral("Z")}});
        copyCertification(txtest::PAYEE_A, ordinary,
                          {{QStringLiteral("LDIP2_71"), txtest::PAYEE_B}});
        const QVariantList months = certificationsOf(txtest::PAYEE_A);
        ASSERT_EQ(months.size(), 2);
        DATABASE.execute(QStringLiteral("UPDATE QUADROLDIP3 SET LDIP3_13 = '0', LDIP3_14 = ? "
                                        "WHERE SEQ = ?"),
                         {QStringLiteral("111111111111"), months[0]});
        DATABASE.execute(QStringLiteral("UPDATE QUADROLDIP3 SET LDIP3_13 = '0', LDIP3_14 = NULL "
                                        "WHERE SEQ = ?"),
                         {months[1]});
        // Every month, as the entry window stores the box for all months.
        DATABASE.execute(QStringLiteral("UPDATE QUADROLDIP3 SET LDIP3_13 = '1', LDIP3_14 = ? "
                                        "WHERE CFP = ?"),
                         {QStringLiteral("000000000000"), ordinary});
        recountEmployeePayees();
    });
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    const QStringList payees = slotsWith(was, QLatin1Char('G'), QStringLiteral("DA001001"));
    EXPECT_EQ(payees.filter(txtest::PAYEE_H).size(), 1) << "the heir's certification is written";
    EXPECT_EQ(payees.filter(ordinary).size(), 1);
    EXPECT_TRUE(payees.filter(txtest::PAYEE_D).isEmpty());
    EXPECT_EQ(slotsWith(was, QLatin1Char('G'), QStringLiteral("DB"))
                  .filter(QRegularExpression("^DB\\d{3}163="))
                  .size(),
              2)
        << "both certifications name their deceased";

    // Each payee stays a payee of its own, its category and its certification's deceased kept;
    // the months come back as no month ticked.
    for (const QString &cfp : {txtest::PAYEE_H, ordinary}) {
        const QVariantMap payee = txtest::rowsOf(DATABASE, QStringLiteral("PERCETTORI"),
                                                 QStringLiteral("CFP = ?"), {cfp.leftJustified(16)})
                                      .value(0);
        EXPECT_EQ(payee.value(QStringLiteral("PERC_11")).toString(), QStringLiteral("D"))
            << cfp.toStdString();
        EXPECT_EQ(payee.value(QStringLiteral("PERC_13")).toString(), QString())
            << cfp.toStdString();
        EXPECT_EQ(payee.value(QStringLiteral("PERC_7")).toString(), QStringLiteral("Z"))
            << cfp.toStdString();
    }
    for (const QVariant &seq : certificationsOf(txtest::PAYEE_A))
        EXPECT_EQ(
            DATABASE.scalar(QStringLiteral("SELECT LDIP3_14 FROM QUADROLDIP3 WHERE SEQ = ?"), {seq})
                .toString(),
            QStringLiteral("111111111111"));
    const QVariantMap every =
        txtest::rowsOf(DATABASE, QStringLiteral("QUADROLDIP3"), QStringLiteral("CFP = ?"),
                       {ordinary.leftJustified(16)})
            .value(0);
    EXPECT_EQ(every.value(QStringLiteral("LDIP3_13")).toString(), QStringLiteral("1"));
    EXPECT_EQ(every.value(QStringLiteral("LDIP3_14")).toString(), QStringLiteral("000000000000"));
    expectSameRowsFrom(nowPath,
                       {"PERCETTORI", "QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"});
}

// A record's slots with the one of `code` given as the slots `into`, the slots after it moved
// along.
QString withSlots(const QString &record, const QString &code, const QList<txtest::Slot> &into)
{
    QString out = record.left(89);
    for (const txtest::Slot &s : txtest::slotsOf(record))
        for (const txtest::Slot &put : s.code == code ? into : QList<txtest::Slot>{s})
            out += put.code.leftJustified(8) + put.value.leftJustified(16, u' ', true);
    return out.leftJustified(1897, u' ', true) + QStringLiteral("A");
}

// The writer repeats the code in every continuation: a value beginning "+" after a slot of
// another code is the value's own first character, which only a text can have. In a year, an
// amount or a date it is damage, and refuses the declaration as a code without a box does,
// naming the record, the payee and the code; what the database held stays as it was.
TEST_F(WrittenAgain, APlusUnderAnotherCodeOfANumberRefusesTheDeclaration)
{
    const QString kept = keptAndReloaded(writeSampleFile([] {}), QStringLiteral("kept.001"));
    const QStringList before = txtest::dumpTables(DATABASE);
    ASSERT_FALSE(before.isEmpty());

    struct Case
    {
        QChar type;
        const char *column; // the code's column, whatever its row
        const char *value;
        const char *record; // how the refusal names the record
    };
    const Case cases[] = {
        {u'H', "019", "+2006", "record H del percipiente "}, // the year
        {u'H', "021", "+1000", "record H del percipiente "}, // an amount
        {u'G', "001", "+1000", "record G del percipiente "}, // an amount of quadro DB
        {u'E', "002", "+1000", "record E del sostituto "},   // an amount of section ST
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        QStringList records = txtest::readTelematicFile(kept);
        QString code, payee, module;
        for (QString &record : records) {
            // A payee of its own code, as the refusal names it.
            if (record.at(0) != c.type || !code.isEmpty() ||
                (c.type != u'E' && record.mid(29, 16).trimmed().isEmpty()))
                continue;
            for (const txtest::Slot &slot : txtest::slotsOf(record)) {
                if (slot.code.mid(5, 3) != QLatin1String(c.column) ||
                    slot.code.mid(2, 3) == QLatin1String("000") ||
                    (c.type == u'E' && slot.code.mid(2, 3) == QLatin1String("001")) ||
                    (c.type == u'G' && !slot.code.startsWith(QLatin1String("DB"))))
                    continue;
                code = slot.code;
                // Section ST names the agent among whose lines the code stands and the module.
                payee = c.type == u'E' ? record.mid(1, 16).trimmed() : record.mid(29, 16).trimmed();
                module = QStringLiteral(", modulo %1").arg(record.mid(17, 8).toInt());
                record = withSlots(record, code, {{code, QString::fromLatin1(c.value)}});
                break;
            }
        }
        ASSERT_FALSE(code.isEmpty()) << "the sample writes column " << c.column;
        const QString made = office.root() + QStringLiteral("/made.001");
        {
            QFile file(made);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            for (const QString &record : std::as_const(records))
                file.write(codepage::encode(record) + QByteArrayLiteral("\r\n"));
        }
        try {
            reloadFile(made, codazi);
            ADD_FAILURE() << "loaded";
        } catch (const reload::LoadFailed &e) {
            const QString named = QString::fromLatin1(c.record) + payee +
                                  (c.type == u'E' ? module : QString()) +
                                  QStringLiteral(", campo ") + code + QStringLiteral(" valore '") +
                                  QString::fromLatin1(c.value);
            EXPECT_TRUE(e.text.contains(named)) << e.text.toStdString() << "\n"
                                                << named.toStdString();
        }
        EXPECT_EQ(txtest::dumpTables(DATABASE), before);
    }
}

// A note of section ST continued over two slots, and an amount of section SX (whole euros) that
// another producer writes zero-filled over two slots, come back whole; written again and read back
// again, the records and the rows are the same.
TEST_F(WrittenAgain, ValuesContinuedInTheSectionsComeBackWhole)
{
    const QString note = QStringLiteral("RAVVEDIMENTO OPEROSO ART.13");
    const QString written = writeSampleFile([&] {
        DATABASE.execute(QStringLiteral("UPDATE QUADROST SET ST_7 = ?"), {note});
        DATABASE.execute(
            QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1, SX_2, SX_11) "
                           "SELECT CODAZI, CFD, '001', 1500, 1234567, 99 FROM FRONTESPIZIO"));
        setEverySectionFlags();
    });
    codazi = DATABASE.scalar(QStringLiteral("SELECT CODAZI FROM FRONTESPIZIO")).toString();
    // The amount of line SX4, column 1, as another producer may write it: zero-filled to more
    // than a slot holds, its last digits in a continuation.
    QStringList records = txtest::readTelematicFile(written);
    bool patched = false;
    for (QString &record : records) {
        if (record.at(0) != u'F')
            continue;
        const QString before = record;
        record = withSlots(record, QStringLiteral("SX004001"),
                           {{QStringLiteral("SX004001"), QStringLiteral("0000000000001234")},
                            {QStringLiteral("SX004001"), QStringLiteral("+567")}});
        patched = patched || record != before;
    }
    ASSERT_TRUE(patched);
    const QString made = office.root() + QStringLiteral("/made.001");
    {
        QFile file(made);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &record : std::as_const(records))
            file.write(codepage::encode(record) + QByteArrayLiteral("\r\n"));
    }
    const QStringList notes = slotsWith(records, QLatin1Char('E'), QStringLiteral("ST"));
    ASSERT_FALSE(notes.filter(QStringLiteral("=+ROSO ART.13")).isEmpty())
        << "the note is written over two slots: " << notes.join(u' ').toStdString();

    emptyYearDatabase();
    reloadFile(made, codazi);
    const QList<QVariantMap> lines = txtest::rowsOf(DATABASE, QStringLiteral("QUADROST"));
    ASSERT_FALSE(lines.isEmpty());
    for (const QVariantMap &line : lines)
        EXPECT_EQ(line.value(QStringLiteral("ST_7")).toString(), note);
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT SX_2 FROM QUADROSX WHERE SEQ = '001'")).toDouble(),
        1234567.0);
    const QString again = office.root() + QStringLiteral("/again.001");
    QFile::remove(again);
    ASSERT_TRUE(QFile::rename(writeFile(), again));
    was = txtest::readTelematicFile(again);
    const QStringList amounts = slotsWith(was, QLatin1Char('F'), QStringLiteral("SX"));
    EXPECT_TRUE(amounts.contains(QStringLiteral("SX004001=1234567")))
        << amounts.join(u' ').toStdString();

    expectSameRowsFrom(again, {"QUADROST", "QUADROSX"});
    now = txtest::readTelematicFile(writeFile());
    const QStringList differ = compared(was, now);
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
}

// A section SX of only some of its rows, as a merge that keeps or takes a branch's partial section
// leaves it: each amount is filed on the line of its own row's number (row "003" on line SX6),
// whatever rows are lacking before it, and no code names a line the section does not have. Read
// back, every row holds its own amounts and the lacking ones are made up at zero; written again,
// the records F are the same. A whole section is filed as it always was.
TEST_F(WrittenAgain, ASectionSxOfSomeRowsIsFiledAndReadBackRowByRow)
{
    // The amounts of a row: line SX1, SX4 and the kept lines of row "001", two columns of a
    // regional line; all of them distinct.
    const auto boxesOf = [](int seq) {
        QMap<QString, QVariant> boxes;
        if (seq == 1)
            return QMap<QString, QVariant>{{"SX_1", 1500.0},
                                           {"SX_2", 250.0},
                                           {"SX_9", QStringLiteral("1")},
                                           {"SX_13", 36.0},
                                           {"SX_23", 41.0}};
        return QMap<QString, QVariant>{{"SX_2", seq * 10.0 + 2}, {"SX_7", seq * 10.0 + 7}};
    };
    QList<int> whole;
    QMap<QString, QString> wholeFields{{"SX001001", "1500"},
                                       {"SX004001", "250"},
                                       {"SX035002", "1"},
                                       {"SX036001", "36"},
                                       {"SX041006", "41"}};
    for (int seq = 1; seq <= 31; ++seq) {
        whole << seq;
        if (seq > 1) {
            const QString line = QStringLiteral("SX%1").arg(seq + 3, 3, 10, QLatin1Char('0'));
            wholeFields.insert(line + QStringLiteral("001"), QString::number(seq * 10 + 2));
            wholeFields.insert(line + QStringLiteral("006"), QString::number(seq * 10 + 7));
        }
    }
    struct Case
    {
        const char *what;
        QList<int> rows;
        QMap<QString, QString> fields; // of records F, in the order of their codes
    };
    const Case cases[] = {
        {"rows 001 and 003",
         {1, 3},
         {{"SX001001", "1500"},
          {"SX004001", "250"},
          {"SX006001", "32"},
          {"SX006006", "37"},
          {"SX035002", "1"},
          {"SX036001", "36"},
          {"SX041006", "41"}}},
        {"rows 013 and 017",
         {13, 17},
         {{"SX016001", "132"}, {"SX016006", "137"}, {"SX020001", "172"}, {"SX020006", "177"}}},
        {"row 031 alone", {31}, {{"SX034001", "312"}, {"SX034006", "317"}}},
        {"the whole section", whole, wholeFields},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        emptyYearDatabase();
        const QString written = writeSampleFile([&] {
            // Each row as the section's window creates it, every box zero, then its amounts.
            for (int seq : c.rows) {
                QStringList fields{QStringLiteral("CODAZI"), QStringLiteral("CFD"),
                                   QStringLiteral("SEQ")};
                QVariantList values{QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'))};
                const QMap<QString, QVariant> boxes = boxesOf(seq);
                for (int n = 1; n <= 26; ++n) {
                    const QString field = QStringLiteral("SX_%1").arg(n);
                    fields << field;
                    values << boxes.value(field, n >= 8 && n <= 10 ? QVariant(QStringLiteral("0"))
                                                                   : QVariant(0.0));
                }
                DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (%1) SELECT CODAZI, CFD, "
                                                "?%2 FROM FRONTESPIZIO")
                                     .arg(fields.join(u','), QStringLiteral(", ?").repeated(26)),
                                 values);
            }
            setEverySectionFlags();
        });
        was = txtest::readTelematicFile(written);
        QStringList codes;
        QMap<QString, QString> fields;
        for (const QString &r : ofType(was, QLatin1Char('F')))
            for (const txtest::Slot &slot : txtest::slotsOf(r)) {
                codes << slot.code;
                fields.insert(slot.code, slot.value.trimmed());
            }
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(codes, c.fields.keys()) << "each code once, in the order of the lines";

        try {
            keptAndReloaded(written, QStringLiteral("first.001"));
        } catch (const reload::LoadFailed &e) {
            ADD_FAILURE() << "the file the suite wrote is refused: " << e.text.toStdString();
            continue;
        }
        QSet<QString> seqs;
        for (const QVariantMap &row : txtest::rowsOf(DATABASE, QStringLiteral("QUADROSX"))) {
            seqs.insert(row.value(QStringLiteral("SEQ")).toString());
            const int seq = row.value(QStringLiteral("SEQ")).toInt();
            const QMap<QString, QVariant> boxes =
                c.rows.contains(seq) ? boxesOf(seq) : QMap<QString, QVariant>();
            for (int n = 1; n <= 26; ++n) {
                const QString field = QStringLiteral("SX_%1").arg(n);
                if (n >= 8 && n <= 10)
                    EXPECT_EQ(row.value(field).toString(),
                              boxes.value(field, QStringLiteral("0")).toString())
                        << "row " << seq << " " << field.toStdString();
                else
                    EXPECT_EQ(row.value(field).toDouble(), boxes.value(field, 0.0).toDouble())
                        << "row " << seq << " " << field.toStdString();
            }
        }
        QSet<QString> everyRow;
        for (int seq = 1; seq <= 31; ++seq)
            everyRow.insert(QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(seqs, everyRow) << "the section's 31 rows, made up where lacking";
        const QString again = writeFile();
        now = txtest::readTelematicFile(again);
        QFile::remove(again);
        EXPECT_EQ(ofType(now, QLatin1Char('F')), ofType(was, QLatin1Char('F')));
    }
}

// A declaration read back from a file of send type 1 keeps each counter and mark in the three
// fields of its family: written again as type 2 or 3, its record B announces the payees of its
// records G and H and the sections of its records E and F.
TEST_F(WrittenAgain, AReloadedDeclarationAnnouncesItsRecordsUnderEverySendType)
{
    const QString written = writeSampleFile([] {
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_2) "
                                        "SELECT CODAZI, CFD, '001', 250.25 FROM FRONTESPIZIO"));
        setEverySectionFlags();
    });
    const QString kept = keptAndReloaded(written, QStringLiteral("first.001"));
    // The payees a file's records carry: one module of records G or H each.
    const auto modules = [](const QStringList &records, QChar type) {
        QSet<QString> numbers;
        for (const QString &r : ofType(records, type))
            numbers.insert(txtest::field(r, 18, 8));
        return int(numbers.size());
    };
    for (const int sendType : {2, 3}) {
        const QString path = writeFile(sendType);
        const QStringList records = txtest::readTelematicFile(path);
        QFile::remove(path);
        const QStringList b = ofType(records, QLatin1Char('B'));
        ASSERT_EQ(b.size(), 1) << sendType;
        EXPECT_EQ(txtest::field(b[0], 796, 1), QString::number(sendType));
        const int employees = modules(records, QLatin1Char('G'));
        const int selfEmployed = modules(records, QLatin1Char('H'));
        ASSERT_GT(employees, 0);
        ASSERT_GT(selfEmployed, 0);
        EXPECT_EQ(txtest::field(b[0], 797, 8).toInt(), employees) << sendType;
        if (sendType == 2) {
            EXPECT_EQ(txtest::field(b[0], 805, 8).toInt(), selfEmployed);
            continue;
        }
        ASSERT_FALSE(ofType(records, QLatin1Char('E')).isEmpty());
        ASSERT_FALSE(ofType(records, QLatin1Char('F')).isEmpty());
        EXPECT_EQ(txtest::field(b[0], 813, 1), QStringLiteral("1")) << "section ST";
        EXPECT_EQ(txtest::field(b[0], 814, 1), QStringLiteral("1")) << "section SX";
    }
}

// A file written before a run kept one declaration for each fiscal code: two cover pages of one
// code (001, and 008 that an earlier reload made of the same declaration, with its own agent) in
// one file, one after the other. The reload lists each apart, loads each under the company code
// chosen for it with its own rows and agent, and each written again alone gives the records it
// was written with.
TEST_F(WrittenAgain, TwoDeclarationsOfOneFiscalCodeInOneFileComeBackApart)
{
    const QString cfd = txtest::CFD_001.leftJustified(16);
    const QString sample = office.root() + QStringLiteral("/sample.001");
    QFile::remove(sample);
    ASSERT_TRUE(QFile::rename(writeSampleFile(), sample));
    reloadFile(sample, QStringLiteral("008"));
    DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET FR_3 = ? WHERE CODAZI = '008'"),
                     {QStringLiteral("SECONDA SRL")});
    DATABASE.execute(QStringLiteral("UPDATE QUADROLAUT SET LAUT_4 = LAUT_4 + 1 WHERE CODAZI <> "
                                    "'001' AND CODAZI <> '005'"));
    // A real branch of the declarant, not a copy: a run leaves a copy out while its original
    // stands.
    loadedcopy::forget(DATABASE, QStringLiteral("008"), cfd);
    ASSERT_FALSE(
        DATABASE.scalar(QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE ASOST_10 = '008'"))
            .isNull());

    // Each written alone, as a run writes them now.
    const auto writtenAlone = [&](const QString &codazi, const QString &name) {
        const QString path = office.root() + QLatin1Char('/') + name;
        QFile::remove(path);
        EXPECT_TRUE(
            QFile::rename(writeDeclarations({codazi + u' ' + cfd + QStringLiteral(" X")}), path));
        return txtest::readTelematicFile(path);
    };
    const QStringList first = writtenAlone(QStringLiteral("001"), QStringLiteral("first.001"));
    const QStringList second = writtenAlone(QStringLiteral("008"), QStringLiteral("second.001"));
    ASSERT_EQ(ofType(first, QLatin1Char('B')).size(), 1);
    ASSERT_EQ(ofType(second, QLatin1Char('B')).size(), 1);
    ASSERT_NE(ofType(first, QLatin1Char('B')), ofType(second, QLatin1Char('B')));

    // The file of before: both declarations between one record A and one record Z.
    const QString path = office.root() + QStringLiteral("/both.001");
    writeFramed(path, first.first(),
                first.mid(1, first.size() - 2) + second.mid(1, second.size() - 2));

    emptyYearDatabase();
    reload::IntakeState state = reload::beginLoad(DATABASE);
    reload::stageFiles(DATABASE, {reload::readChecked(path)}, state, true);
    const QList<reload::ListedDeclaration> listed = reload::listDeclarations(DATABASE);
    ASSERT_EQ(listed.size(), 2);
    // The last columns of a line tell the two apart by their place in the file.
    EXPECT_EQ(listed[0].line.right(4), QStringLiteral(" (1)"));
    EXPECT_EQ(listed[1].line.right(4), QStringLiteral(" (2)"));
    EXPECT_EQ(listed[1].line.mid(39, 11), QStringLiteral("SECONDA SRL"));
    EXPECT_LT(listed[0].rows.last, listed[1].rows.first);
    const QList<reload::ListedDeclaration> copied =
        reload::listDeclarations(DATABASE, state.staged.get());
    ASSERT_EQ(copied.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(copied[i].line, listed[i].line);
        EXPECT_EQ(copied[i].rows.first, listed[i].rows.first);
        EXPECT_EQ(copied[i].rows.last, listed[i].rows.last);
    }
    for (int i = 0; i < 2; ++i) {
        reload::LoadContext context;
        context.intake = state.staged;
        context.CODAZICARICO = i == 0 ? QStringLiteral("001") : QStringLiteral("008");
        context.CFDCARICO = reload::lineFiscalCode(listed[i].line);
        context.listLine = listed[i].line;
        context.rows = listed[i].rows;
        reload::RICARICAMOD770(DATABASE, context);
        EXPECT_EQ(context.SWCARICATO, 1) << i;
    }
    // Loaded beside 001 with nobody to ask, 008 is recorded as a copy whose original is open:
    // the file cannot tell a real branch, and nothing guesses it.
    EXPECT_EQ(loadedcopy::standingOriginal(DATABASE, QStringLiteral("008"), cfd),
              loadedcopy::OPEN_ORIGINAL);
    loadedcopy::forget(DATABASE, QStringLiteral("008"), cfd);
    // Each declaration presents its own agent, and holds its own rows under its own code.
    EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI"),
                             QStringLiteral("ASOST_10 = ?"), {QStringLiteral("001")})
                  .size(),
              1);
    EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("ANAGSOSTITUTI"),
                             QStringLiteral("ASOST_10 = ?"), {QStringLiteral("008")})
                  .size(),
              1);
    const QStringList firstAgain =
        writtenAlone(QStringLiteral("001"), QStringLiteral("again1.001"));
    const QStringList secondAgain =
        writtenAlone(QStringLiteral("008"), QStringLiteral("again2.001"));
    const QStringList firstDiffers = compared(first, firstAgain);
    EXPECT_TRUE(firstDiffers.isEmpty()) << firstDiffers.join(u'\n').toStdString();
    const QStringList secondDiffers = compared(second, secondAgain);
    EXPECT_TRUE(secondDiffers.isEmpty()) << secondDiffers.join(u'\n').toStdString();
}

} // namespace

// A file that carries rows of a family for the declaration but no certification of it (payee data
// alone): the certifications the declaration held are deleted and none is stored, so the family's
// counters read 0, however stale they were, and the file written next announces no payee of it.
TEST_F(RoundTrip, AFamilyReloadedWithoutCertificationsCountsNoPayee)
{
    struct Family
    {
        char type;
        const char *quadro;
        const char *counters[3];
        int announced; // where record B of send type 1 announces the family's payees
    };
    static const Family FAMILIES[] = {
        {'G', "DA", {"FR_43", "FR_64", "FR_71"}, 797},
        {'H', "AU", {"FR_44", "FR_65", "FR_73"}, 805},
    };
    const QString payee = QStringLiteral("RSSMRA80A01H501U");
    for (const Family &f : FAMILIES) {
        SCOPED_TRACE(std::string(1, f.type));
        if (&f != FAMILIES)
            emptyYearDatabase();
        writeSampleFile();
        const QVariantMap cover = txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).value(0);
        const QString codazi = cover.value(QStringLiteral("CODAZI")).toString();
        const QString cfd = cover.value(QStringLiteral("CFD")).toString();
        const payeecount::Family family =
            f.type == 'G' ? payeecount::Family::Employee : payeecount::Family::SelfEmployment;
        ASSERT_GT(payeecount::payees(DATABASE, family, codazi, cfd), 0);
        // The agents' certifications go too, so that none is left to count; the counters are
        // stale.
        const QStringList tables =
            f.type == 'G'
                ? QStringList{QStringLiteral("QUADROLDIP1"), QStringLiteral("QUADROLDIP2"),
                              QStringLiteral("QUADROLDIP3"), QStringLiteral("QUADROLDIP4")}
                : QStringList{QStringLiteral("QUADROLAUT")};
        for (const QString &table : tables)
            DATABASE.execute(QStringLiteral("DELETE FROM %1 WHERE CFS <> CFD").arg(table));
        DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET %1 = '5', %2 = '5', %3 = '5'")
                             .arg(QLatin1String(f.counters[0]), QLatin1String(f.counters[1]),
                                  QLatin1String(f.counters[2])));

        txtest::TelematicRecord b(QLatin1Char('B'), cfd);
        b.put(139, 60, QStringLiteral("SOCIETA"));
        txtest::TelematicRecord r(QLatin1Char(f.type), cfd, 1, payee);
        r.slot(QLatin1String(f.quadro) + QStringLiteral("001001"), payee)
            .slot(QLatin1String(f.quadro) + QStringLiteral("001002"), QStringLiteral("ROSSI"));
        const QString path = office.root() + QStringLiteral("/payees.001");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(txtest::telematicFile({b, r}));
        file.close();
        reloadFile(path, codazi);

        EXPECT_EQ(payeecount::payees(DATABASE, family, codazi, cfd), 0);
        const QVariantMap reloaded =
            txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).value(0);
        for (const char *field : f.counters)
            EXPECT_EQ(reloaded.value(QString::fromLatin1(field)).toInt(), 0) << field;

        // The file written first goes, so that the next one takes its number.
        ASSERT_TRUE(QDir(office.root() + QStringLiteral("/invii")).removeRecursively());
        QFile written(writeFile());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        bool seen = false;
        for (qsizetype at = 0; at + 1900 <= bytes.size(); at += 1900)
            if (bytes.at(at) == 'B') {
                seen = true;
                EXPECT_EQ(bytes.mid(at + f.announced - 1, 8), QByteArray("00000000"));
            }
        EXPECT_TRUE(seen);
    }
}

namespace {

// A file reloaded over the declaration it was written from, no part ticked to be appended: the
// load's question says that the declaration's section ST lines and certifications "verranno
// cancellati", and so they are, the declarant's and every agent's it presents, under whatever
// company code and fiscal code they stand. Written again, the file carries what it carried, each
// row once, and its record B announces what it carries; the rows of another declaration of the
// same fiscal code stay as they were.
class ReloadOver : public WrittenAgain
{
protected:
    static QString declaration001()
    {
        return QStringLiteral("001 ") + txtest::key16(txtest::CFD_001) + QStringLiteral(" SOCIETA");
    }

    // Declaration 001, or the one of the list line given, written to a file kept beside the
    // archive under `name`.
    QString written(const QString &name, const QString &declaration = declaration001())
    {
        const QString kept = office.root() + QLatin1Char('/') + name;
        QFile::remove(kept);
        EXPECT_TRUE(QFile::rename(writeDeclarations({declaration}), kept));
        return kept;
    }

    void importSample()
    {
        txtest::writeSampleExport(office.archive());
        payroll::FullImport import(DATABASE, office.archive());
        EXPECT_TRUE(import.problems().isEmpty());
        payroll::ImportListener quiet;
        import.run(quiet);
    }

    // What a file carries, as sorted text: record B whole, and each slot of the other records
    // with its record type, declarant and payee, without the module numbers the writer gives in
    // the order it walks the owners, nor the row of a section ST line, its place in its module.
    static QStringList carried(const QStringList &records)
    {
        QStringList out;
        for (const QString &r : records) {
            const QChar type = r.at(0);
            if (type == QLatin1Char('B'))
                out << r;
            if (!QStringLiteral("EFGH").contains(type))
                continue;
            for (const txtest::Slot &s : txtest::slotsOf(r)) {
                const bool stLine = type == QLatin1Char('E') && s.code != u"ST001001";
                const QString code =
                    stLine ? s.code.left(2) + QStringLiteral("...") + s.code.mid(5) : s.code;
                out << QStringList{type, r.mid(1, 16), r.mid(29, 16), code, s.value}.join(u'|');
            }
        }
        out.sort();
        return out;
    }

    // The rows of the sections and certifications under company codes, as sorted text.
    static QStringList rowsUnder(const QStringList &codes)
    {
        QStringList out;
        for (const char *table : {"QUADROLDIP1", "QUADROLAUT", "QUADROST"})
            for (const QString &code : codes)
                out << dump(QString::fromLatin1(table))
                           .filter(QStringLiteral("CODAZI=") + code + QLatin1Char('|'));
        return out;
    }
};

void setAgentFiscalCode(const QString &codazi, const QString &cfs)
{
    DATABASE.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET CFS = ? WHERE CODAZI = ?"),
                     {cfs, codazi});
    for (const char *table :
         {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
        DATABASE.execute(QStringLiteral("UPDATE %1 SET CFS = ? WHERE CODAZI = ?")
                             .arg(QString::fromLatin1(table)),
                         {cfs, codazi});
}

// Declaration 001 without its fees and section ST lines, its agent's neither.
void withoutFeesAndSectionSt()
{
    for (const char *table : {"QUADROLAUT", "QUADROST"})
        DATABASE.execute(QStringLiteral("DELETE FROM %1 WHERE CODAZI IN ('001', '005')")
                             .arg(QString::fromLatin1(table)));
    payeecount::recountBoth(DATABASE, QStringLiteral("001"), txtest::key16(txtest::CFD_001));
    setSectionFlags(DATABASE, QStringLiteral("001"), txtest::key16(txtest::CFD_001));
}

// What the file written again carries, against the first.
enum class Again {
    // Each row the first carried, once, and nothing else.
    AsTheFirst,
    // What the archive held before the reload, each row once: the parts the file lacked stand.
    AsTheArchiveBefore,
    // The rows of agent 005, whose fiscal code the file does not carry, as they stood, and the
    // first file's rows of its old fiscal code under one company code besides.
    TheCorrectedAgentBeside,
};

TEST_F(ReloadOver, ItsQuestionSaysWhatGoesAndNothingIsTwiceInTheFile)
{
    const QString agent = txtest::key16(txtest::CFS_005);
    const QString declarant = txtest::key16(txtest::CFD_001);
    struct Case
    {
        const char *name;
        // Before the file is written, and between writing it and reloading it.
        std::function<void()> beforeWriting, beforeReloading;
        bool replaceCover;
        Again again;
    };
    const Case cases[] = {
        {"agent 005 registered by an earlier reload under code 002 too, its rows under 005",
         {},
         [&] {
             DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, "
                                             "ASOST_2, ASOST_3, ASOST_4, ASOST_5, ASOST_6, "
                                             "ASOST_7, ASOST_8, ASOST_9, ASOST_10) VALUES ('002', "
                                             "?, '', '', '', '00000000', '', '', '', '', '', "
                                             "'001')"),
                              {agent});
         },
         false,
         Again::AsTheFirst},
        // The file carries the agent's old fiscal code, which the archive no longer knows: the
        // agent of the new code is not among the parties the file carries, and keeps its rows.
        {"agent 005's fiscal code corrected after the file was written",
         {},
         [] { setAgentFiscalCode(QStringLiteral("005"), QStringLiteral("CRRTTO70A01H501Z")); },
         false,
         Again::TheCorrectedAgentBeside},
        {"agent 005 standing under the declarant's own fiscal code",
         [&] { setAgentFiscalCode(QStringLiteral("005"), declarant); },
         {},
         false,
         Again::AsTheFirst},
        // The file carries no fee and no section ST line: those the archive holds again stay.
        {"a file without fees and section ST, the cover page replaced", withoutFeesAndSectionSt,
         [this] { importSample(); }, true, Again::AsTheArchiveBefore},
        {"a file without fees and section ST, the cover page kept", withoutFeesAndSectionSt,
         [this] { importSample(); }, false, Again::AsTheArchiveBefore},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            emptyYearDatabase();
        importSample();
        if (c.beforeWriting)
            c.beforeWriting();
        const QString first = written(QStringLiteral("first.001"));
        if (c.beforeReloading)
            c.beforeReloading();
        // Another declaration of the fiscal code, 003, presenting agent 005's fiscal code under
        // 007: each with a fee and an ST line under it. Under 007 declaration 001 presents
        // another agent, without rows.
        DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES "
                                        "('003', ?, 'FILIALE')"),
                         {declarant});
        DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES "
                                        "('007', ?, '003'), ('007', 'ALTRO', '001')"),
                         {agent});
        for (const auto &[code, cfs] : {std::pair{QStringLiteral("003"), declarant},
                                        std::pair{QStringLiteral("007"), agent}}) {
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, "
                                            "LAUT_4) VALUES (?, ?, ?, ?, 700)"),
                             {code, declarant, cfs, txtest::key16(txtest::FREE_P)});
            DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) "
                                            "VALUES (?, ?, ?, '200612', 70)"),
                             {code, declarant, cfs});
        }
        const QStringList others = rowsUnder({QStringLiteral("003"), QStringLiteral("007")});
        ASSERT_EQ(others.size(), 4);
        const QStringList archiveBefore =
            carried(txtest::readTelematicFile(written(QStringLiteral("before.001"))));
        const QStringList agentBefore = rowsUnder({QStringLiteral("005")});

        reloadFile(first, QStringLiteral("001"),
                   [&c](reload::LoadContext &context) { context.Check4 = c.replaceCover; });

        const QStringList was = carried(txtest::readTelematicFile(first));
        const QStringList now =
            carried(txtest::readTelematicFile(written(QStringLiteral("again.001"))));
        switch (c.again) {
        case Again::AsTheFirst:
        case Again::AsTheArchiveBefore: {
            const QStringList &expected = c.again == Again::AsTheFirst ? was : archiveBefore;
            EXPECT_TRUE(expected == now) << missingAndExtra(expected, now).toStdString();
            // Nothing twice: a row missing from the file comes back once, a row twice shows as
            // a count the file does not have.
            EXPECT_EQ(expected.size(), now.size());
            break;
        }
        case Again::TheCorrectedAgentBeside: {
            const QStringList agentAfter = rowsUnder({QStringLiteral("005")});
            EXPECT_TRUE(agentAfter == agentBefore)
                << missingAndExtra(agentBefore, agentAfter).toStdString();
            // The first file's agent rows once each, under the one code the load gave them.
            const QString given =
                DATABASE
                    .scalar(QStringLiteral("SELECT CODAZI FROM ANAGSOSTITUTI WHERE CFS = ? AND "
                                           "ASOST_10 = '001'"),
                            {agent})
                    .toString();
            ASSERT_FALSE(given.isEmpty());
            EXPECT_EQ(rowsUnder({given}).size(), 3) << "a certification, a fee, an ST line";
            for (const QString &slot : was)
                EXPECT_TRUE(slot.startsWith(u'B') || now.contains(slot)) << slot.toStdString();
            break;
        }
        }
        const QStringList othersAfter = rowsUnder({QStringLiteral("003"), QStringLiteral("007")});
        EXPECT_TRUE(othersAfter == others) << missingAndExtra(others, othersAfter).toStdString();
        // The marks of the cover page follow the lines that stand.
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT FR_45 || FR_66 || FR_74 FROM FRONTESPIZIO "
                                             "WHERE CODAZI = '001'"))
                      .toString(),
                  QStringLiteral("111"));
    }
}

// Each certification part, fee and section ST line of the office by its company code, declarant,
// agent and what it names, as sorted text: a row twice shows as a line twice.
QStringList filedRows()
{
    QStringList out;
    for (const auto &[table, item] :
         {std::pair{"QUADROLDIP1", "CFP"}, std::pair{"QUADROLDIP2", "CFP"},
          std::pair{"QUADROLDIP3", "CFP"}, std::pair{"QUADROLDIP4", "CFP"},
          std::pair{"QUADROLAUT", "CFP"}, std::pair{"QUADROST", "ST_1"}})
        for (const QVariantMap &row : txtest::rowsOf(DATABASE, QString::fromLatin1(table)))
            out << QStringList{QString::fromLatin1(table),
                               row.value(QStringLiteral("CODAZI")).toString(),
                               row.value(QStringLiteral("CFD")).toString(),
                               u'[' + row.value(QStringLiteral("CFS")).toString() + u']',
                               row.value(QString::fromLatin1(item)).toString()}
                       .join(u'|');
    out.sort();
    return out;
}

// Declaration 001's file written, then agent 005's fiscal code stored with other blanks or in
// another case than the file carries it, its rows with it: the load over the declaration finds
// the agent and replaces its rows alike, so that each certification with its four parts, fee and
// section ST line stands once, under the registry's spelling, and the file written again is the
// first.
TEST_F(ReloadOver, AnAgentStoredInAnySpellingHasItsRowsReplacedOnce)
{
    const QString lettered = QStringLiteral("GRCMRC70B02F205T");
    const struct
    {
        const char *name;
        QString written, stored;
    } cases[] = {
        {"as the file carries it", txtest::key16(txtest::CFS_005), txtest::key16(txtest::CFS_005)},
        {"without trailing blanks", txtest::key16(txtest::CFS_005), txtest::CFS_005},
        {"after a leading blank", txtest::key16(txtest::CFS_005), u' ' + txtest::CFS_005},
        {"with a blank past 16 characters", txtest::key16(txtest::CFS_005),
         txtest::key16(txtest::CFS_005) + u' '},
        {"in lower case", lettered, lettered.toLower()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            emptyYearDatabase();
        importSample();
        setAgentFiscalCode(QStringLiteral("005"), c.written);
        const QString first = written(QStringLiteral("first.001"));
        setAgentFiscalCode(QStringLiteral("005"), c.stored);
        const QStringList rows = filedRows();
        ASSERT_EQ(rows.filter(QStringLiteral("|005|")).size(), 6)
            << "a certification in four parts, a fee, an ST line";

        reloadFile(first, QStringLiteral("001"));

        const QStringList back = filedRows();
        EXPECT_TRUE(back == rows) << missingAndExtra(rows, back).toStdString();
        EXPECT_EQ(back.size(), rows.size());
        EXPECT_EQ(DATABASE
                      .scalar(QStringLiteral("SELECT group_concat(CODAZI || '[' || CFS || "
                                             "']') FROM ANAGSOSTITUTI"))
                      .toString(),
                  QStringLiteral("005[") + c.stored + u']');
        const QStringList firstRecords = txtest::readTelematicFile(first);
        const QStringList againRecords =
            txtest::readTelematicFile(written(QStringLiteral("again.001")));
        const QStringList differ = compared(firstRecords, againRecords);
        EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
        const QStringList was = carried(firstRecords);
        const QStringList now = carried(againRecords);
        EXPECT_TRUE(now == was) << missingAndExtra(was, now).toStdString();
        EXPECT_EQ(now.size(), was.size());
    }
}

// Declaration 002 with a certification of its own presents agent 020 (an ST line of 05/2006 and a
// certification) and agent 030 of the declarant's own fiscal code (a certification of another
// payee), which the file writes without an agent field. The declarant and agent 030 have as many
// section ST lines as asked, each with an amount of its own.
void writeOwnCodeAgentExport(const QString &folder, int declarantLines, int agentLines)
{
    using namespace txtest;
    const QString declarant = QStringLiteral("13579246801");
    const QString agent020 = QStringLiteral("11223344556");
    const QString payee030 = QStringLiteral("PLLGNN66D20L219Q");
    writeExportFile(folder, payroll::FRONTE, {coverPage("002", declarant, "Beta Srl")});
    writeExportFile(folder, payroll::SOSTITUT,
                    {agent("020", agent020, "002"), agent("030", declarant, "002")});
    writeExportFile(folder, payroll::ANAGPERC,
                    {payee("002", PAYEE_A, "rossi"), payee("020", PAYEE_B, "bianchi"),
                     payee("030", payee030, "pellegrini")});
    writeExportFile(folder, payroll::ANAGPARC, {});
    writeCertifications(folder, {certification("002", declarant, declarant, PAYEE_A, 20000),
                                 certification("020", declarant, agent020, PAYEE_B, 15000),
                                 certification("030", declarant, declarant, payee030, 9000)});
    writeExportFile(folder, payroll::PARCELLE, {});
    // The n-th line of an owner: a month of 2006 and, past twelve, another tribute code.
    const auto line = [&declarant](const char *codazi, int n, int month0, double withheld) {
        const int month = (month0 + n) % 12 + 1;
        return stLine(QString::fromLatin1(codazi), declarant, declarant,
                      QStringLiteral("2006%1").arg(month, 2, 10, QLatin1Char('0')), withheld)
            .set("ST_10", QString::number(1001 + (month0 + n) / 12));
    };
    QList<ExportRecord> lines{stLine("020", declarant, agent020, "200605", 505.05)};
    for (int n = 0; n < declarantLines; ++n)
        lines << line("002", n, 0, 2222.22 + n);
    for (int n = 0; n < agentLines; ++n)
        lines << line("030", n, 6, 707.07 + n);
    writeExportFile(folder, payroll::QUADST, lines);
    QFile sx(folder + QStringLiteral("/QUADSX.T07"));
    ASSERT_TRUE(sx.open(QIODevice::WriteOnly));
    sx.write("SX");
}

// Each section ST line and certification of declaration 002 by the fiscal code of its owner
// (the declarant and its agent of the same fiscal code are one) and what names it, as sorted
// text; a row under a company code the declaration does not reach shows as such.
QStringList ownedRows()
{
    const QString cfd = txtest::key16(QStringLiteral("13579246801"));
    QStringList out;
    const auto reached = [&cfd](const QString &codazi, const QString &cfs) {
        return (codazi == QLatin1String("002") && cfs == cfd) ||
               DATABASE
                   .scalar(QStringLiteral("SELECT 1 FROM ANAGSOSTITUTI WHERE CODAZI = ? AND "
                                          "CFS = ? AND ASOST_10 = '002'"),
                           {codazi, cfs})
                   .isValid();
    };
    // The file carries whole euros.
    const auto euros = [](const QVariantMap &row, const char *field) {
        return QString::number(qint64(row.value(QString::fromLatin1(field)).toDouble()));
    };
    for (const auto &[table, item, amount, tax] :
         {std::tuple{"QUADROST", "ST_1", "ST_2", "ST_5"},
          std::tuple{"QUADROLDIP1", "CFP", "LDIP1_1", "LDIP1_5"}}) {
        for (const QVariantMap &row : txtest::rowsOf(DATABASE, QString::fromLatin1(table),
                                                     QStringLiteral("CFD = ?"), {cfd})) {
            const QString codazi = row.value(QStringLiteral("CODAZI")).toString();
            const QString cfs = row.value(QStringLiteral("CFS")).toString();
            out << QStringList{QString::fromLatin1(table),
                               cfs.trimmed(),
                               row.value(QString::fromLatin1(item)).toString().trimmed(),
                               euros(row, amount),
                               euros(row, tax),
                               reached(codazi, cfs) ? QString() : QStringLiteral("unreached")}
                       .join(u'|');
        }
    }
    out.sort();
    return out;
}

// Written, read back into an empty year database and over the declaration, and written again:
// agent 030's rows stay with the declarant's fiscal code and agent 020 keeps its own, each once,
// wherever the declarant's last module of section ST ends.
TEST_F(ReloadOver, AnAgentOfTheDeclarantsOwnFiscalCodeKeepsItsRows)
{
    const QString declaration = QStringLiteral("002 ") +
                                txtest::key16(QStringLiteral("13579246801")) +
                                QStringLiteral(" BETA SRL");
    struct Case
    {
        int declarantLines, agentLines;
    };
    // A module holds twelve lines: the declarant's last one ends on its first row at 1, 13 and
    // 25 lines, full at 12.
    const Case cases[] = {{0, 1},  {1, 0},  {1, 1},   {1, 13}, {12, 0}, {12, 1}, {12, 13},
                          {13, 0}, {13, 1}, {13, 13}, {25, 0}, {25, 1}, {25, 13}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("declarant %1 lines, agent 030 %2")
                         .arg(c.declarantLines)
                         .arg(c.agentLines)
                         .toStdString());
        const auto importExport = [this, &c] {
            writeOwnCodeAgentExport(office.archive(), c.declarantLines, c.agentLines);
            payroll::FullImport import(DATABASE, office.archive());
            EXPECT_TRUE(import.problems().isEmpty());
            payroll::ImportListener quiet;
            import.run(quiet);
        };
        emptyYearDatabase();
        importExport();
        const QStringList rows = ownedRows();
        ASSERT_EQ(rows.size(), 4 + c.declarantLines + c.agentLines)
            << rows.join(u'\n').toStdString();
        const QString first = written(QStringLiteral("first.002"), declaration);
        const QStringList was = carried(txtest::readTelematicFile(first));
        for (const bool over : {false, true}) {
            SCOPED_TRACE(over ? "over the declaration" : "into an empty year database");
            emptyYearDatabase();
            if (over)
                importExport();
            reloadFile(first, QStringLiteral("002"));
            const QStringList back = ownedRows();
            EXPECT_TRUE(back == rows) << missingAndExtra(rows, back).toStdString();
            const QStringList now = carried(
                txtest::readTelematicFile(written(QStringLiteral("again.002"), declaration)));
            EXPECT_TRUE(now == was) << missingAndExtra(was, now).toStdString();
            EXPECT_EQ(now.size(), was.size());
        }
    }
}

} // namespace
