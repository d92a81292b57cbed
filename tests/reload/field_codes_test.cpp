// The field codes of a file as the reload takes them, in records E, F, G and H: the intake takes a
// code only in its form and with a quadro its record type carries, and refuses the file
// otherwise, naming the record and the slot; a loader puts each value into the box of its code,
// passes over a code that names no box and tells it at the end of the load, or refuses the
// declaration, naming the record and the code, where the value would be lost or land in another
// box. No value lands in a box by the leading digits of its code, and none is passed over unseen.

#include "declaration_list.h"
#include "intake.h"
#include "load.h"

#include "import_fixture.h"
#include "shared_state.h"
#include "tests/support/telematic_builder.h"
#include "tests/support/temp_archive.h"

#include <QFile>
#include <gtest/gtest.h>

using txtest::TelematicRecord;

namespace {

const QString CFD = QStringLiteral("01234567890     ");
const QString CFP = QStringLiteral("RSSMRA80A01H501U");

enum class Outcome {
    Loaded,      // the value is in its box
    FileRefused, // the intake refuses the file, naming the record and the slot
    LoadRefused, // the load refuses the declaration, naming the record and the code
    Skipped,     // the declaration loads without the value, and the load's notice names it
};

struct Case
{
    char type;
    const char *code;
    const char *value;
    Outcome outcome;
    // Where a loaded value lands: the table, the field, and what it holds.
    const char *table = nullptr;
    const char *field = nullptr;
    const char *expected = nullptr;
};

using O = Outcome;

const Case CASES[] = {
    // Records E: section ST.
    {'E', "ST002001", "012007", O::Loaded, "QUADROST", "ST_1", "200701"},
    {'E', "ST002008", "RAVV.", O::Loaded, "QUADROST", "ST_7", "RAVV."},
    {'E', "ST002A02", "5", O::Skipped},
    {'E', "ST002X01", "5", O::Skipped},
    {'E', "ST002000", "5", O::Skipped},
    {'E', "ST002013", "5", O::LoadRefused},
    {'E', "ST0021A2", "5", O::FileRefused},
    {'E', "st002002", "5", O::FileRefused},
    {'E', "SX002002", "5", O::FileRefused},
    {'E', "DB002002", "5", O::FileRefused},
    // Records F: section SX.
    {'F', "SX005003", "12", O::Loaded, "QUADROSX", "SX_4", "12"},
    {'F', "SX001004", "100", O::Loaded, "QUADROSX", "SX_24", "100"},
    {'F', "SX005A01", "9", O::LoadRefused},
    {'F', "SX001005", "9", O::Skipped},
    {'F', "SX001000", "9", O::Skipped},
    {'F', "SX003001", "9", O::Skipped},
    {'F', "SX003000", "9", O::Skipped},
    {'F', "SX041007", "9", O::Skipped},
    {'F', "SX001A01", "9", O::Skipped},
    {'F', "SX003A01", "9", O::Skipped},
    {'F', "SX041A01", "9", O::Skipped},
    // Codes whose offsets would reach another box, or a line the section does not have.
    {'F', "SX035004", "9", O::LoadRefused},
    {'F', "SX036003", "9", O::LoadRefused},
    {'F', "SX005000", "9", O::LoadRefused},
    {'F', "SX002001", "9", O::LoadRefused},
    {'F', "SX042001", "9", O::LoadRefused},
    {'F', "SX0051E2", "9", O::FileRefused},
    {'F', "sx005001", "9", O::FileRefused},
    {'F', "ST005001", "9", O::FileRefused},
    // Records G: the employee certifications, the lettered parts of the boxes included.
    {'G', "DB001001", "25000", O::Loaded, "QUADROLDIP1", "LDIP1_1", "25000"},
    {'G', "DB001A07", "7", O::Loaded, "QUADROLDIP1", "LDIP1_74", "7"},
    {'G', "DB001A80", "3", O::Loaded, "QUADROLDIP2", "LDIP2_8", "03"},
    {'G', "DC001A22", "1", O::Loaded, "QUADROLDIP3", "LDIP3_19", "1"},
    {'G', "DC001C36", "ABCDEF", O::Loaded, "QUADROLDIP3", "LDIP3_135", "ABCDEF"},
    {'G', "DD001002", "100", O::Loaded, "QUADROLDIP4", "LDIP4_2", "100"},
    {'G', "DB001B07", "7", O::Skipped},
    {'G', "DB001A08", "7", O::Skipped},
    {'G', "DD001A01", "7", O::Skipped},
    {'G', "DD001074", "7", O::Skipped},
    {'G', "DD001999", "7", O::Skipped},
    {'G', "DA002001", "7", O::Skipped},
    {'G', "DA001017", "7", O::Skipped},
    {'G', "DB001184", "7", O::Skipped},
    // A box read in parts, written whole in digits: its value would be lost.
    {'G', "DB001080", "7", O::LoadRefused},
    {'G', "DB001140", "7", O::LoadRefused},
    {'G', "DC001022", "7", O::LoadRefused},
    {'G', "DC001036", "7", O::LoadRefused},
    {'G', "DB00101A", "7", O::FileRefused},
    {'G', "DB00110A", "7", O::FileRefused},
    {'G', "DC00101A", "7", O::FileRefused},
    {'G', "DD00105X", "7", O::FileRefused},
    {'G', "DB0010W1", "7", O::FileRefused},
    {'G', "DB00100Y", "7", O::FileRefused},
    {'G', "DA001a01", "7", O::FileRefused},
    {'G', "XB001001", "7", O::FileRefused},
    {'G', "DZ001001", "7", O::FileRefused},
    {'G', "AU001021", "7", O::FileRefused},
    // Records H: the self-employment certifications.
    {'H', "AU001021", "100", O::Loaded, "QUADROLAUT", "LAUT_4", "100"},
    {'H', "AU001A21", "100", O::Skipped},
    {'H', "AU001039", "100", O::Skipped},
    {'H', "AU002001", "100", O::Skipped},
    {'H', "AU00121A", "100", O::FileRefused},
    {'H', "au001021", "100", O::FileRefused},
    {'H', "DB001021", "100", O::FileRefused},
};

class FieldCodes : public ::testing::Test
{
protected:
    void SetUp() override { office.openYearDatabase(); }

    // A file of the declaration's record B and one record of the case's type: the slots that make
    // a row of it (a line's period, a certification's amount) and then the code under test.
    QString fileOf(const Case &c)
    {
        const QChar type = QLatin1Char(c.type);
        TelematicRecord b(QLatin1Char('B'), CFD);
        b.put(139, 60, QStringLiteral("ALFA SRL"));
        TelematicRecord r(type, CFD, 1, type == u'G' || type == u'H' ? CFP : QString());
        switch (c.type) {
        case 'E':
            r.slot(QStringLiteral("ST002005"), QStringLiteral("10"));
            break;
        case 'F':
            r.slot(QStringLiteral("SX004001"), QStringLiteral("10"));
            break;
        case 'G':
            r.slot(QStringLiteral("DA001001"), CFP)
                .slot(QStringLiteral("DA001002"), QStringLiteral("ROSSI"))
                .slot(QStringLiteral("DB001002"), QStringLiteral("10"));
            break;
        case 'H':
            r.slot(QStringLiteral("AU001001"), CFP)
                .slot(QStringLiteral("AU001002"), QStringLiteral("ROSSI"))
                .slot(QStringLiteral("AU001022"), QStringLiteral("10"));
            break;
        }
        r.slot(QString::fromLatin1(c.code), QString::fromLatin1(c.value));
        const QString path = office.archive() + QStringLiteral("/MOD77007.001");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(txtest::telematicFile({b, r}));
        return path;
    }

    // Loads the staged declaration under company 001, with the modules the intake marked; the
    // listings of the load.
    static QStringList loadStaged(const reload::ModuleMarks &modules)
    {
        const QList<reload::ListedDeclaration> listed = reload::listDeclarations(DATABASE);
        EXPECT_EQ(listed.size(), 1);
        if (listed.size() != 1)
            return {};
        reload::LoadContext context;
        context.CODAZICARICO = QStringLiteral("001");
        context.CFDCARICO = reload::lineFiscalCode(listed[0].line);
        context.listLine = listed[0].line;
        context.rows = listed[0].rows;
        context.modules = modules;
        reload::RICARICAMOD770(DATABASE, context);
        return context.listings;
    }

    txtest::TempArchive office;
};

TEST_F(FieldCodes, EachCodeLandsInItsBoxOrIsRefusedByName)
{
    static const char *const TABLES[] = {
        "FRONTESPIZIO", "QUADROST",    "QUADROSX",   "QUADROLDIP1", "QUADROLDIP2",
        "QUADROLDIP3",  "QUADROLDIP4", "QUADROLAUT", "PERCETTORI",  "PERCPARCELLE"};
    for (const Case &c : CASES) {
        const std::string name = std::string(1, c.type) + " " + c.code;
        for (const char *table : TABLES)
            DATABASE.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        reload::IntakeState state = reload::beginLoad(DATABASE);
        try {
            reload::RICARICA(DATABASE, fileOf(c), state, true);
        } catch (const reload::FramingError &error) {
            EXPECT_EQ(c.outcome, O::FileRefused)
                << name << ": refused, " << error.reason.toStdString();
            EXPECT_EQ(error.record, 3) << name;
            EXPECT_TRUE(error.reason.startsWith(QStringLiteral("il campo n. ")))
                << name << ": " << error.reason.toStdString();
            EXPECT_TRUE(error.reason.contains(QStringLiteral("('%1')").arg(c.code)))
                << name << ": " << error.reason.toStdString();
            continue;
        }
        ASSERT_NE(c.outcome, O::FileRefused) << name << ": the file was staged";
        QStringList notices;
        try {
            notices = loadStaged(state.modules);
        } catch (const reload::LoadFailed &failed) {
            EXPECT_EQ(c.outcome, O::LoadRefused) << name << ": " << failed.text.toStdString();
            EXPECT_TRUE(failed.text.startsWith(QStringLiteral("Errore N.:9 ")))
                << name << ": " << failed.text.toStdString();
            EXPECT_TRUE(failed.text.contains(QStringLiteral("record %1").arg(QChar(c.type))))
                << name << ": " << failed.text.toStdString();
            EXPECT_TRUE(failed.text.contains(
                QStringLiteral("campo %1 valore '%2'")
                    .arg(QString::fromLatin1(c.code), QString::fromLatin1(c.value))))
                << name << ": " << failed.text.toStdString();
            for (const char *table : TABLES)
                EXPECT_TRUE(txtest::rowsOf(DATABASE, QString::fromLatin1(table)).isEmpty())
                    << name << ": " << table << " changed";
            continue;
        }
        const QString told =
            QStringLiteral("record %1").arg(QChar(c.type)) +
            (c.type == 'G' || c.type == 'H' ? QStringLiteral(" del percipiente ") + CFP.trimmed()
                                            : QStringLiteral(" del sostituto ") + CFD.trimmed() +
                                                  QStringLiteral(", modulo 1")) +
            QStringLiteral(", campo %1 valore '%2'")
                .arg(QString::fromLatin1(c.code), QString::fromLatin1(c.value));
        const QStringList naming = notices.filter(told);
        if (c.outcome == O::Skipped) {
            // The declaration is loaded with the slots before the code, and only the code is
            // named.
            ASSERT_EQ(naming.size(), 1) << name << ": " << notices.join(u'|').toStdString();
            EXPECT_TRUE(naming[0].startsWith(QStringLiteral("Attenzione !!! ")))
                << naming[0].toStdString();
            EXPECT_EQ(naming[0].count(QStringLiteral(", campo ")), 1) << naming[0].toStdString();
            EXPECT_EQ(txtest::rowsOf(DATABASE, QStringLiteral("FRONTESPIZIO")).size(), 1) << name;
            const char *loadedTable = c.type == 'E'   ? "QUADROST"
                                      : c.type == 'F' ? "QUADROSX"
                                      : c.type == 'G' ? "QUADROLDIP1"
                                                      : "QUADROLAUT";
            EXPECT_FALSE(txtest::rowsOf(DATABASE, QString::fromLatin1(loadedTable)).isEmpty())
                << name << ": " << loadedTable << " is empty";
            continue;
        }
        ASSERT_EQ(c.outcome, O::Loaded) << name << ": the load said it was done";
        EXPECT_TRUE(notices.filter(QStringLiteral(", campo ")).isEmpty())
            << name << ": " << notices.join(u'|').toStdString();
        const QList<QVariantMap> rows = txtest::rowsOf(DATABASE, QString::fromLatin1(c.table));
        QStringList values;
        for (const QVariantMap &row : rows)
            values << row.value(QString::fromLatin1(c.field)).toString();
        EXPECT_TRUE(values.contains(QString::fromLatin1(c.expected)))
            << name << ": " << c.field << " holds " << values.join(u',').toStdString();
    }
}

} // namespace
