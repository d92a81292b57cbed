#include "cover/cascades.h"

#include "checks.h"
#include "common.h"
#include "declaration_rows.h"
#include "loaded_copies.h"
#include "payee_counts.h"
#include "platform/dialogs.h"
#include "tests/support/copy_answer.h"
#include "tests/support/layout_check.h"
#include "tests/support/temp_archive.h"
#include "ui/entry_box.h"
#include "vb.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList &lines, std::ostream *os)
{
    for (const QString &line : lines)
        *os << "\n  " << line.toStdString();
}

namespace {

using namespace platform;
using cover::fiscalKey;

// ---- codes --------------------------------------------------------------------------------

// A formally right codice fiscale or partita IVA built on the given start, so the tests need
// not know the check algorithms.
QString rightCodiceFiscale(const QString &first15)
{
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString code = first15 + QLatin1Char(c);
        if (CONTROLLACODFISC(code) == 0)
            return code;
    }
    ADD_FAILURE() << "no check letter for " << first15.toStdString();
    return {};
}

QString rightPartitaIva(const QString &first10)
{
    for (char c = '0'; c <= '9'; ++c) {
        const QString code = first10 + QLatin1Char(c);
        if (CONTROLLAPIVA(code) == 0)
            return code;
    }
    ADD_FAILURE() << "no check digit for " << first10.toStdString();
    return {};
}

QString wrongPartitaIva(const QString &first10)
{
    const QString right = rightPartitaIva(first10);
    return first10 + QChar(right.back() == QLatin1Char('9') ? '0' : right.back().unicode() + 1);
}

const QString A_CODE = QStringLiteral("001");
const QString B_CODE = QStringLiteral("002");
const QString A_CF = fiscalKey(QStringLiteral("RSSMRA80A01H501U"));
const QString B_CF = fiscalKey(QStringLiteral("01234567890"));
const QString NEW_CF = fiscalKey(QStringLiteral("VRDLGU70C15F205J"));
const QString AG1_CODE = QStringLiteral("101"), AG1_CF = fiscalKey(QStringLiteral("11111111111"));
const QString AG2_CODE = QStringLiteral("102"),
              AG2_CF = fiscalKey(QStringLiteral("BNCLRA75D41L219X"));
const QString BG_CODE = QStringLiteral("201"), BG_CF = fiscalKey(QStringLiteral("22222222222"));
const QString STRAY_CF = fiscalKey(QStringLiteral("STRANIERO0000000"));
// Kept after "Vuoi proseguire ugualmente": concatenated into a statement it would match every
// row.
const QString HOSTILE_CF = QStringLiteral("AB' OR '1'='1'--");

QString payee(int n)
{
    return fiscalKey(QStringLiteral("PAYEE%1").arg(n, 11, 10, QLatin1Char('0')));
}

QString listLine(const QString &code, const QString &cf, const QString &name)
{
    return code + QLatin1Char(' ') + fiscalKey(cf) + QLatin1Char(' ') + name;
}

// ---- rows ---------------------------------------------------------------------------------

void addDeclaration(const QString &code, const QString &cf, const QString &name)
{
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_43) "
                                    "VALUES (?, ?, ?, ?)"),
                     {code, cf, name, QStringLiteral("00000007")});
}

void addAgent(const QString &code, const QString &cfs, const QString &declarationCode)
{
    DATABASE.execute(QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_1, ASOST_10) "
                                    "VALUES (?, ?, ?, ?)"),
                     {code, cfs, QStringLiteral("SOSTITUTO ") + code, declarationCode});
}

void addPayee(const QString &code, const QString &cfp)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_11) VALUES (?, ?, ?, ?)"),
        {code, cfp, QStringLiteral("COGNOME"), QStringLiteral("D")});
}

void addFreelance(const QString &cfp)
{
    DATABASE.execute(QStringLiteral("INSERT INTO PERCPARCELLE (CFP, APARC_1) VALUES (?, ?)"),
                     {cfp, QStringLiteral("PROFESSIONISTA")});
}

// An employee certification: its four rows share the SEQ the first one gets.
void addEmployeeCertification(const QString &code, const QString &cfd, const QString &cfs,
                              const QString &cfp)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_1) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {code, cfd, cfs, cfp, 1234.5});
    const QVariant seq = DATABASE.scalar(QStringLiteral("SELECT last_insert_rowid()"));
    for (int part = 2; part <= 4; ++part)
        DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP%1 (CODAZI, CFD, CFS, CFP, SEQ) "
                                        "VALUES (?, ?, ?, ?, ?)")
                             .arg(part),
                         {code, cfd, cfs, cfp, seq});
}

void addSelfEmploymentCertification(const QString &code, const QString &cfd, const QString &cfs,
                                    const QString &cfp)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_4) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {code, cfd, cfs, cfp, 500.0});
}

void addStLine(const QString &code, const QString &cfd, const QString &cfs)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROST (CODAZI, CFD, CFS, ST_1, ST_2) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {code, cfd, cfs, QStringLiteral("200701"), 99.0});
}

void addSxRow(const QString &code, const QString &cfd, const QString &seq)
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ, SX_1) "
                                    "VALUES (?, ?, ?, ?)"),
                     {code, cfd, seq, 10.0});
}

const QStringList TABLES{
    QStringLiteral("FRONTESPIZIO"), QStringLiteral("ANAGSOSTITUTI"), QStringLiteral("PERCETTORI"),
    QStringLiteral("PERCPARCELLE"), QStringLiteral("QUADROLDIP1"),   QStringLiteral("QUADROLDIP2"),
    QStringLiteral("QUADROLDIP3"),  QStringLiteral("QUADROLDIP4"),   QStringLiteral("QUADROLAUT"),
    QStringLiteral("QUADROST"),     QStringLiteral("QUADROSX"),
};

// Every row of the declarations' tables, one line each with its rowid; `without` leaves those
// columns out.
QStringList dump(const QStringList &without = {})
{
    QStringList lines;
    for (const QString &table : TABLES) {
        db::Recordset rs = DATABASE.openQuery(
            QStringLiteral("SELECT rowid AS RID, * FROM %1 ORDER BY rowid").arg(table));
        const QStringList fields = rs.fieldNames();
        for (; !rs.eof(); rs.moveNext()) {
            QStringList parts{table};
            for (const QString &field : fields) {
                if (without.contains(field, Qt::CaseInsensitive))
                    continue;
                const QVariant v = rs.value(field);
                parts << field + QLatin1Char('=') +
                             (v.isValid() ? v.toString() : QStringLiteral("<null>"));
            }
            lines << parts.join(QLatin1Char('|'));
        }
        rs.close();
    }
    return lines;
}

int countRows(const QString &table, const QString &code, const QString &cfd,
              const QString &cfs = {})
{
    const QString sql = cfs.isNull()
                            ? QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = ? AND CFD = ?")
                            : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODAZI = ? AND CFD = ? "
                                             "AND CFS = ?");
    QVariantList params{code, cfd};
    if (!cfs.isNull())
        params << cfs;
    return DATABASE.scalar(sql.arg(table), params).toInt();
}

// ---- fixture ------------------------------------------------------------------------------

// Two declarations. The other one (B, with one agent) is written first and its dump kept: after
// A is deleted the database must be exactly that again. A has two agents, payees, certifications
// of both kinds with their four parts, section ST and SX rows.
class CascadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        office.openYearDatabase();
        ASSERT_TRUE(DATABASE.isOpen());

        addDeclaration(B_CODE, B_CF, QStringLiteral("BETA SRL"));
        addAgent(BG_CODE, BG_CF, B_CODE);
        addPayee(B_CODE, payee(1));
        addPayee(BG_CODE, payee(2));
        addEmployeeCertification(B_CODE, B_CF, B_CF, payee(1));
        addEmployeeCertification(BG_CODE, B_CF, BG_CF, payee(2));
        addSelfEmploymentCertification(B_CODE, B_CF, B_CF, payee(3));
        addSelfEmploymentCertification(BG_CODE, B_CF, BG_CF, payee(3));
        addStLine(B_CODE, B_CF, B_CF);
        addStLine(BG_CODE, B_CF, BG_CF);
        addSxRow(B_CODE, B_CF, QStringLiteral("001"));
        addSxRow(B_CODE, B_CF, QStringLiteral("002"));
        // A row under A's agent's company code that belongs to B's declarant.
        addSelfEmploymentCertification(AG1_CODE, B_CF, AG1_CF, payee(4));
        // Self-employed payees are shared by every company; payee 6 is used by A alone.
        addFreelance(payee(3));
        addFreelance(payee(6));
        otherOnly = dump();

        addDeclaration(A_CODE, A_CF, QStringLiteral("ALFA SPA"));
        addAgent(AG1_CODE, AG1_CF, A_CODE);
        addAgent(AG2_CODE, AG2_CF, A_CODE);
        addPayee(A_CODE, payee(1));
        addPayee(A_CODE, payee(2));
        addPayee(AG1_CODE, payee(1));
        addPayee(AG2_CODE, payee(5));
        addEmployeeCertification(A_CODE, A_CF, A_CF, payee(1));
        addEmployeeCertification(A_CODE, A_CF, A_CF, payee(1));
        addEmployeeCertification(A_CODE, A_CF, A_CF, payee(2));
        addEmployeeCertification(AG1_CODE, A_CF, AG1_CF, payee(1));
        addEmployeeCertification(AG2_CODE, A_CF, AG2_CF, payee(5));
        addSelfEmploymentCertification(A_CODE, A_CF, A_CF, payee(6));
        addSelfEmploymentCertification(A_CODE, A_CF, A_CF, payee(4));
        addSelfEmploymentCertification(AG1_CODE, A_CF, AG1_CF, payee(4));
        addSelfEmploymentCertification(AG2_CODE, A_CF, AG2_CF, payee(3));
        addStLine(A_CODE, A_CF, A_CF);
        addStLine(A_CODE, A_CF, A_CF);
        addStLine(AG1_CODE, A_CF, AG1_CF);
        addStLine(AG2_CODE, A_CF, AG2_CF);
        addSxRow(A_CODE, A_CF, QStringLiteral("001"));
        addSxRow(A_CODE, A_CF, QStringLiteral("002"));
        // A section ST line under A's company code and code whose CFS is neither A's nor an
        // agent's.
        addStLine(A_CODE, A_CF, STRAY_CF);
        // A's counters and section ST marks say what its file carries, as the steps that change
        // its rows leave them: a change of its code sets them again, to the same.
        payeecount::refreshWalked(DATABASE, {{A_CODE, A_CF}});
        full = dump();
    }

    // The change of A's code to `to` moved every row of A and its agents and nothing else.
    void expectMoved(const QString &to)
    {
        struct Expected
        {
            const char *table;
            QString code, cfd, cfs;
            int rows;
        };
        const QList<Expected> expected{
            {"QUADROLDIP1", A_CODE, to, to, 3},
            {"QUADROLDIP1", AG1_CODE, to, AG1_CF, 1},
            {"QUADROLDIP1", AG2_CODE, to, AG2_CF, 1},
            {"QUADROLDIP2", A_CODE, to, to, 3},
            {"QUADROLDIP2", AG1_CODE, to, AG1_CF, 1},
            {"QUADROLDIP2", AG2_CODE, to, AG2_CF, 1},
            {"QUADROLDIP3", A_CODE, to, to, 3},
            {"QUADROLDIP3", AG1_CODE, to, AG1_CF, 1},
            {"QUADROLDIP3", AG2_CODE, to, AG2_CF, 1},
            {"QUADROLDIP4", A_CODE, to, to, 3},
            {"QUADROLDIP4", AG1_CODE, to, AG1_CF, 1},
            {"QUADROLDIP4", AG2_CODE, to, AG2_CF, 1},
            {"QUADROLAUT", A_CODE, to, to, 2},
            {"QUADROLAUT", AG1_CODE, to, AG1_CF, 1},
            {"QUADROLAUT", AG2_CODE, to, AG2_CF, 1},
            {"QUADROST", A_CODE, to, to, 2},
            {"QUADROST", AG1_CODE, to, AG1_CF, 1},
            {"QUADROST", AG2_CODE, to, AG2_CF, 1},
            {"QUADROSX", A_CODE, to, {}, 2},
            {"FRONTESPIZIO", A_CODE, to, {}, 1},
            // The ST line whose CFS is nobody's keeps the old code.
            {"QUADROST", A_CODE, A_CF, STRAY_CF, 1},
        };
        for (const Expected &e : expected)
            EXPECT_EQ(countRows(QString::fromLatin1(e.table), e.code, e.cfd, e.cfs), e.rows)
                << e.table << " " << e.code.toStdString() << " " << e.cfs.toStdString();
        for (const QString &table : TABLES.mid(4))
            EXPECT_EQ(
                DATABASE
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CFD = ?").arg(table),
                            {A_CF})
                    .toInt(),
                table == QStringLiteral("QUADROST") ? 1 : 0)
                << table.toStdString() << " still holds the old code";
        EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), A_CODE, A_CF), 0);

        // Nothing but the codes changed, no row came or went, and B's rows are as they were.
        const QStringList keys{QStringLiteral("CFD"), QStringLiteral("CFS")};
        const QStringList before = dumpOf(full, keys);
        EXPECT_EQ(dump(keys), before);
        const QStringList after = dump();
        for (const QString &line : otherOnly)
            EXPECT_TRUE(after.contains(line)) << "changed: " << line.toStdString();
    }

    // The dump `lines` with the given columns left out.
    static QStringList dumpOf(const QStringList &lines, const QStringList &without)
    {
        QStringList out;
        for (const QString &line : lines) {
            QStringList parts = line.split(QLatin1Char('|'));
            parts.erase(std::remove_if(parts.begin(), parts.end(),
                                       [&](const QString &p) {
                                           return without.contains(
                                               p.section(QLatin1Char('='), 0, 0),
                                               Qt::CaseInsensitive);
                                       }),
                        parts.end());
            out << parts.join(QLatin1Char('|'));
        }
        return out;
    }

    txtest::TempArchive office;
    QStringList otherOnly;
    QStringList full;
};

// ---- cascades -----------------------------------------------------------------------------

TEST_F(CascadeTest, ChangeMovesTheDeclarationAndItsAgentsAndNothingElse)
{
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF);
    expectMoved(NEW_CF);
    // Registries and payees carry no declarant code.
    EXPECT_EQ(DATABASE
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ANAGSOSTITUTI WHERE ASOST_10 = ?"),
                          {A_CODE})
                  .toInt(),
              2);
}

TEST_F(CascadeTest, ChangeTakesKeysInAnyFormAndStoresThemPadded)
{
    // The company code as typed and the codes trimmed: the cascade finds and writes the stored
    // forms.
    cover::CAMBIACF(DATABASE, QStringLiteral("1"), vb::Trim(A_CF),
                    QStringLiteral(" VRDLGU70C15F205J "));
    expectMoved(NEW_CF);
}

TEST_F(CascadeTest, ChangeToAQuotedCodeIsOnlyAValue)
{
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, HOSTILE_CF);
    expectMoved(fiscalKey(HOSTILE_CF));

    // And back out of it, and the deletion of a declaration under such a code.
    cover::CAMBIACF(DATABASE, A_CODE, HOSTILE_CF, A_CF);
    EXPECT_EQ(dump(), full);
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, HOSTILE_CF);
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, HOSTILE_CF));
    // The stray ST line stayed under the old code, which no cover page has: the declaration held
    // it there, and it went with the declaration.
    EXPECT_EQ(dump(), otherOnly);
}

TEST_F(CascadeTest, DeletionLeavesNothingOfTheDeclarationAndTheOtherWhole)
{
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, A_CF));
    // The stray ST line went too (the declarant's rows go whatever their CFS), the
    // self-employed payee used by A alone stayed, and B is exactly as it was written.
    EXPECT_EQ(dump(), otherOnly);
}

// The reload's record of a declaration loaded beside another of its fiscal code follows its
// cover page to a corrected fiscal code and goes with it; another declaration's stays.
TEST_F(CascadeTest, TheRecordOfADeclarationLoadedFromAFileGoesWithItsCoverPage)
{
    txtest::markCopy(DATABASE, A_CODE, A_CF);
    txtest::markCopy(DATABASE, B_CODE, B_CF);
    const QString newCode = fiscalKey(QStringLiteral("99999999999"));
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, newCode);
    EXPECT_FALSE(loadedcopy::marked(DATABASE, A_CODE, A_CF));
    EXPECT_TRUE(loadedcopy::marked(DATABASE, A_CODE, newCode));
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, newCode));
    EXPECT_FALSE(loadedcopy::marked(DATABASE, A_CODE, newCode));
    EXPECT_TRUE(loadedcopy::marked(DATABASE, B_CODE, B_CF));
}

// A copy of A loaded from a file keeps A as its original through A's change of fiscal code (the
// original is a declaration, not a code); with A deleted, the copy stands alone.
TEST_F(CascadeTest, ACopyFollowsItsOriginalThroughAChangeOfCodeAndADeletion)
{
    const QString copy = QStringLiteral("777");
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD) VALUES (?, ?)"),
                     {copy, A_CF});
    txtest::markCopy(DATABASE, copy, A_CF);
    EXPECT_EQ(loadedcopy::originalOf(DATABASE, copy, A_CF), A_CODE);
    const QString newCode = fiscalKey(QStringLiteral("99999999999"));
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, newCode);
    EXPECT_EQ(loadedcopy::originalOf(DATABASE, copy, A_CF), A_CODE);
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, newCode));
    EXPECT_EQ(loadedcopy::originalOf(DATABASE, copy, A_CF), QString());
    EXPECT_TRUE(loadedcopy::marked(DATABASE, copy, A_CF)) << "still the file's";
}

// The deletion of an original asks naming the copy that will stand for it (the lowest) and the
// copies that become its copies; a declaration with no copy is asked about as ever.
TEST_F(CascadeTest, TheDeletionOfAnOriginalNamesTheCopyThatStandsForIt)
{
    for (const char *copy : {"777", "778"}) {
        DATABASE.execute(
            QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, 'ALFA')"),
            {QString::fromLatin1(copy), A_CF});
        loadedcopy::mark(DATABASE, QString::fromLatin1(copy), A_CF, A_CODE);
    }
    const auto asked = [&](const QString &code, const QString &cf) {
        office.dialogs.clear();
        office.dialogs.answer(vbNo);
        EXPECT_FALSE(cover::confirmDeclarationDeletion(listLine(code, cf, QStringLiteral("X")),
                                                       QStringLiteral("Titolo"), {}));
        return office.dialogs.shown().value(0).text;
    };
    EXPECT_TRUE(asked(A_CODE, A_CF)
                    .endsWith(QStringLiteral(
                        "\r\rLa dichiarazione 777 ALFA, caricata dal file come sua copia, ne "
                        "prendera' il posto: restera' come dichiarazione a se', con le righe del "
                        "file.\rLe altre sue copie (778 ALFA) saranno copie della 777.\r")))
        << asked(A_CODE, A_CF).toStdString();
    EXPECT_FALSE(asked(B_CODE, B_CF).contains(QStringLiteral("copia")));
    EXPECT_FALSE(asked(QStringLiteral("777"), A_CF).contains(QStringLiteral("prendera'")));
}

// Agent 101 was presented by another declaration when its fiscal code was changed, which reached
// none of its rows under A: they keep the code of before, and go with A all the same.
TEST_F(CascadeTest, DeletionTakesAnAgentsRowsWhateverFiscalCodeTheyCarry)
{
    const QString before = fiscalKey(QStringLiteral("10101010101"));
    addEmployeeCertification(AG1_CODE, A_CF, before, payee(1));
    addSelfEmploymentCertification(AG1_CODE, A_CF, before, payee(4));
    addStLine(AG1_CODE, A_CF, before);
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, A_CF));
    EXPECT_EQ(dump(), otherOnly);
}

// Agent 101's company code also names a registry row of another fiscal code that B presents,
// with a line left under A's fiscal code: deleting A, or changing its code, takes or moves agent
// 101's rows and leaves that registry row's where they stand, for B's run to name.
TEST_F(CascadeTest, ACompanyCodeSharedWithAnotherRegistryRowKeepsThatRowsRows)
{
    const QString other = fiscalKey(QStringLiteral("20202020202"));
    addAgent(AG1_CODE, other, B_CODE);
    addStLine(AG1_CODE, A_CF, other);
    const auto lines = [&] {
        return DATABASE
            .scalar(QStringLiteral("SELECT group_concat(CFD) FROM QUADROST WHERE CODAZI = ? AND "
                                   "CFS = ?"),
                    {AG1_CODE, other})
            .toString();
    };
    const QString newCode = fiscalKey(QStringLiteral("99999999999"));
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, newCode);
    EXPECT_EQ(lines(), A_CF);
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, newCode));
    EXPECT_EQ(lines(), A_CF);
}

// An agent A presents under A's own fiscal code, whatever case or blanks its code is stored in,
// is filed among A's own rows: it takes the new code with A, in its registry row and in the CFS
// of its rows. An agent of another code keeps its code, and so does an agent of A's code that B
// presents, whose rows under A's code are not A's.
TEST_F(CascadeTest, ChangeGivesTheNewCodeToTheAgentsOfTheDeclarantsOwnCodeAlone)
{
    const QString agent = QStringLiteral("103");
    struct Case
    {
        const char *what;
        QString cfs, presenting;
        QString cfd, cfsAfter; // where the agent's rows are then
    };
    const Case cases[] = {
        {"A's code as stored", A_CF, A_CODE, NEW_CF, NEW_CF},
        {"A's code in lower case", A_CF.toLower(), A_CODE, NEW_CF, NEW_CF},
        {"A's code with a blank after it", A_CF + QLatin1Char(' '), A_CODE, NEW_CF, NEW_CF},
        {"another code", fiscalKey(QStringLiteral("33333333333")), A_CODE, NEW_CF,
         fiscalKey(QStringLiteral("33333333333"))},
        {"A's code, presented by B", A_CF, B_CODE, A_CF, A_CF},
    };
    const auto registered = [&](const QString &code) {
        return DATABASE
            .scalar(QStringLiteral("SELECT group_concat(CFS, '|') FROM ANAGSOSTITUTI WHERE "
                                   "CODAZI = ?"),
                    {code})
            .toString();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        addAgent(agent, c.cfs, c.presenting);
        addPayee(agent, payee(7));
        addEmployeeCertification(agent, A_CF, c.cfs, payee(7));
        addSelfEmploymentCertification(agent, A_CF, c.cfs, payee(7));
        addStLine(agent, A_CF, c.cfs);
        cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF);
        EXPECT_EQ(registered(agent), c.cfsAfter == NEW_CF ? NEW_CF : c.cfs);
        for (const char *table :
             {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4", "QUADROLAUT", "QUADROST"})
            EXPECT_EQ(countRows(QLatin1String(table), agent, c.cfd, c.cfsAfter), 1) << table;
        EXPECT_EQ(registered(AG1_CODE), AG1_CF);
        EXPECT_EQ(registered(AG2_CODE), AG2_CF);
        EXPECT_EQ(registered(BG_CODE), BG_CF);
    }
}

// The refusal of an agent's code as the declarant's new one.
QString agentCodeBox(const QString &code, const QString &agents, bool several = false)
{
    return QStringLiteral("Attenzione !!! Il codice fiscale ") + vb::Trim(code) +
           (several ? QStringLiteral(" e' quello dei sostituti codice ditta ")
                    : QStringLiteral(" e' quello del sostituto codice ditta ")) +
           agents +
           (several ? QStringLiteral(" presentati dalla dichiarazione")
                    : QStringLiteral(" presentato dalla dichiarazione")) +
           QStringLiteral("\r\rIl codice fiscale della dichiarazione non e' stato cambiato: "
                          "verificare il codice fiscale nuovo. Se e' errato quello del sostituto, "
                          "correggerlo prima in Gestione Anagrafiche, Sostituti");
}

// A slip of the clerk's, the code of an agent A presents typed as A's new one, is refused with
// nothing changed, however the agent's code is stored: corrected, it would have taken the agent
// along as A's own. An agent B presents does not stand in the way.
TEST_F(CascadeTest, ChangeRefusesTheCodeOfAnAgentTheDeclarationPresents)
{
    const QString agent = QStringLiteral("103");
    struct Case
    {
        const char *what;
        QString agentCfs, presenting; // an extra agent, where given
        QString to;
        QString refusal; // empty: the change goes through
    };
    const Case cases[] = {
        {"an agent of A", {}, {}, AG1_CF, agentCodeBox(AG1_CF, AG1_CODE)},
        {"an agent of A stored in lower case with a blank", QStringLiteral("vrdlgu70c15f205j "),
         A_CODE, NEW_CF, agentCodeBox(NEW_CF, agent)},
        {"two agents of A of one code", AG1_CF, A_CODE, AG1_CF,
         agentCodeBox(AG1_CF, AG1_CODE + QStringLiteral(", ") + agent, true)},
        {"an agent of B", NEW_CF, B_CODE, NEW_CF, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        if (!c.agentCfs.isNull())
            addAgent(agent, c.agentCfs, c.presenting);
        const QStringList before = dump();
        EXPECT_EQ(cover::codeChangeRefusal(DATABASE, A_CODE, A_CF, c.to).text, c.refusal);
        if (c.refusal.isEmpty()) {
            cover::CAMBIACF(DATABASE, A_CODE, A_CF, c.to);
            EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), A_CODE, c.to), 1);
            if (c.presenting == A_CODE) {
                EXPECT_EQ(DATABASE
                              .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE "
                                                     "CODAZI = ?"),
                                      {agent})
                              .toString(),
                          c.to);
            }
            continue;
        }
        EXPECT_EQ(cover::codeChangeRefusal(DATABASE, A_CODE, A_CF, c.to).icon, vbCritical);
        // The change itself refuses it too, as another workstation may store the agent after
        // the frame asked.
        try {
            cover::CAMBIACF(DATABASE, A_CODE, A_CF, c.to);
            ADD_FAILURE() << "the change went through";
        } catch (const cover::CodeChangeRefused &refused) {
            EXPECT_EQ(refused.text(), c.refusal);
            EXPECT_EQ(cover::cascadeErrorText(refused), c.refusal);
        }
        EXPECT_EQ(dump(), before);
    }
}

class HeldRows : public CascadeTest
{
protected:
    // Rows under A's fiscal code of a company code nobody holds: A alone holds them and they go
    // with it. An agent that B presents now keeps its rows under A's code: B names them. While
    // another cover page of A's fiscal code stands the rows of nobody's code belong to neither
    // and stay with the code; that one keeps its own rows and those of the agent it presents
    // either way.
    void deletionCase(bool withTwin)
    {
        SCOPED_TRACE(withTwin ? "another cover page of the code" : "the only cover page");
        const QString movedAgent = QStringLiteral("202"), nobody = QStringLiteral("399");
        addAgent(movedAgent, fiscalKey(QStringLiteral("20202020202")), B_CODE);
        const QStringList withMoved = dump();
        addEmployeeCertification(movedAgent, A_CF, fiscalKey(QStringLiteral("20202020202")),
                                 payee(1));
        addStLine(movedAgent, A_CF, fiscalKey(QStringLiteral("20202020202")));
        addSelfEmploymentCertification(nobody, A_CF, STRAY_CF, payee(3));
        addStLine(nobody, A_CF, STRAY_CF);
        addSxRow(nobody, A_CF, QStringLiteral("001"));
        QStringList unheld;
        for (const QString &line : dump())
            if (!withMoved.contains(line))
                unheld << line;

        // The same fiscal code under company code 005, with an agent of its own.
        const QString twin = QStringLiteral("005"), twinAgent = QStringLiteral("501");
        const QString twinAgentCf = fiscalKey(QStringLiteral("50505050505"));
        QStringList twinRows;
        if (withTwin) {
            addDeclaration(twin, A_CF, QStringLiteral("ALFA DUE"));
            addAgent(twinAgent, twinAgentCf, twin);
            addEmployeeCertification(twin, A_CF, A_CF, payee(7));
            addStLine(twinAgent, A_CF, twinAgentCf);
            addSxRow(twin, A_CF, QStringLiteral("001"));
            for (const QString &line : dump())
                if (line.contains(QStringLiteral("CODAZI=") + twin) ||
                    line.contains(QStringLiteral("CODAZI=") + twinAgent))
                    twinRows << line;
            ASSERT_EQ(twinRows.size(), 8);
        }

        EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, A_CF));
        QStringList left = dump();
        for (const QString &line : std::as_const(twinRows))
            EXPECT_TRUE(left.removeOne(line)) << "gone: " << line.toStdString();
        QStringList expected;
        for (const QString &line : withMoved)
            if (otherOnly.contains(line) || (line.startsWith(QStringLiteral("ANAGSOSTITUTI")) &&
                                             line.contains(QStringLiteral("CODAZI=") + movedAgent)))
                expected << line;
        for (const QString &line : std::as_const(unheld))
            if (withTwin || line.contains(QStringLiteral("CODAZI=") + movedAgent))
                expected << line;
        std::sort(left.begin(), left.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
    }

    // Rows under A's fiscal code move with A whatever CFS they carry: those of an agent of A whose
    // fiscal code was corrected while another declaration presented it (the code of before), and,
    // while A is the only cover page of its code, of a company code nobody holds. An agent that B
    // presents now keeps its rows where they are, and so does the declarant's own row under a CFS
    // of nobody. Another cover page of A's old code keeps its rows and those of the agent it
    // presents, and while it stands the rows that belong to neither stay with the code.
    void changeCase(bool withTwin)
    {
        SCOPED_TRACE(withTwin ? "another cover page of the code" : "the only cover page");
        const QString before = fiscalKey(QStringLiteral("10101010101"));
        const QString movedAgent = QStringLiteral("202"), nobody = QStringLiteral("399");
        const QString twin = QStringLiteral("005"), twinAgent = QStringLiteral("501");
        addAgent(movedAgent, STRAY_CF, B_CODE);
        if (withTwin) {
            addDeclaration(twin, A_CF, QStringLiteral("ALFA DUE"));
            addAgent(twinAgent, fiscalKey(QStringLiteral("50505050505")), twin);
        }
        struct Moved
        {
            QString code, cfs;
            bool moves;
        };
        QList<Moved> rows{
            {AG1_CODE, before, true}, {movedAgent, STRAY_CF, false}, {nobody, STRAY_CF, !withTwin}};
        if (withTwin)
            rows << Moved{twin, A_CF, false}
                 << Moved{twinAgent, fiscalKey(QStringLiteral("50505050505")), false};
        for (const Moved &r : rows) {
            addEmployeeCertification(r.code, A_CF, r.cfs, payee(1));
            addSelfEmploymentCertification(r.code, A_CF, r.cfs, payee(4));
            addStLine(r.code, A_CF, r.cfs);
        }
        cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF);
        for (const Moved &r : rows) {
            for (const char *table : {"QUADROLDIP1", "QUADROLDIP4", "QUADROLAUT", "QUADROST"}) {
                SCOPED_TRACE(r.code.toStdString() + " " + table);
                EXPECT_EQ(countRows(QString::fromLatin1(table), r.code, NEW_CF, r.cfs),
                          r.moves ? 1 : 0);
                EXPECT_EQ(countRows(QString::fromLatin1(table), r.code, A_CF, r.cfs),
                          r.moves ? 0 : 1);
            }
        }
        EXPECT_EQ(countRows(QStringLiteral("QUADROST"), A_CODE, A_CF, STRAY_CF), 1);
        EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), twin, A_CF), withTwin ? 1 : 0);
    }
};

TEST_F(HeldRows, DeletionOfTheOnlyCoverPageOfItsCodeTakesEveryRowItHoldsAndNoOtherDeclarations)
{
    deletionCase(false);
}

TEST_F(HeldRows, DeletionBesideAnotherCoverPageOfItsCodeLeavesTheRowsOfNeither)
{
    deletionCase(true);
}

// A's deletion leaves section SX under the company code of an agent it presents, and the own rows
// of a company code with a cover page of its own: a second cover page of A's fiscal code under the
// code of A's agent 102 keeps its section ST line, section SX and payees. The rows agent 102 has
// under A's code with its own fiscal code as CFS go with A, as A's own rows and its agent 101's
// other rows do, with the agents' registry rows.
TEST_F(HeldRows, DeletionLeavesSectionSxUnderAnAgentsCodeAndTheOwnRowsOfACodeWithACoverPage)
{
    addSxRow(AG1_CODE, A_CF, QStringLiteral("001"));
    addDeclaration(AG2_CODE, A_CF, QStringLiteral("ALFA DUE"));
    addStLine(AG2_CODE, A_CF, A_CF);
    addSxRow(AG2_CODE, A_CF, QStringLiteral("001"));
    addPayee(AG2_CODE, payee(7));
    QStringList expected = otherOnly;
    for (const QString &line : dump())
        if ((line.contains(QStringLiteral("|CODAZI=") + AG2_CODE + u'|') &&
             !line.startsWith(QStringLiteral("ANAGSOSTITUTI|")) &&
             !line.contains(QStringLiteral("|CFS=") + AG2_CF + u'|')) ||
            (line.startsWith(QStringLiteral("QUADROSX|")) &&
             line.contains(QStringLiteral("|CODAZI=") + AG1_CODE + u'|')))
            expected << line;
    ASSERT_EQ(expected.size() - otherOnly.size(), 6);
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, A_CF));
    QStringList left = dump();
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// A change of A's fiscal code leaves the own rows of a company code with a cover page of its own
// where they stand: a second cover page of A's code under the code of A's agent 102 keeps its
// section ST line, section SX and payees. The rows agent 102 has under A's code with its own
// fiscal code as CFS move with A, as A's own rows and its agent 101's do.
TEST_F(HeldRows, ChangeLeavesTheOwnRowsOfACodeWithACoverPage)
{
    addDeclaration(AG2_CODE, A_CF, QStringLiteral("ALFA DUE"));
    addStLine(AG2_CODE, A_CF, A_CF);
    addSxRow(AG2_CODE, A_CF, QStringLiteral("001"));
    QStringList kept;
    for (const QString &line : dump())
        if (line.contains(QStringLiteral("|CODAZI=") + AG2_CODE + u'|') &&
            !(line.startsWith(QStringLiteral("QUADRO")) &&
              line.contains(QStringLiteral("|CFS=") + AG2_CF + u'|')))
            kept << line;
    ASSERT_EQ(kept.size(), 5);
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF);
    const QStringList after = dump();
    for (const QString &line : std::as_const(kept))
        EXPECT_TRUE(after.contains(line)) << "changed: " << line.toStdString();
    EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), A_CODE, NEW_CF, NEW_CF), 3);
    EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), AG1_CODE, NEW_CF, AG1_CF), 1);
    for (const char *table : {"QUADROLDIP1", "QUADROLDIP4", "QUADROLAUT", "QUADROST"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(countRows(QString::fromLatin1(table), AG2_CODE, NEW_CF, AG2_CF), 1);
        EXPECT_EQ(countRows(QString::fromLatin1(table), AG2_CODE, A_CF, AG2_CF), 0);
    }
}

// Agent 101 of A has a cover page of its own under another fiscal code, with its own
// certification, section ST line and section SX, and payees: A's deletion takes the agent's rows
// under A's fiscal code, as any agent's, and leaves the code's own rows and its payees; A's change
// of fiscal code takes the agent's rows along and leaves the code's own where they are. Left
// behind, the agent's rows would stand under A's code of before, out of A's file.
class AgentWithACoverPage : public CascadeTest
{
protected:
    void SetUp() override
    {
        CascadeTest::SetUp();
        addDeclaration(AG1_CODE, OWN_CF, QStringLiteral("SOSTITUTO CON DICHIARAZIONE"));
        addPayee(AG1_CODE, payee(8));
        addEmployeeCertification(AG1_CODE, OWN_CF, OWN_CF, payee(8));
        addStLine(AG1_CODE, OWN_CF, OWN_CF);
        addSxRow(AG1_CODE, OWN_CF, QStringLiteral("001"));
        // The code's own rows and payees: what this fixture adds, and the payee A's setup gave
        // the agent.
        for (const QString &line : dump())
            if (!full.contains(line) ||
                (line.startsWith(QStringLiteral("PERCETTORI|")) &&
                 line.contains(QStringLiteral("|CODAZI=") + AG1_CODE + u'|')))
                own << line;
        ASSERT_EQ(own.size(), 9);
        full = dump();
    }

    const QString OWN_CF = fiscalKey(QStringLiteral("10110110110"));
    QStringList own;
};

TEST_F(AgentWithACoverPage, DeletionTakesTheAgentsRowsAndLeavesTheCodesOwnAndItsPayees)
{
    EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, A_CF));
    QStringList left = dump();
    QStringList expected = otherOnly + own;
    std::sort(left.begin(), left.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST_F(AgentWithACoverPage, ChangeMovesTheAgentsRowsAndLeavesTheCodesOwn)
{
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF);
    expectMoved(NEW_CF);
    const QStringList after = dump();
    for (const QString &line : std::as_const(own))
        EXPECT_TRUE(after.contains(line)) << "changed: " << line.toStdString();
}

TEST_F(HeldRows, ChangeOfTheOnlyCoverPageOfItsCodeMovesEveryRowItHoldsAndNoOtherDeclarations)
{
    changeCase(false);
}

TEST_F(HeldRows, ChangeBesideAnotherCoverPageOfItsCodeLeavesTheRowsOfNeither)
{
    changeCase(true);
}

TEST_F(CascadeTest, DeletionOfADeclarationThatIsNotThereDeletesNothing)
{
    struct Case
    {
        const char *name;
        QString code, cfd;
    };
    const QList<Case> cases{
        {"other code", A_CODE, NEW_CF},
        {"other company", QStringLiteral("003"), A_CF},
        // A's agent: its company code and A's code are on rows, but it has no cover page.
        {"agent's company", AG1_CODE, A_CF},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(cover::deleteDeclaration(DATABASE, c.code, c.cfd)) << c.name;
        EXPECT_EQ(dump(), full) << c.name;
    }
}

TEST_F(CascadeTest, AFaultHalfWayLeavesEverythingAsBefore)
{
    struct Case
    {
        const char *name;
        QString setup; // a statement that makes a late step fail
        QVariantList setupParams;
        bool change; // the change of code, else the deletion
        int error;   // 0: whatever the engine says
    };
    const QList<Case> cases{
        // The declarant's rows are moved before the agents' section ST lines fail.
        {"change, agents' ST lines",
         QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON QUADROST WHEN NEW.CFS <> NEW.CFD "
                        "BEGIN SELECT RAISE(ABORT, 'guasto'); END"),
         {},
         true,
         0},
        // Rows left under the new code: the last step of the declarant collides.
        {"change, SX row already under the new code",
         QStringLiteral("INSERT INTO QUADROSX (CODAZI, CFD, SEQ) VALUES (?, ?, ?)"),
         {A_CODE, NEW_CF, QStringLiteral("002")},
         true,
         db::ErrDuplicateKey},
        {"deletion, cover page last",
         QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON FRONTESPIZIO "
                        "BEGIN SELECT RAISE(ABORT, 'guasto'); END"),
         {},
         false,
         0},
        {"deletion, agents' registry",
         QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON ANAGSOSTITUTI "
                        "BEGIN SELECT RAISE(ABORT, 'guasto'); END"),
         {},
         false,
         0},
    };
    for (const Case &c : cases) {
        DATABASE.execute(c.setup, c.setupParams);
        const QStringList before = dump();
        try {
            if (c.change)
                cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF);
            else
                cover::deleteDeclaration(DATABASE, A_CODE, A_CF);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const db::DbError &error) {
            if (c.error) {
                EXPECT_EQ(error.number(), c.error) << c.name;
            }
        }
        EXPECT_FALSE(DATABASE.inTransaction()) << c.name;
        EXPECT_EQ(dump(), before) << c.name;
        DATABASE.execute(QStringLiteral("DROP TRIGGER IF EXISTS fault"));
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"),
                         {A_CODE, NEW_CF});
        ASSERT_EQ(dump(), full);
    }
}

// ---- recount ------------------------------------------------------------------------------

struct RecountRow
{
    enum Kind { Agent, Payee, Freelance, Employee, SelfEmployed } kind;
    QString code, cfd, cfs, cfp;
};

struct RecountCase
{
    const char *name;
    QList<RecountRow> rows;
    int employee, selfEmployed;
};

// The counts are the modules the telematic writer opens for the declaration's rows.
TEST(CertificationRecount, CountsPayeesAsTheTelematicFileCarriesThem)
{
    using R = RecountRow;
    const QString other = fiscalKey(QStringLiteral("ALTROCODICE00000"));
    const QList<RecountCase> cases{
        {"nothing", {}, 0, 0},
        {"three certifications of one payee count once",
         {{R::Payee, A_CODE, {}, {}, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(1)}},
         1,
         0},
        {"one payee under the declarant and then under an agent is a module for each",
         {{R::Agent, AG1_CODE, {}, AG1_CF, {}},
          {R::Payee, A_CODE, {}, {}, payee(1)},
          {R::Payee, AG1_CODE, {}, {}, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(1)},
          {R::Employee, AG1_CODE, A_CF, AG1_CF, payee(1)}},
         2,
         0},
        {"one payee under the declarant and then under an agent of its own fiscal code is one "
         "module",
         {{R::Agent, AG1_CODE, {}, A_CF, {}},
          {R::Payee, A_CODE, {}, {}, payee(1)},
          {R::Payee, AG1_CODE, {}, {}, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(1)},
          {R::Employee, AG1_CODE, A_CF, A_CF, payee(1)}},
         1,
         0},
        {"a payee under the declarant and under an agent, another payee between them",
         {{R::Agent, AG1_CODE, {}, AG1_CF, {}},
          {R::Payee, A_CODE, {}, {}, payee(1)},
          {R::Payee, A_CODE, {}, {}, payee(2)},
          {R::Payee, AG1_CODE, {}, {}, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(2)},
          {R::Employee, AG1_CODE, A_CF, AG1_CF, payee(1)}},
         3,
         0},
        {"what the employee count leaves out, the declarant's row of another CFS included",
         {{R::Agent, AG1_CODE, {}, AG1_CF, {}},
          // a certification whose payee is not registered
          {R::Employee, A_CODE, A_CF, A_CF, payee(9)},
          // a registered payee without a certification
          {R::Payee, A_CODE, {}, {}, payee(8)},
          // the agent's row carrying another CFS
          {R::Payee, AG1_CODE, {}, {}, payee(2)},
          {R::Employee, AG1_CODE, A_CF, other, payee(2)},
          // a certification of another declarant under the same company code
          {R::Payee, A_CODE, {}, {}, payee(3)},
          {R::Employee, A_CODE, B_CF, B_CF, payee(3)},
          // the declarant's row with another CFS is in no list of the writer
          {R::Payee, A_CODE, {}, {}, payee(4)},
          {R::Employee, A_CODE, A_CF, other, payee(4)}},
         0,
         0},
        {"codes that differ only in case match, a payee counting once however written",
         {{R::Agent, AG1_CODE, {}, AG1_CF, {}},
          {R::Payee, A_CODE, {}, {}, payee(1)},
          {R::Employee, A_CODE, A_CF, A_CF, payee(1).toLower()},
          {R::Employee, A_CODE, A_CF.toLower(), A_CF, payee(1)},
          {R::Payee, AG1_CODE, {}, {}, payee(2).toLower()},
          {R::Employee, AG1_CODE, A_CF, AG1_CF.toLower(), payee(2)},
          {R::Employee, AG1_CODE, A_CF, AG1_CF, payee(2)}},
         2,
         0},
        {"a self-employed payee of the declarant and of an agent, another between them",
         {{R::Agent, AG1_CODE, {}, AG1_CF, {}},
          {R::Freelance, {}, {}, {}, payee(3)},
          {R::Freelance, {}, {}, {}, payee(4)},
          {R::Freelance, {}, {}, {}, payee(7)},
          {R::SelfEmployed, A_CODE, A_CF, A_CF, payee(3)},
          {R::SelfEmployed, A_CODE, A_CF, A_CF, payee(3)},
          {R::SelfEmployed, A_CODE, A_CF, A_CF, payee(4)},
          {R::SelfEmployed, AG1_CODE, A_CF, AG1_CF, payee(3)},
          // another declarant's row under the same company code
          {R::SelfEmployed, A_CODE, B_CF, B_CF, payee(7)}},
         0,
         3},
        {"the last payee of one agent and the first of the next count once",
         {{R::Agent, AG2_CODE, {}, AG2_CF, {}},
          {R::Agent, AG1_CODE, {}, AG1_CF, {}},
          {R::Freelance, {}, {}, {}, payee(5)},
          {R::Freelance, {}, {}, {}, payee(6)},
          {R::Freelance, {}, {}, {}, payee(7)},
          {R::Freelance, {}, {}, {}, payee(8)},
          {R::SelfEmployed, AG1_CODE, A_CF, AG1_CF, payee(6)},
          {R::SelfEmployed, AG1_CODE, A_CF, AG1_CF, payee(5)},
          {R::SelfEmployed, AG2_CODE, A_CF, AG2_CF, payee(7)},
          {R::SelfEmployed, AG2_CODE, A_CF, AG2_CF, payee(6)},
          // the agents in order of fiscal code, whatever order they were registered in; a row
          // under an agent's company with another CFS is in no list of the writer
          {R::SelfEmployed, AG2_CODE, A_CF, other, payee(8)}},
         0,
         3},
        {"a self-employed payee the registry lacks is written nowhere",
         {{R::Freelance, {}, {}, {}, payee(1)},
          {R::SelfEmployed, A_CODE, A_CF, A_CF, payee(1)},
          {R::SelfEmployed, A_CODE, A_CF, A_CF, payee(2)}},
         0,
         1},
    };
    for (const RecountCase &c : cases) {
        txtest::TempArchive office;
        office.openYearDatabase();
        addDeclaration(A_CODE, A_CF, QStringLiteral("ALFA SPA"));
        for (const RecountRow &r : c.rows) {
            switch (r.kind) {
            case R::Agent:
                addAgent(r.code, r.cfs, A_CODE);
                break;
            case R::Payee:
                addPayee(r.code, r.cfp);
                break;
            case R::Freelance:
                addFreelance(r.cfp);
                break;
            case R::Employee:
                addEmployeeCertification(r.code, r.cfd, r.cfs, r.cfp);
                break;
            case R::SelfEmployed:
                addSelfEmploymentCertification(r.code, r.cfd, r.cfs, r.cfp);
                break;
            }
        }
        EXPECT_EQ(cover::countCertifications(DATABASE, cover::EmployeeCertifications, A_CODE, A_CF),
                  c.employee)
            << c.name;
        EXPECT_EQ(
            cover::countCertifications(DATABASE, cover::SelfEmploymentCertifications, A_CODE, A_CF),
            c.selfEmployed)
            << c.name;
        CHIUDIDATABASE();
    }
}

// The page-3 side of the recount, with the boxes of a page that records what it is given.
class RecountPageTest : public CascadeTest
{
protected:
    cover::CounterPage page()
    {
        return {[](cover::CounterFamily family) {
                    return family == cover::EmployeeCertifications
                               ? QStringLiteral("N.Comunic.certif. lav.dip.  ed assim.")
                               : QStringLiteral("N.Comunic.certif. lav.autonomo");
                },
                [this](int box, const QString &text) {
                    events << QStringLiteral("Text1(%1)=%2").arg(box).arg(text);
                },
                [this](bool visible) {
                    events << (visible ? QStringLiteral("Label3 shown")
                                       : QStringLiteral("Label3 hidden"));
                }};
    }
    QStringList events;
};

TEST_F(RecountPageTest, YesWritesTheCountIntoTheFamilysThreeBoxes)
{
    struct Case
    {
        cover::CounterFamily family;
        QString caption;
        QStringList events;
    };
    // A: payees 1 and 2 of the declarant, payee 1 of the first agent, payee 5 of the second;
    // self-employed 4 and 6 of the declarant, then 4 (first agent) and 3 (second agent), of whom
    // the registry lacks 4: the telematic file carries 6 and 3.
    const QList<Case> cases{
        {cover::EmployeeCertifications,
         QStringLiteral("N.Comunic.certif. lav.dip.  ed assim."),
         {QStringLiteral("Label3 shown"), QStringLiteral("Text1(43)=4"),
          QStringLiteral("Text1(64)=4"), QStringLiteral("Text1(71)=4"),
          QStringLiteral("Label3 hidden")}},
        {cover::SelfEmploymentCertifications,
         QStringLiteral("N.Comunic.certif. lav.autonomo"),
         {QStringLiteral("Label3 shown"), QStringLiteral("Text1(44)=2"),
          QStringLiteral("Text1(65)=2"), QStringLiteral("Text1(73)=2"),
          QStringLiteral("Label3 hidden")}},
    };
    for (const Case &c : cases) {
        events.clear();
        office.dialogs.clear();
        SWVARIAZ = 0;
        office.dialogs.answer(vbYes);
        EXPECT_TRUE(cover::confirmCertificationRecount(c.family, A_CODE, A_CF,
                                                       QStringLiteral("Titolo"), page()));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(SWVARIAZ, 1);
        ASSERT_EQ(office.dialogs.shown().size(), 1);
        const txtest::Box &box = office.dialogs.last();
        EXPECT_EQ(box.text, QStringLiteral("Ricalcolo del campo \r") + c.caption +
                                QStringLiteral("\rSi vuole proseguire ?"));
        EXPECT_EQ(box.title, QStringLiteral("Titolo"));
        EXPECT_EQ(box.icon, vbQuestion);
        EXPECT_EQ(box.buttons, vbYesNo);
    }
    EXPECT_EQ(dump(), full) << "a recount writes nothing";
}

TEST_F(RecountPageTest, NoChangesNothingAndAFailureIsReported)
{
    office.dialogs.answer(vbNo);
    SWVARIAZ = 0;
    EXPECT_FALSE(cover::confirmCertificationRecount(cover::EmployeeCertifications, A_CODE, A_CF,
                                                    QStringLiteral("Titolo"), page()));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(SWVARIAZ, 0);

    // A database that cannot be read: the boxes stay, the user is told.
    office.dialogs.clear();
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    DATABASE.execute(QStringLiteral("ALTER TABLE QUADROLAUT RENAME TO QUADROLAUT_VIA"));
    EXPECT_FALSE(cover::confirmCertificationRecount(cover::SelfEmploymentCertifications, A_CODE,
                                                    A_CF, QStringLiteral("Titolo"), page()));
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("Label3 shown"), QStringLiteral("Label3 hidden")}));
    EXPECT_EQ(SWVARIAZ, 0);
    ASSERT_EQ(office.dialogs.shown().size(), 2);
    EXPECT_TRUE(office.dialogs.last().text.startsWith(QStringLiteral("Ricalcolo non eseguito")));
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
}

// ---- deletion from the list ---------------------------------------------------------------

TEST_F(CascadeTest, DeletionAsksTwiceThenDeletesRebuildsTheListAndConfirms)
{
    const QString line = listLine(A_CODE, A_CF, QStringLiteral("ALFA SPA"));
    struct Case
    {
        const char *name;
        QList<int> answers;
        bool deleted;
    };
    const QList<Case> cases{
        {"No to the first question", {vbNo}, false},
        {"No to the second question", {vbYes, vbNo}, false},
        {"Yes to both", {vbYes, vbYes, vbOK}, true},
    };
    for (const Case &c : cases) {
        office.dialogs.clear();
        for (int a : c.answers)
            office.dialogs.answer(a);
        SWVARIAZ = 1;
        QList<int> boxesWhenListed;
        const bool deleted = cover::confirmDeclarationDeletion(line, QStringLiteral("Titolo"), [&] {
            boxesWhenListed << int(office.dialogs.shown().size());
        });
        EXPECT_EQ(deleted, c.deleted) << c.name;
        EXPECT_EQ(office.dialogs.shown().size(), c.answers.size()) << c.name;
        if (!c.deleted) {
            EXPECT_EQ(SWVARIAZ, 0) << c.name;
            EXPECT_TRUE(boxesWhenListed.isEmpty()) << c.name;
            EXPECT_EQ(dump(), full) << c.name;
            continue;
        }
        EXPECT_EQ(boxesWhenListed, QList<int>{2}) << "the list is rebuilt before the message";
        EXPECT_EQ(dump(), otherOnly);
    }

    const QList<txtest::Box> &boxes = office.dialogs.shown();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].text,
              vb::Trim(line) +
                  QStringLiteral("\r\rVuoi cancellare la dichiarazione selezionata ?\r\r"
                                 "Rispondendo affermativamente si cancella tutta\r"
                                 "la dichiarazione 770/2007 con i relativi quadri:\r"
                                 "lavoro dipendente, lavoro autonomo, quadro ST , quadro SX,\r"
                                 "anagrafiche percettori lavoro dipendente e, se presenti,\r"
                                 "i quadri e le anagrafiche dei sostituti collegati\r"));
    EXPECT_EQ(boxes[0].icon, vbCritical);
    EXPECT_EQ(boxes[0].buttons, vbYesNo);
    EXPECT_EQ(boxes[1].text, QStringLiteral("La dichiarazione selezionata sara' definitivamente "
                                            "cancellata\r\rProseguo ???"));
    EXPECT_EQ(boxes[1].icon, vbCritical);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Cancellazione effettuata"));
    EXPECT_EQ(boxes[2].icon, vbInformation);
    for (const txtest::Box &box : boxes)
        EXPECT_EQ(box.title, QStringLiteral("Titolo"));
}

TEST_F(CascadeTest, DeletionRefusalsAndFailures)
{
    struct Case
    {
        const char *name;
        QString line;
        QString trigger; // makes the deletion fail
        QList<int> answers;
        QString lastText; // the start of the last box
        bool listed = false;
    };
    const QList<Case> cases{
        {"no line chosen",
         QStringLiteral("   "),
         {},
         {vbOK},
         QStringLiteral("Nessuna dichiarazione selezionata per la cancellazione")},
        // Deleted or moved to another code by another program since the list was read: nothing
        // is asked of it, the list is rebuilt and the box says why.
        {"a declaration that is gone",
         listLine(A_CODE, NEW_CF, QStringLiteral("ALFA SPA")),
         {},
         {vbOK},
         QStringLiteral("Cancellazione annullata: nessuna dichiarazione e' stata cancellata\r\r") +
             cover::declarationGoneText(A_CODE, NEW_CF),
         true},
        {"a failure half-way",
         listLine(A_CODE, A_CF, QStringLiteral("ALFA SPA")),
         QStringLiteral("CREATE TRIGGER fault BEFORE DELETE ON ANAGSOSTITUTI "
                        "BEGIN SELECT RAISE(ABORT, 'guasto'); END"),
         {vbYes, vbYes, vbOK},
         QStringLiteral("Cancellazione non eseguita")},
    };
    for (const Case &c : cases) {
        office.dialogs.clear();
        for (int a : c.answers)
            office.dialogs.answer(a);
        if (!c.trigger.isEmpty())
            DATABASE.execute(c.trigger);
        bool listed = false;
        EXPECT_FALSE(cover::confirmDeclarationDeletion(c.line, QStringLiteral("Titolo"), [&] {
            listed = true;
        })) << c.name;
        EXPECT_EQ(listed, c.listed) << c.name;
        EXPECT_EQ(office.dialogs.pending(), 0) << c.name;
        ASSERT_FALSE(office.dialogs.shown().isEmpty()) << c.name;
        EXPECT_TRUE(office.dialogs.last().text.startsWith(c.lastText)) << c.name;
        DATABASE.execute(QStringLiteral("DROP TRIGGER IF EXISTS fault"));
        EXPECT_EQ(dump(), full) << c.name;
    }
    EXPECT_EQ(office.dialogs.last().icon, vbCritical);
}

// ---- the change of fiscal code in its frame -----------------------------------------------

class ChangeFrameTest : public CascadeTest
{
protected:
    void SetUp() override
    {
        CascadeTest::SetUp();
        host = std::make_unique<QWidget>();
        host->setWindowTitle(QStringLiteral("Titolo finestra"));
        host->resize(800, 600);
        frame = new cover::FrameCambiaCf(host.get());
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }

    void open()
    {
        ASSERT_TRUE(frame->openFor(listLine(A_CODE, A_CF, QStringLiteral("ALFA SPA"))));
        ASSERT_TRUE(frame->isVisible());
    }

    void confirm(const QString &typed)
    {
        frame->Text2()->setFocus();
        frame->Text2()->typeText(typed);
        QTest::mouseClick(frame->CmdConfermaCF(), Qt::LeftButton);
    }

    QLabel *label(int index) const
    {
        return frame->findChild<QLabel *>(QStringLiteral("Label2_%1").arg(index));
    }

    std::unique_ptr<QWidget> host;
    cover::FrameCambiaCf *frame = nullptr;
};

TEST_F(ChangeFrameTest, OpeningOnTheBannerOnNoLineAndOnADeclaration)
{
    QSignalSpy opened(frame, &cover::FrameCambiaCf::opened);
    EXPECT_FALSE(frame->openFor(
        QStringLiteral("-------------- INSERIMENTO NUOVO FRONTESPIZIO --------------")));
    EXPECT_TRUE(office.dialogs.shown().isEmpty());

    office.dialogs.answer(vbOK);
    EXPECT_FALSE(frame->openFor(QString()));
    ASSERT_EQ(office.dialogs.shown().size(), 1);
    EXPECT_EQ(office.dialogs.last().text,
              QStringLiteral("Nessuna dichiarazione selezionata per il cambio codice fiscale"));
    EXPECT_EQ(office.dialogs.last().icon, vbInformation);
    EXPECT_EQ(office.dialogs.last().title, QStringLiteral("Titolo finestra"));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(opened.count(), 0);

    frame->Text2()->setText(QStringLiteral("RESTO"));
    open();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(frame->CODAZIATTUALE(), A_CODE);
    EXPECT_EQ(frame->CFDATTUALE(), A_CF);
    EXPECT_EQ(label(16)->text(), QStringLiteral(" Azienda:001 c.f. ") + A_CF);
    EXPECT_EQ(label(7)->text(), QStringLiteral(" Rag.soc.:ALFA SPA"));
    EXPECT_EQ(label(11)->text(), A_CF);
    EXPECT_FALSE(label(15)->isVisible());
    EXPECT_TRUE(frame->Text2()->text().isEmpty());
    EXPECT_TRUE(frame->Text2()->hasFocus());
}

TEST_F(ChangeFrameTest, RefusedCodesKeepTheFrameOpenAndWriteNothing)
{
    const QString wrongCf =
        QStringLiteral("RSSMRA80A01H501") +
        QChar(rightCodiceFiscale(QStringLiteral("RSSMRA80A01H501")).back() == QLatin1Char('A')
                  ? 'B'
                  : 'A');
    struct Case
    {
        const char *name;
        QString typed;
        QList<int> answers;
        QString text; // empty: no box
        int icon;
        int buttons;
        const char *picture = nullptr; // the name of the box's picture
    };
    const QList<Case> cases{
        {"empty", QStringLiteral("   "), {}, {}, 0, 0},
        {"the old code",
         vb::Trim(A_CF),
         {vbOK},
         QStringLiteral("Dichiarazione esistente !!!!"),
         vbCritical,
         vbOKOnly},
        {"another declaration's code",
         vb::Trim(B_CF),
         {vbOK},
         QStringLiteral("Attenzione !!! Frontespizio gia' esistente con codice fiscale ") +
             vb::Trim(B_CF),
         vbInformation,
         vbOKOnly},
        {"the code of an agent A presents",
         vb::Trim(AG2_CF),
         {vbOK},
         agentCodeBox(AG2_CF, AG2_CODE),
         vbCritical,
         vbOKOnly,
         "cover_change_agent_code"},
        {"twelve digits",
         QStringLiteral("123456789012"),
         {vbOK},
         QStringLiteral("Lunghezza partita IVA errata"),
         vbInformation,
         vbOKOnly},
        {"sixteen digits",
         QStringLiteral("1234567890123456"),
         {vbOK},
         QStringLiteral("Lunghezza partita IVA errata"),
         vbInformation,
         vbOKOnly},
        {"eleven characters with a letter",
         QStringLiteral("1234567890A"),
         {vbOK},
         QStringLiteral("Lunghezza codice fiscale errata"),
         vbInformation,
         vbOKOnly},
        {"a wrong partita IVA, not kept",
         wrongPartitaIva(QStringLiteral("0765432198")),
         {vbNo},
         QStringLiteral("Partita IVA formalmente errata\r\rVuoi proseguire ugualmente ?"),
         vbQuestion,
         vbYesNo},
        {"a wrong codice fiscale, not kept",
         wrongCf,
         {vbNo},
         QStringLiteral("Codice fiscale formalmente errato\r\rVuoi proseguire ugualmente"),
         vbInformation,
         vbYesNo},
    };
    QSignalSpy changed(frame, &cover::FrameCambiaCf::declarationChanged);
    QSignalSpy closed(frame, &cover::FrameCambiaCf::closed);
    for (const Case &c : cases) {
        open();
        office.dialogs.clear();
        for (int a : c.answers)
            office.dialogs.answer(a);
        confirm(c.typed);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(office.dialogs.shown().isEmpty()) << c.name;
            EXPECT_FALSE(frame->text2Marked()) << c.name;
        } else {
            ASSERT_EQ(office.dialogs.shown().size(), 1) << c.name;
            EXPECT_EQ(office.dialogs.last().text, c.text) << c.name;
            EXPECT_EQ(office.dialogs.last().icon, c.icon) << c.name;
            EXPECT_EQ(office.dialogs.last().buttons, c.buttons) << c.name;
            EXPECT_TRUE(frame->text2Marked()) << c.name;
        }
        EXPECT_TRUE(frame->isVisible()) << c.name;
        EXPECT_TRUE(frame->Text2()->hasFocus()) << c.name;
        EXPECT_EQ(dump(), full) << c.name;

        // Typing clears the marking.
        QTest::keyClick(frame->Text2(), Qt::Key_Backspace);
        EXPECT_FALSE(frame->text2Marked()) << c.name;
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(closed.count(), 0);
    // Pictures last: a box shown for real takes the focus from the frame.
    for (const Case &c : cases)
        if (c.picture)
            txtest::boxScreenshot(host->windowTitle(), c.text, c.icon + c.buttons,
                                  QString::fromLatin1(c.picture));
}

TEST_F(ChangeFrameTest, ConfirmedChangeMovesTheDeclarationAndReports)
{
    QSignalSpy changed(frame, &cover::FrameCambiaCf::declarationChanged);
    QSignalSpy closed(frame, &cover::FrameCambiaCf::closed);
    open();
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    frame->Text2()->setFocus();
    frame->Text2()->typeText(QStringLiteral("vrdlgu70c15f205j"));
    EXPECT_EQ(frame->Text2()->text(), QStringLiteral("VRDLGU70C15F205J"));
    ASSERT_EQ(CONTROLLACODFISC(NEW_CF), 0) << "the new code must be right for this case";
    QTest::mouseClick(frame->CmdConfermaCF(), Qt::LeftButton);

    const QList<txtest::Box> &boxes = office.dialogs.shown();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Il codice fiscale della  dichiarazione selezionata "
                                            "sara' cambiato\r\rProseguo ???"));
    EXPECT_EQ(boxes[0].icon, vbCritical);
    EXPECT_EQ(boxes[0].buttons, vbYesNo);
    EXPECT_EQ(boxes[1].text, QStringLiteral("Per la dicharazione 001 ") + A_CF +
                                 QStringLiteral(" ALFA SPA\r\rCambio codice fiscale eseguito !\r\r"
                                                "Nuovo codice fiscale ") +
                                 NEW_CF);
    EXPECT_EQ(boxes[1].icon, vbInformation);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame->isVisible());
    expectMoved(NEW_CF);
}

// Confirmed in the frame, and Yes for the agent, the change gives A's agent of A's own fiscal
// code the new code with A, in the registry the agents' window lists and in its certification.
TEST_F(ChangeFrameTest, ConfirmedChangeTakesTheAgentOfTheDeclarantsOwnCodeAlong)
{
    const QString agent = QStringLiteral("103");
    addAgent(agent, A_CF, A_CODE);
    addEmployeeCertification(agent, A_CF, A_CF, payee(7));
    open();
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbOK);
    confirm(QStringLiteral("VRDLGU70C15F205J"));
    EXPECT_EQ(office.dialogs.shown().size(), 3);
    EXPECT_EQ(
        DATABASE.scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ?"), {agent})
            .toString(),
        NEW_CF);
    EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), agent, NEW_CF, NEW_CF), 1);
    EXPECT_EQ(
        DATABASE
            .scalar(QStringLiteral("SELECT CFS FROM ANAGSOSTITUTI WHERE CODAZI = ?"), {AG1_CODE})
            .toString(),
        AG1_CF);
}

TEST_F(ChangeFrameTest, KeptCodesAnswerNoAndFailure)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString trigger;
        QList<int> answers;
        bool moved;
        QString lastText;
    };
    const QList<Case> cases{
        {"No to the final question",
         QStringLiteral("VRDLGU70C15F205J"),
         {},
         {vbNo},
         false,
         QStringLiteral("Il codice fiscale della  dichiarazione")},
        {"a failure half-way",
         QStringLiteral("VRDLGU70C15F205J"),
         QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE ON QUADROST WHEN NEW.CFS <> NEW.CFD "
                        "BEGIN SELECT RAISE(ABORT, 'guasto'); END"),
         {vbYes, vbOK},
         false,
         QStringLiteral("Cambio codice fiscale non eseguito")},
        {"a wrong partita IVA kept",
         wrongPartitaIva(QStringLiteral("0765432198")),
         {},
         {vbYes, vbYes, vbOK},
         true,
         QStringLiteral("Per la dicharazione ")},
        {"a code with quotes kept",
         HOSTILE_CF,
         {},
         {vbYes, vbYes, vbOK},
         true,
         QStringLiteral("Per la dicharazione ")},
    };
    for (const Case &c : cases) {
        if (!c.trigger.isEmpty())
            DATABASE.execute(c.trigger);
        QSignalSpy changed(frame, &cover::FrameCambiaCf::declarationChanged);
        QSignalSpy closed(frame, &cover::FrameCambiaCf::closed);
        open();
        office.dialogs.clear();
        for (int a : c.answers)
            office.dialogs.answer(a);
        SWVARIAZ = 1;
        confirm(c.typed);
        EXPECT_EQ(office.dialogs.pending(), 0) << c.name;
        ASSERT_FALSE(office.dialogs.shown().isEmpty()) << c.name;
        EXPECT_TRUE(office.dialogs.last().text.startsWith(c.lastText)) << c.name;
        EXPECT_FALSE(frame->isVisible()) << c.name;
        EXPECT_EQ(closed.count(), 1) << c.name;
        EXPECT_EQ(changed.count(), c.moved ? 1 : 0) << c.name;
        if (c.moved) {
            expectMoved(fiscalKey(c.typed));
            // Put A back for the next case.
            cover::CAMBIACF(DATABASE, A_CODE, c.typed, A_CF);
        }
        DATABASE.execute(QStringLiteral("DROP TRIGGER IF EXISTS fault"));
        EXPECT_EQ(dump(), full) << c.name;
    }
    EXPECT_EQ(SWVARIAZ, 1) << "only the answer No clears it";
}

TEST_F(ChangeFrameTest, CancelClosesAndGivesTheListBack)
{
    QSignalSpy closed(frame, &cover::FrameCambiaCf::closed);
    open();
    frame->Text2()->typeText(QStringLiteral("ABC"));
    QTest::mouseClick(frame->CmdAnnullaCF(), Qt::LeftButton);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(frame->Text2()->text(), QStringLiteral("ABC")) << "kept until the next opening";
    EXPECT_TRUE(office.dialogs.shown().isEmpty());
    EXPECT_EQ(dump(), full);
}

// ---- agents that follow the change, and a declaration changed meanwhile -------------------

// Stands between the program and the scripted dialogs: when the box whose text holds `at` has
// been answered, `meanwhile` runs before the program reads the answer, as another program would
// work on the archive while the box waits.
class Meanwhile : public platform::Dialogs
{
public:
    Meanwhile(txtest::ScriptedDialogs &scripted, QString at, std::function<void()> meanwhile)
        : scripted(scripted), at(std::move(at)), act(std::move(meanwhile))
    {
        platform::setDialogs(this);
    }
    ~Meanwhile() override { platform::setDialogs(&scripted); }
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        const int answer = scripted.message(title, text, icon, buttons);
        if (!done && text.contains(at)) {
            done = true;
            act();
        }
        return answer;
    }
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        return scripted.input(prompt, title, defaultText);
    }
    bool chooseRows(const QString &title, rowchoice::Choice &choice) override
    {
        return scripted.chooseRows(title, choice);
    }
    bool ran() const { return done; }

private:
    txtest::ScriptedDialogs &scripted;
    QString at;
    std::function<void()> act;
    bool done = false;
};

QString registeredCfs(const QString &code)
{
    return DATABASE
        .scalar(QStringLiteral("SELECT group_concat(CFS, '|') FROM ANAGSOSTITUTI WHERE CODAZI = ?"),
                {code})
        .toString();
}

const QString AG3_CODE = QStringLiteral("103"), AG4_CODE = QStringLiteral("104");

// Two companies A presents under A's own fiscal code (one stored in lower case), each with a
// certification, a fee and an ST line.
void addAgentsOfTheDeclarantsCode()
{
    for (const auto &[code, cfs] :
         {std::pair{AG3_CODE, A_CF}, std::pair{AG4_CODE, A_CF.toLower()}}) {
        addAgent(code, cfs, A_CODE);
        addPayee(code, payee(7));
        addEmployeeCertification(code, A_CF, cfs, payee(7));
        addSelfEmploymentCertification(code, A_CF, cfs, payee(7));
        addStLine(code, A_CF, cfs);
    }
}

const char *const AGENT_TABLES[] = {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3",
                                    "QUADROLDIP4", "QUADROLAUT",  "QUADROST"};

// The agent's registry row and every row of it under the new declarant code with `cfs`.
void expectAgentUnder(const QString &code, const QString &cfd, const QString &cfs)
{
    EXPECT_EQ(registeredCfs(code), cfs) << code.toStdString();
    for (const char *table : AGENT_TABLES)
        EXPECT_EQ(countRows(QLatin1String(table), code, cfd, cfs), 1)
            << table << " " << code.toStdString();
}

// The agents that follow are those of A's own fiscal code, whatever its case; each one the clerk
// leaves its code keeps it in its registry row and its rows' CFS, its rows moving with A all the
// same. The declaration and its other agents move as always.
TEST_F(CascadeTest, AgentsOfTheDeclarantsCodeFollowUnlessLeftTheirOwn)
{
    addAgentsOfTheDeclarantsCode();
    EXPECT_EQ(cover::followingAgents(DATABASE, QStringLiteral("1"), vb::Trim(A_CF)),
              (QList<QPair<QString, QString>>{{AG3_CODE, A_CF}, {AG4_CODE, A_CF.toLower()}}));
    EXPECT_TRUE(cover::followingAgents(DATABASE, B_CODE, B_CF).isEmpty());

    struct Case
    {
        const char *what;
        QStringList staying;
        bool ag3Follows, ag4Follows;
    };
    const Case cases[] = {
        {"all follow", {}, true, true},
        {"103 stays", {AG3_CODE}, false, true},
        {"104 stays, its code as typed", {QStringLiteral("104 ")}, true, false},
        {"both stay", {AG3_CODE, AG4_CODE}, false, false},
        {"a code that is no following agent's changes nothing", {AG1_CODE}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF, c.staying,
                        cover::followingAgents(DATABASE, A_CODE, A_CF));
        EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), A_CODE, NEW_CF), 1);
        expectAgentUnder(AG3_CODE, NEW_CF, c.ag3Follows ? NEW_CF : A_CF);
        expectAgentUnder(AG4_CODE, NEW_CF, c.ag4Follows ? NEW_CF : A_CF.toLower());
        expectAgentUnder(AG1_CODE, NEW_CF, AG1_CF);
        EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), A_CODE, NEW_CF, NEW_CF), 3);
    }
}

// What CAMBIACF refuses, nothing changed: the agents shown are no longer those that would
// follow, or the declaration is no longer there; a staying agent under A's own company code,
// whose rows are A's.
TEST_F(CascadeTest, ChangeRefusesWhatIsNoLongerAsShown)
{
    addAgentsOfTheDeclarantsCode();
    const QList<QPair<QString, QString>> both{{AG3_CODE, A_CF}, {AG4_CODE, A_CF.toLower()}};
    struct Case
    {
        const char *what;
        QString oldCfd;
        QList<QPair<QString, QString>> shown;
        QStringList staying;
        std::function<void()> meanwhile;
        bool stale;
    };
    const Case cases[] = {
        {"an agent no longer there",
         A_CF,
         both,
         {},
         [] {
             DATABASE.execute(QStringLiteral("DELETE FROM ANAGSOSTITUTI WHERE CODAZI = ?"),
                              {AG4_CODE});
         },
         true},
        {"an agent more",
         A_CF,
         both,
         {},
         [] { addAgent(QStringLiteral("105"), A_CF, A_CODE); },
         true},
        {"an agent whose code changed",
         A_CF,
         both,
         {},
         [] {
             DATABASE.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET CFS = ? WHERE CODAZI = ?"),
                              {NEW_CF, AG3_CODE});
         },
         true},
        {"the declaration deleted",
         A_CF,
         both,
         {},
         [] {
             DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ?"),
                              {A_CODE});
         },
         true},
        {"the declaration under another code",
         A_CF,
         both,
         {},
         [] {
             DATABASE.execute(QStringLiteral("UPDATE FRONTESPIZIO SET CFD = ? WHERE CODAZI = ?"),
                              {fiscalKey(QStringLiteral("99999999999")), A_CODE});
         },
         true},
        {"a staying agent under A's own company code",
         A_CF,
         QList<QPair<QString, QString>>{{A_CODE, A_CF}} + both,
         {A_CODE},
         [] { addAgent(A_CODE, A_CF, A_CODE); },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        c.meanwhile();
        const QStringList before = dump();
        try {
            cover::CAMBIACF(DATABASE, A_CODE, c.oldCfd, NEW_CF, c.staying, c.shown);
            ADD_FAILURE() << "the change went through";
        } catch (const cover::StaleChange &) {
            EXPECT_TRUE(c.stale);
        } catch (const cover::CodeChangeRefused &refused) {
            EXPECT_FALSE(c.stale) << refused.text().toStdString();
        }
        EXPECT_EQ(dump(), before);
    }
}

// A slip: A's code changed to the fiscal code of agent 201, which B presents (rightly allowed: a
// company may file its own return and be presented elsewhere). B is then merged into A, so that
// A presents 201 under A's fiscal code of now. The correction, 201 left its own code, gives back
// the archive the same merge makes without the slip.
TEST_F(ChangeFrameTest, ASlipCarriedThroughAMergeIsCorrectedLeavingTheAgentItsCode)
{
    // The rows a merge of B into A moves, as the merge moves them (mergeBranches, less the row
    // choice and section SX, which meet nothing here).
    const auto mergeBIntoA = [](const QString &aCfd) {
        DATABASE.execute(QStringLiteral("UPDATE PERCETTORI SET CODAZI = ? WHERE CODAZI = ? AND "
                                        "CFP NOT IN (SELECT CFP FROM PERCETTORI WHERE CODAZI = ?)"),
                         {A_CODE, B_CODE, A_CODE});
        declrows::mergeBranchRows(DATABASE, B_CODE, B_CF, A_CODE, aCfd);
        DATABASE.execute(QStringLiteral("DELETE FROM QUADROSX WHERE CODAZI = ? AND CFD = ?"),
                         {B_CODE, B_CF});
        DATABASE.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_10 = ? WHERE ASOST_10 = ?"),
                         {A_CODE, B_CODE});
        DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = ? AND CFD = ?"),
                         {B_CODE, B_CF});
        payeecount::refreshWalked(DATABASE, {{A_CODE, aCfd}});
    };
    QStringList withoutTheSlip;
    {
        db::Transaction trial(DATABASE);
        mergeBIntoA(A_CF);
        withoutTheSlip = dump();
    }
    ASSERT_EQ(dump(), full);

    cover::CAMBIACF(DATABASE, A_CODE, A_CF, BG_CF);
    mergeBIntoA(BG_CF);
    ASSERT_EQ(cover::followingAgents(DATABASE, A_CODE, BG_CF),
              (QList<QPair<QString, QString>>{{BG_CODE, BG_CF}}));

    // The correction in the frame: Proseguo, then No for 201.
    ASSERT_TRUE(frame->openFor(listLine(A_CODE, BG_CF, QStringLiteral("ALFA SPA"))));
    const bool keptAsTyped = CONTROLLACODFISC(A_CF) == 1;
    if (keptAsTyped)
        office.dialogs.answer(vbYes);
    office.dialogs.answer(vbYes);
    office.dialogs.answer(vbNo);
    office.dialogs.answer(vbOK);
    confirm(vb::Trim(A_CF));
    EXPECT_EQ(office.dialogs.pending(), 0);
    const QList<txtest::Box> boxes = office.dialogs.shown().mid(keptAsTyped ? 1 : 0);
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(
        boxes[0].text.contains(QStringLiteral("\r  ditta 201 c.f. 22222222222 SOSTITUTO 201\r")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[1].text.startsWith(
        QStringLiteral("Sostituto 1 di 1\rditta 201 c.f. 22222222222 SOSTITUTO 201\r")));
    EXPECT_TRUE(boxes[2].text.endsWith(
        QStringLiteral("\r\rHa mantenuto il proprio codice fiscale il sostituto:\r"
                       "  ditta 201 c.f. 22222222222 SOSTITUTO 201")))
        << boxes[2].text.toStdString();
    EXPECT_EQ(registeredCfs(BG_CODE), BG_CF);
    EXPECT_EQ(dump(), withoutTheSlip);
}

// The question names each agent that would follow; each then has its own Yes/No box, Yes (the
// first button, the default) to follow; the closing box says who followed and who kept its code.
TEST_F(ChangeFrameTest, TheQuestionNamesTheFollowingAgentsAndEachMayKeepItsCode)
{
    addAgentsOfTheDeclarantsCode();
    DATABASE.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_1 = ?, ASOST_2 = ? WHERE "
                                    "CODAZI = ?"),
                     {QStringLiteral("VERDI "), QStringLiteral("LUIGI"), AG4_CODE});
    const QString line3 =
        QStringLiteral("ditta 103 c.f. ") + vb::Trim(A_CF) + QStringLiteral(" SOSTITUTO 103");
    const QString line4 = QStringLiteral("ditta 104 c.f. ") + vb::Trim(A_CF).toLower() +
                          QStringLiteral(" VERDI LUIGI");
    const QString agentBox = QStringLiteral(
        "Sostituto %3 di 2\r%1\rpresentato con il codice fiscale della dichiarazione\r\rIl "
        "sostituto prende il nuovo codice fiscale VRDLGU70C15F205J ?\r\rSi: i suoi quadri "
        "restano tra quelli del dichiarante\rNo: mantiene il proprio codice fiscale %2\rAnnulla: "
        "il codice fiscale della dichiarazione non viene cambiato");
    // The closing box names an agent that followed by the code it took.
    const QString took3 = QStringLiteral("ditta 103 c.f. VRDLGU70C15F205J SOSTITUTO 103");
    const QString took4 = QStringLiteral("ditta 104 c.f. VRDLGU70C15F205J VERDI LUIGI");
    const QString cancelled = QStringLiteral("Cambio codice fiscale annullato: nessun codice "
                                             "fiscale e' stato cambiato");
    const QString done = QStringLiteral("Per la dicharazione 001 ") + A_CF +
                         QStringLiteral(" ALFA SPA\r\rCambio codice fiscale eseguito !\r\r"
                                        "Nuovo codice fiscale ") +
                         NEW_CF;
    struct Case
    {
        const char *what;
        int ag3, ag4; // the answers
        QString closing;
    };
    const Case cases[] = {
        {"both follow", vbYes, vbYes,
         done + QStringLiteral("\r\rHanno preso il nuovo codice fiscale i sostituti:\r  ") + took3 +
             QStringLiteral("\r  ") + took4},
        {"104 keeps its code", vbYes, vbNo,
         done + QStringLiteral("\r\rHa preso il nuovo codice fiscale il sostituto:\r  ") + took3 +
             QStringLiteral("\r\rHa mantenuto il proprio codice fiscale il sostituto:\r  ") +
             line4},
        // Annulla, as Escape answers: the whole change is left undone.
        {"Annulla at 104's box", vbYes, vbCancel, cancelled},
        {"both keep their code", vbNo, vbNo,
         done + QStringLiteral("\r\rHanno mantenuto il proprio codice fiscale i sostituti:\r  ") +
             line3 + QStringLiteral("\r  ") + line4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        QSignalSpy changed(frame, &cover::FrameCambiaCf::declarationChanged);
        open();
        office.dialogs.clear();
        for (int a : {vbYes, c.ag3, c.ag4, vbOK})
            office.dialogs.answer(a);
        confirm(QStringLiteral("VRDLGU70C15F205J"));
        EXPECT_EQ(office.dialogs.pending(), 0);
        const QList<txtest::Box> &boxes = office.dialogs.shown();
        ASSERT_EQ(boxes.size(), 4);
        EXPECT_EQ(boxes[0].text,
                  QStringLiteral("Il codice fiscale della  dichiarazione selezionata sara' "
                                 "cambiato\r\rPrendono il nuovo codice fiscale anche i sostituti "
                                 "presentati con il codice fiscale della dichiarazione:\r  ") +
                      line3 + QStringLiteral("\r  ") + line4 +
                      QStringLiteral("\r\rPer ogni sostituto sara' chiesto se prende il nuovo "
                                     "codice fiscale o mantiene il proprio\r\rProseguo ???"));
        EXPECT_EQ(boxes[0].icon, vbCritical);
        EXPECT_EQ(boxes[1].text, agentBox.arg(line3, vb::Trim(A_CF), QStringLiteral("1")));
        EXPECT_EQ(boxes[2].text,
                  agentBox.arg(line4, vb::Trim(A_CF).toLower(), QStringLiteral("2")));
        for (int i : {1, 2}) {
            EXPECT_EQ(boxes[i].icon, vbQuestion);
            EXPECT_EQ(boxes[i].buttons, vbYesNoCancel) << "Si is the default";
        }
        EXPECT_EQ(boxes[3].text, c.closing);
        if (c.ag4 == vbCancel) {
            EXPECT_EQ(changed.count(), 0);
            expectAgentUnder(AG3_CODE, A_CF, A_CF);
            expectAgentUnder(AG4_CODE, A_CF, A_CF.toLower());
            EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), A_CODE, NEW_CF), 0);
            continue;
        }
        EXPECT_EQ(changed.count(), 1);
        expectAgentUnder(AG3_CODE, NEW_CF, c.ag3 == vbYes ? NEW_CF : A_CF);
        expectAgentUnder(AG4_CODE, NEW_CF, c.ag4 == vbYes ? NEW_CF : A_CF.toLower());
        EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), A_CODE, NEW_CF), 1);
    }
    // Pictures last: a box shown for real takes the focus from the frame.
    const QList<txtest::Box> boxes = office.dialogs.shown();
    for (int i = 0; i < boxes.size(); ++i)
        if (i != 2)
            txtest::boxScreenshot(host->windowTitle(), boxes[i].text,
                                  boxes[i].icon + boxes[i].buttons,
                                  QStringLiteral("cover_change_following_%1").arg(i));
}

// A's fiscal code is changed to the code agent 203 bears, which declaration B presents with a
// certification of payee 1 and a section ST line of 01/2007, as A holds its own: once A bears
// that code, the file would carry both under one fiscal code. Before anything changes the row
// choice shows them side by side; the rows the clerk unticks are deleted where they stand, B
// counting what it holds; Annulla changes nothing.
TEST_F(ChangeFrameTest, RowsTheNewCodeCertifiesAlreadyAreShownBeforeTheChange)
{
    struct Case
    {
        const char *what;
        bool cancel;
        const char *untick; // the company code whose rows the clerk unticks
        int agentsCertifications, ownCertifications;
    };
    const Case cases[] = {
        {"every row kept", false, "", 1, 2},
        {"203's rows unticked", false, "203", 0, 2},
        {"A's rows unticked", false, "001", 1, 0},
        {"Annulla", true, "", 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        const QString agent = QStringLiteral("203");
        addAgent(agent, NEW_CF, B_CODE);
        addEmployeeCertification(agent, B_CF, NEW_CF, payee(1));
        addStLine(agent, B_CF, NEW_CF);
        payeecount::refreshWalked(DATABASE, {{B_CODE, B_CF}});
        open();
        office.dialogs.clear();
        office.dialogs.answer(vbYes);
        QList<rowchoice::Choice> shown;
        if (c.cancel) {
            office.dialogs.answerRowsCancel();
        } else {
            office.dialogs.answerRows([&](rowchoice::Choice &choice) {
                shown << choice;
                for (rowchoice::Group &g : choice.groups)
                    for (rowchoice::Row &r : g.rows)
                        if (r.codazi == QLatin1String(c.untick))
                            r.stays = false;
            });
        }
        office.dialogs.answer(vbOK);
        confirm(vb::Trim(NEW_CF));
        EXPECT_EQ(office.dialogs.pending(), 0);
        const QString last = office.dialogs.last().text;
        if (c.cancel) {
            EXPECT_EQ(last, QStringLiteral("Cambio codice fiscale annullato: nessun codice fiscale "
                                           "e' stato cambiato"));
            EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), A_CODE, A_CF), 1);
            EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), A_CODE, A_CF, A_CF), 3);
        } else {
            ASSERT_EQ(shown.size(), 1);
            // Payee 1's certifications and the line of 01/2007, A's and 201's in each group.
            ASSERT_EQ(shown[0].groups.size(), 2);
            for (const rowchoice::Group &g : shown[0].groups) {
                QSet<QString> codes;
                for (const rowchoice::Row &r : g.rows)
                    codes.insert(r.codazi);
                EXPECT_EQ(codes, (QSet<QString>{A_CODE, agent}));
            }
            EXPECT_TRUE(last.startsWith(QStringLiteral("Per la dicharazione ")))
                << last.toStdString();
            EXPECT_EQ(countRows(QStringLiteral("FRONTESPIZIO"), A_CODE, NEW_CF), 1);
            EXPECT_EQ(
                DATABASE
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM QUADROLDIP1 WHERE CODAZI = ? AND "
                                           "CFP = ?"),
                            {A_CODE, payee(1)})
                    .toInt(),
                c.ownCertifications);
        }
        EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), agent, B_CF, NEW_CF),
                  c.agentsCertifications);
        EXPECT_EQ(countRows(QStringLiteral("QUADROST"), agent, B_CF, NEW_CF),
                  c.agentsCertifications);
        // B's counters follow what it holds: a recount finds them as they are.
        const auto counters = [] {
            return DATABASE
                .scalar(QStringLiteral("SELECT FR_43 || '/' || FR_44 FROM FRONTESPIZIO WHERE "
                                       "CODAZI = ?"),
                        {B_CODE})
                .toString();
        };
        const QString stored = counters();
        payeecount::recountBoth(DATABASE, B_CODE, B_CF);
        EXPECT_EQ(stored, counters());
    }
}

// A and 009 share A's fiscal code (a head office and its branch); 009 presents agent 203, which
// bears the code A takes, with a certification of payee 1 and a section ST line, as A holds its
// own. The clerk unticks 203's rows: they go, and 009, though of A's code of before, counts and
// marks what it holds now.
TEST_F(CascadeTest, ADeclarationOfTheCodeOfBeforeThatLostRowsCountsWhatItHolds)
{
    const QString branch = QStringLiteral("009"), agent = QStringLiteral("203");
    addDeclaration(branch, A_CF, QStringLiteral("ALFA FILIALE"));
    addAgent(agent, NEW_CF, branch);
    addEmployeeCertification(agent, A_CF, NEW_CF, payee(1));
    addStLine(agent, A_CF, NEW_CF);
    payeecount::refreshWalked(DATABASE, {{branch, A_CF}});
    rowchoice::Choice choice = cover::codeChangeChoice(DATABASE, A_CODE, A_CF, NEW_CF, {});
    ASSERT_FALSE(choice.groups.isEmpty());
    // Each heading names the code the rows meet under, the new one, whoever certifies them; the
    // words say that the new code certifies the existing rows already.
    for (const QString &line : rowchoice::outcomeLines(choice)) {
        if (!line.startsWith(u' ')) {
            EXPECT_TRUE(line.contains(NEW_CF.trimmed())) << line.toStdString();
        }
    }
    EXPECT_TRUE(rowchoice::windowWords(choice).value(0).contains(
        QStringLiteral("che il codice fiscale nuovo certifica gia' in un'altra dichiarazione")));
    for (rowchoice::Group &g : choice.groups)
        for (rowchoice::Row &r : g.rows)
            if (r.codazi == agent)
                r.stays = false;
    cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF, {}, std::nullopt, &choice);
    EXPECT_EQ(countRows(QStringLiteral("QUADROST"), agent, A_CF, NEW_CF), 0);
    EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), agent, A_CF, NEW_CF), 0);
    const auto marks = [&] {
        return DATABASE
            .scalar(QStringLiteral("SELECT FR_43 || '/' || FR_44 || '/' || COALESCE(FR_45, '') "
                                   "FROM FRONTESPIZIO WHERE CODAZI = ?"),
                    {branch})
            .toString();
    };
    const QString stored = marks();
    payeecount::refreshWalked(DATABASE, {{branch, A_CF}});
    EXPECT_EQ(stored, marks());
}

// A and 009 share A's fiscal code (a head office and its branch, or a copy and its original): the
// file wrote A alone. A presents agent 201 and 009 agent 203, both of B's fiscal code, with a
// certification of payee 1 each. A given another code, both are written, and the payee would be
// certified twice under B's code: the change shows the two before anything changes, and each
// stays as the clerk leaves it; with no declaration sharing the code it asks nothing of them.
TEST_F(CascadeTest, AChangeThatPartsTwoDeclarationsOfOneCodeShowsTheirAgentsRowsOfOneCode)
{
    const struct
    {
        const char *what;
        bool shared, third; // 010, of another code, presents agent 205 of B's code too
        const char *untick; // the company code whose rows the clerk unticks
        int ours, theirs;   // the certifications of 201 and of 203
    } cases[] = {
        {"both kept", true, false, "", 1, 1},
        {"009's agent unticked", true, false, "203", 1, 0},
        {"A's agent unticked", true, false, "201", 0, 1},
        {"a third declaration's agent of the code shown too", true, true, "", 1, 1},
        {"no declaration shares the code", false, false, "", 1, 1},
        {"no declaration shares the code, a third one's agent aside", false, true, "", 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        const QString branch = QStringLiteral("009"), ours = QStringLiteral("201"),
                      theirs = QStringLiteral("203");
        const QString otherCf = fiscalKey(QStringLiteral("05554443332"));
        addDeclaration(branch, c.shared ? A_CF : otherCf, QStringLiteral("ALFA FILIALE"));
        addAgent(ours, B_CF, A_CODE);
        addEmployeeCertification(ours, A_CF, B_CF, payee(1));
        addAgent(theirs, B_CF, branch);
        addEmployeeCertification(theirs, c.shared ? A_CF : otherCf, B_CF, payee(1));
        const QString thirdCf = fiscalKey(QStringLiteral("06665554443"));
        if (c.third) {
            addDeclaration(QStringLiteral("010"), thirdCf, QStringLiteral("GAMMA"));
            addAgent(QStringLiteral("205"), B_CF, QStringLiteral("010"));
            addEmployeeCertification(QStringLiteral("205"), thirdCf, B_CF, payee(1));
        }
        rowchoice::Choice choice = cover::codeChangeChoice(DATABASE, A_CODE, A_CF, NEW_CF, {});
        if (!c.shared) {
            EXPECT_TRUE(choice.isEmpty());
            trial.rollback();
            continue;
        }
        ASSERT_EQ(choice.groups.size(), 1);
        QStringList who;
        for (const rowchoice::Row &r : choice.groups[0].rows)
            who << r.who;
        // The existing rows are certified by the agents' code, not by the new one: the words say
        // so.
        const QString words = rowchoice::windowWords(choice).value(0);
        EXPECT_TRUE(words.contains(QStringLiteral("che il codice fiscale di un suo sostituto "
                                                  "certifica nella dichiarazione da cui il cambio "
                                                  "la separa")))
            << words.toStdString();
        EXPECT_FALSE(words.contains(QStringLiteral("nuovo certifica gia'"))) << words.toStdString();
        // A's agent's row names A's declaration, as the others name theirs.
        QStringList expected{QStringLiteral("ditta 203, dich. 009"),
                             QStringLiteral("ditta 201, dich. 001")};
        if (c.third)
            expected.insert(1, QStringLiteral("ditta 205, dich. 010"));
        EXPECT_EQ(who, expected);
        for (rowchoice::Group &g : choice.groups)
            for (rowchoice::Row &r : g.rows)
                if (r.codazi == QLatin1String(c.untick))
                    r.stays = false;
        cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF, {}, std::nullopt, &choice);
        EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), ours, NEW_CF, B_CF), c.ours);
        EXPECT_EQ(countRows(QStringLiteral("QUADROLDIP1"), theirs, A_CF, B_CF), c.theirs);
        trial.rollback();
    }
}

// Another program deletes A, moves it to another code, or changes the agents that would follow,
// while a box of the change waits (or before the confirmation): nothing changes but what it did,
// the list is rebuilt and the box says the change was not made.
TEST_F(ChangeFrameTest, ADeclarationChangedMeanwhileChangesNothing)
{
    addAgentsOfTheDeclarantsCode();
    const QString cancelled =
        QStringLiteral("Cambio codice fiscale annullato: nessun codice fiscale e' stato "
                       "cambiato\r\r");
    const QString gone = cancelled + cover::declarationGoneText(A_CODE, A_CF);
    const auto deleteA = [] { EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, A_CF)); };
    const auto moveA = [] {
        cover::CAMBIACF(DATABASE, A_CODE, A_CF, fiscalKey(QStringLiteral("99999999999")));
    };
    const auto anotherAgent = [] { addAgent(QStringLiteral("105"), A_CF, A_CODE); };
    struct Case
    {
        const char *what;
        QString at; // the box during which the other program works; empty: before confirming
        std::function<void()> meanwhile;
        QList<int> answers;
        QString box; // the start of the last box
    };
    const Case cases[] = {
        {"deleted before the confirmation", {}, deleteA, {vbOK}, gone},
        {"deleted while Proseguo waits",
         QStringLiteral("Proseguo ???"),
         deleteA,
         {vbYes, vbYes, vbYes, vbOK},
         gone},
        {"moved while an agent's box waits",
         QStringLiteral("Sostituto 2 di 2\rditta 104"),
         moveA,
         {vbYes, vbYes, vbNo, vbOK},
         gone},
        {"an agent more while Proseguo waits",
         QStringLiteral("Proseguo ???"),
         anotherAgent,
         {vbYes, vbYes, vbYes, vbOK},
         cancelled + QStringLiteral("I sostituti presentati con il codice fiscale della "
                                    "dichiarazione sono cambiati mentre la domanda era aperta")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        QSignalSpy changed(frame, &cover::FrameCambiaCf::declarationChanged);
        QSignalSpy closed(frame, &cover::FrameCambiaCf::closed);
        open();
        office.dialogs.clear();
        for (int a : c.answers)
            office.dialogs.answer(a);
        QStringList after;
        std::optional<Meanwhile> other;
        if (c.at.isEmpty()) {
            c.meanwhile();
            after = dump();
        } else {
            other.emplace(office.dialogs, c.at, [&] {
                c.meanwhile();
                after = dump();
            });
        }
        confirm(QStringLiteral("VRDLGU70C15F205J"));
        if (other) {
            EXPECT_TRUE(other->ran());
            other.reset();
        }
        EXPECT_EQ(office.dialogs.pending(), 0);
        ASSERT_FALSE(office.dialogs.shown().isEmpty());
        EXPECT_TRUE(office.dialogs.last().text.startsWith(c.box))
            << office.dialogs.last().text.toStdString();
        EXPECT_EQ(office.dialogs.last().icon, vbExclamation);
        EXPECT_EQ(changed.count(), 1) << "the list is rebuilt";
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(dump(), after);
    }
    txtest::boxScreenshot(host->windowTitle(), office.dialogs.last().text, vbExclamation,
                          QStringLiteral("cover_change_meanwhile"));
    txtest::boxScreenshot(host->windowTitle(), gone, vbExclamation,
                          QStringLiteral("cover_change_gone"));
}

// The same for the deletion: another program deletes A or moves it to another code while the
// second question waits; nothing is deleted, the list is rebuilt and the box says so.
TEST_F(CascadeTest, ADeclarationChangedWhileTheDeletionAsksIsNotDeleted)
{
    const QString line = listLine(A_CODE, A_CF, QStringLiteral("ALFA SPA"));
    const QString box = QStringLiteral("Cancellazione annullata: nessuna dichiarazione e' stata "
                                       "cancellata\r\r") +
                        cover::declarationGoneText(A_CODE, A_CF);
    struct Case
    {
        const char *what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"moved to another code", [] { cover::CAMBIACF(DATABASE, A_CODE, A_CF, NEW_CF); }},
        {"deleted", [] { EXPECT_TRUE(cover::deleteDeclaration(DATABASE, A_CODE, A_CF)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction trial(DATABASE);
        office.dialogs.clear();
        for (int a : {vbYes, vbYes, vbOK})
            office.dialogs.answer(a);
        QStringList after;
        bool listed = false;
        {
            Meanwhile other(office.dialogs, QStringLiteral("definitivamente"), [&] {
                c.meanwhile();
                after = dump();
            });
            EXPECT_FALSE(cover::confirmDeclarationDeletion(line, QStringLiteral("Titolo"),
                                                           [&] { listed = true; }));
            EXPECT_TRUE(other.ran());
        }
        EXPECT_EQ(office.dialogs.pending(), 0);
        ASSERT_EQ(office.dialogs.shown().size(), 3);
        EXPECT_EQ(office.dialogs.last().text, box);
        EXPECT_EQ(office.dialogs.last().icon, vbExclamation);
        EXPECT_TRUE(listed);
        EXPECT_EQ(dump(), after);
    }
    txtest::boxScreenshot(QStringLiteral("Titolo"), box, vbExclamation,
                          QStringLiteral("cover_deletion_gone"));
}

} // namespace
