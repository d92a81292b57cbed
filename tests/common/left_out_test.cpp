// What the telematic run, the declaration print and the reconciliation print tell about the rows
// they leave out: the headings over certifications and over section ST lines, and for each kind of
// row one paragraph in the words of its run that names a step of the suite.

#include "common/left_out.h"
#include "common/loaded_copies.h"
#include "common/shared_fiscal_codes.h"
#include "common/work_list_queries.h"
#include "platform/dialogs.h"
#include "shared_state.h"
#include "tests/support/copy_answer.h"
#include "tests/support/temp_archive.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using leftout::Kind;

const QString CFD = QStringLiteral("RSSMRA80A01H501U");
const QString PAYEE = QStringLiteral("BNCLGU75B02F205X");

QString line(const QString &kind, const QString &reason)
{
    return worklistsql::leftOutLine(QStringLiteral("001"), CFD, kind, PAYEE, reason,
                                    QStringLiteral("001"));
}

struct KindCase
{
    QString line;
    Kind kind;
    const char *label;
};

QList<KindCase> kindCases()
{
    const QString dip = worklistsql::EMPLOYEE, aut = worklistsql::SELF_EMPLOYED;
    return {
        {line(dip, QString::fromLatin1(leftout::NO_PAYEE)), Kind::NoPayee,
         "Percettore lav.dip. non in anagrafica:"},
        {line(aut, QString::fromLatin1(leftout::NO_PAYEE)), Kind::NoSelfEmployedPayee,
         "Percettore lav.aut. non in anagrafica:"},
        {line(dip, QString::fromLatin1(leftout::NO_TYPE)), Kind::NoType,
         "Tipo percettore mancante:"},
        {line(dip, leftout::orphanHeirReason(QStringLiteral("VRDGPP40C03L219Y"))), Kind::OrphanHeir,
         "Erede senza percettore deceduto:"},
        {line(dip, leftout::orphanHeirReason(QStringLiteral("  "))), Kind::HeirWithoutDeceased,
         "Erede senza codice fiscale del percettore deceduto:"},
        {line(dip, QString::fromLatin1(leftout::INCOMPLETE)), Kind::Incomplete,
         "Certificazione incompleta:"},
        {line(aut, QString::fromLatin1(leftout::MISSING)), Kind::Missing,
         "Certificazione non trovata:"},
        {line(dip, leftout::otherCfsReason(QStringLiteral("09876543210"), false)), Kind::OtherCfs,
         "Codice fiscale sostituto diverso:"},
        {line(worklistsql::SECTION_ST,
              leftout::otherCfsReason(QStringLiteral("09876543210"), true)),
         Kind::OtherCfs, "Codice fiscale sostituto diverso:"},
        {line(aut, leftout::presentedElsewhereReason(QStringLiteral("09876543210"),
                                                     QStringLiteral("002"))),
         Kind::PresentedElsewhere, "Sostituto presentato da altra dichiarazione:"},
        {line(worklistsql::SECTION_ST, leftout::unregisteredReason(QStringLiteral("09876543210"))),
         Kind::Unregistered, "Ditta senza anagrafica:"},
    };
}

// Each kind of row gets its own paragraph, and only that, whatever the run; the paragraph ends
// by doing the run again, and names no box of the agents' page, where the link of an agent to its
// declaration cannot be changed.
TEST(LeftOut, EachKindOfRowGetsItsOwnStepInTheWordsOfItsRun)
{
    const struct
    {
        leftout::Run run;
        const char *again;
    } runs[] = {{leftout::Run::Send, "ripetere la generazione"},
                {leftout::Run::Print, "ripetere la stampa"},
                {leftout::Run::Total, "ripetere la stampa"}};
    for (const auto &r : runs) {
        for (const KindCase &c : kindCases()) {
            SCOPED_TRACE(c.line.toStdString());
            EXPECT_EQ(leftout::kindOf(c.line), c.kind);
            const QStringList advice = leftout::advice(r.run, {c.line, c.line});
            ASSERT_EQ(advice.size(), 1);
            EXPECT_TRUE(advice[0].startsWith(QLatin1String(c.label))) << advice[0].toStdString();
            EXPECT_TRUE(advice[0].contains(QLatin1String(r.again))) << advice[0].toStdString();
            EXPECT_FALSE(advice[0].contains(QStringLiteral("collegat"), Qt::CaseInsensitive));
        }
    }
    const QStringList all = [] {
        QStringList lines;
        for (const KindCase &c : kindCases())
            lines << c.line;
        return lines;
    }();
    const QStringList steps = leftout::advice(leftout::Run::Send, all, true);
    QStringList labels;
    for (const QString &step : steps)
        labels << step.section(u':', 0, 0);
    EXPECT_EQ(labels,
              QStringList({"Codice fiscale sostituto diverso",
                           "Sostituto presentato da altra dichiarazione", "Ditta senza anagrafica",
                           "Erede senza codice fiscale del percettore deceduto",
                           "Importo troppo lungo", "Percettore lav.dip. non in anagrafica",
                           "Percettore lav.aut. non in anagrafica", "Tipo percettore mancante",
                           "Erede senza percettore deceduto", "Certificazione incompleta",
                           "Certificazione non trovata"}))
        << "the imports first, as they replace what the other steps type by hand";
}

// Every step that names the full import says that it replaces the whole declaration with the
// export's content, hand-made changes included, and is to be taken before the others.
TEST(LeftOut, TheFullImportIsToldAsReplacingWhatWasTypedByHand)
{
    for (const KindCase &c : kindCases())
        for (leftout::Run run : {leftout::Run::Send, leftout::Run::Print, leftout::Run::Total}) {
            const QString step = leftout::advice(run, {c.line}).value(0);
            if (!step.contains(QStringLiteral("'Importazione dati per mod.")))
                continue;
            SCOPED_TRACE(c.label);
            EXPECT_TRUE(step.contains(QStringLiteral(
                "sostituisce tutta la dichiarazione con il contenuto dell'esportazione dati, "
                "comprese le variazioni fatte a mano")))
                << step.toStdString();
            EXPECT_TRUE(step.contains(QStringLiteral("eseguirla prima degli altri passi")))
                << step.toStdString();
        }
}

// A row under an agent's company code names that company ahead of its reason, whatever the reason;
// a row of the declaration's own company code names none.
TEST(LeftOut, ARowOfAnotherCompanyNamesIt)
{
    for (const KindCase &c : kindCases()) {
        const qsizetype at = c.line.indexOf(PAYEE);
        const QString kind = c.line.mid(21, at - 22);
        const QString reason = c.line.mid(at + 17);
        SCOPED_TRACE(c.line.toStdString());
        const QString ofAgent = worklistsql::leftOutLine(QStringLiteral("001"), CFD, kind, PAYEE,
                                                         reason, QStringLiteral("003"));
        EXPECT_EQ(ofAgent, QStringLiteral("001 ") + CFD + u' ' + kind + u' ' + PAYEE +
                               QStringLiteral(" ditta 003: ") + reason);
        EXPECT_EQ(leftout::kindOf(ofAgent), c.kind);
        EXPECT_FALSE(c.line.contains(QStringLiteral("ditta 001:")));
    }
}

// An heir whose deceased payee is not in the registry is told to add it; one whose row names no
// deceased payee at all cannot be completed in any window, and is told to correct the payroll
// export and import the heir again.
TEST(LeftOut, AnHeirWithoutADeceasedCodeIsToldToCorrectTheExport)
{
    const QString named =
        line(worklistsql::EMPLOYEE, leftout::orphanHeirReason(QStringLiteral("VRDGPP40C03L219Y")));
    const QString none = line(worklistsql::EMPLOYEE, leftout::orphanHeirReason(QString()));
    EXPECT_TRUE(
        named.endsWith(QStringLiteral(" erede senza percettore deceduto VRDGPP40C03L219Y")));
    EXPECT_TRUE(
        none.endsWith(QStringLiteral(" erede senza codice fiscale del percettore deceduto")));
    const QString add = leftout::advice(leftout::Run::Send, {named}).value(0);
    EXPECT_TRUE(
        add.contains(QStringLiteral("inserire il percettore deceduto indicato, di tipo X")));
    EXPECT_FALSE(add.contains(QStringLiteral("esportazione")));
    const QString correct = leftout::advice(leftout::Run::Print, {none}).value(0);
    for (const char *words :
         {"Correggere l'erede nella procedura paghe", "ripetere l'esportazione dati",
          "'Importazione Selettiva dati per mod.770/2007 da Vendaro'", "ripetere la stampa"})
        EXPECT_TRUE(correct.contains(QLatin1String(words))) << words;
    EXPECT_FALSE(correct.contains(QStringLiteral("inserire il percettore deceduto")));
}

// A step names a program by the item of the main menu that starts it, as the menu shows it (the
// hub's tests see that each is there and enabled).
TEST(LeftOut, StepsNameProgramsByTheirMenuItems)
{
    QStringList lines;
    for (const KindCase &c : kindCases())
        lines << c.line;
    QSet<QString> named;
    for (leftout::Run run : {leftout::Run::Send, leftout::Run::Print, leftout::Run::Total}) {
        QStringList steps = leftout::advice(run, lines, true);
        // The telematic run's step for a second cover page of one fiscal code.
        steps << leftout::sameFiscalCodeAdvice({}, true)
              << leftout::sameFiscalCodeAdvice({}, false);
        // The reload's steps for a declaration loaded beside another of its fiscal code.
        steps << leftout::reloadedBesideNotice({{QStringLiteral("01234567890"),
                                                 {QStringLiteral("001 01234567890      ALFA SRL"),
                                                  QStringLiteral("009 01234567890      ALFA SRL")},
                                                 {}}},
                                               QStringLiteral("009"));
        // The lines of what a file carries more than once name the program that shows the rows.
        using Finding = leftout::FiledTwice::Finding;
        const QList<leftout::FiledTwice> twice{
            {Finding::Same, worklistsql::EMPLOYEE, PAYEE, {}, {}, false, {}},
            {Finding::TwoCodes, worklistsql::SELF_EMPLOYED, PAYEE, {}, {}, false, {}},
            {Finding::Differ,
             worklistsql::SECTION_ST,
             QStringLiteral("052006"),
             {},
             {},
             false,
             {}}};
        steps << leftout::filedTwiceLines(twice) << leftout::filedTwiceAdvice(twice);
        for (const QString &step : steps) {
            const QStringList parts = step.split(u'\'');
            // Apostrophes of the words ("e'", "l'anagrafica") stand beside letters; a quoted name
            // opens after a blank or a bracket.
            for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
                const QString before = parts[i - 1];
                if (before.endsWith(u' ') || before.endsWith(u'(')) {
                    named << parts[i];
                    ++i;
                }
            }
        }
    }
    const QStringList items = leftout::menuItems();
    EXPECT_EQ(named, QSet<QString>(items.cbegin(), items.cend()));
}

// The box of a run: certifications and section ST lines each under a heading that names them, in
// the run's words, then the steps.
TEST(LeftOut, CertificationsAndSectionStLinesHaveHeadingsOfTheirOwn)
{
    const QString certification =
        line(worklistsql::EMPLOYEE, QString::fromLatin1(leftout::NO_PAYEE));
    const QString stLine = line(worklistsql::SECTION_ST,
                                leftout::presentedElsewhereReason(PAYEE, QStringLiteral("005")));
    EXPECT_FALSE(leftout::sectionStLine(certification));
    EXPECT_TRUE(leftout::sectionStLine(stLine));
    const QString cr = platform::CR;
    const struct
    {
        leftout::Run run;
        const char *done;
    } runs[] = {{leftout::Run::Send, "inserite nel file telematico"},
                {leftout::Run::Print, "stampate"},
                {leftout::Run::Total, "totalizzate"}};
    for (const auto &r : runs) {
        SCOPED_TRACE(r.done);
        const QString box = leftout::boxText(r.run, {stLine, certification});
        const QStringList advice = leftout::advice(r.run, {stLine, certification});
        EXPECT_EQ(box, QStringLiteral("Attenzione !!!") + cr + cr +
                           QStringLiteral("Le seguenti certificazioni non sono state ") +
                           QLatin1String(r.done) + u':' + cr + cr + certification + cr + cr +
                           QStringLiteral("Le seguenti righe del quadro ST non sono state ") +
                           QLatin1String(r.done) + u':' + cr + cr + stLine + cr + cr +
                           advice.join(cr + cr));
    }
    EXPECT_EQ(leftout::boxText(leftout::Run::Print, {}), QString());
}

// The telematic run's box shows the first twenty lines of a block, as its summary prints them
// all; the prints' boxes, which nothing else backs, show every line.
TEST(LeftOut, LongBlocksOfTheTelematicRunShowTheirFirstTwentyLines)
{
    QStringList lines;
    for (int i = 0; i < 23; ++i)
        lines << line(worklistsql::EMPLOYEE, QString::fromLatin1(leftout::NO_PAYEE));
    const QString sent = leftout::boxText(leftout::Run::Send, lines);
    EXPECT_TRUE(
        sent.contains(QStringLiteral("\r... e altre 3 (vedere la stampa riepilogativa)\r")));
    EXPECT_EQ(sent.count(lines[0]), 20);
    for (leftout::Run run : {leftout::Run::Print, leftout::Run::Total}) {
        const QString printed = leftout::boxText(run, lines);
        EXPECT_EQ(printed.count(lines[0]), 23);
        EXPECT_FALSE(printed.contains(QStringLiteral("e altre")));
    }
}

// A step of the telematic run's box follows rows the box shows: a kind whose rows all lie past
// the first twenty of their block, which only the printed summary names, says so.
TEST(LeftOut, AStepWhoseRowsTheBoxDoesNotShowSaysTheSummaryListsThem)
{
    const QString noPayee = line(worklistsql::EMPLOYEE, QString::fromLatin1(leftout::NO_PAYEE));
    const QString incomplete =
        line(worklistsql::EMPLOYEE, QString::fromLatin1(leftout::INCOMPLETE));
    const QString stLine = line(worklistsql::SECTION_ST, QString::fromLatin1(leftout::NO_PAYEE));
    const QString pointer =
        QStringLiteral(" Le righe di questo tipo sono elencate nella stampa riepilogativa.");
    const struct
    {
        const char *what;
        QStringList lines;
        bool incompleteInSight;
    } cases[] = {
        {"the twenty-first certification", QStringList(20, noPayee) << incomplete, false},
        {"the twentieth certification", QStringList(19, noPayee) << incomplete << noPayee, true},
        // Section ST lines are a block of their own: the first of theirs is in sight.
        {"the first section ST line after twenty certifications",
         QStringList(20, noPayee) << QStringList(2, stLine), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString box = leftout::boxText(leftout::Run::Send, c.lines);
        const QStringList steps = box.split(platform::CR + platform::CR);
        for (const QString &step : steps) {
            if (step.startsWith(QStringLiteral("Percettore lav.dip. non in anagrafica:"))) {
                EXPECT_FALSE(step.endsWith(pointer)) << step.toStdString();
            }
            if (step.startsWith(QStringLiteral("Certificazione incompleta:"))) {
                EXPECT_EQ(step.endsWith(pointer), !c.incompleteInSight) << step.toStdString();
            }
        }
        EXPECT_EQ(box.count(pointer), c.incompleteInSight ? 0 : 1);
        // The prints' boxes show every row, and no step points anywhere else.
        EXPECT_FALSE(leftout::boxText(leftout::Run::Print, c.lines).contains(pointer));
    }
}

// Without a summary to follow (no file was written), the telematic run's box names every row of
// every block itself and points to nothing.
TEST(LeftOut, WithoutASummaryTheTelematicBoxNamesEveryRow)
{
    QStringList lines;
    for (int i = 0; i < 25; ++i)
        lines << worklistsql::leftOutLine(QStringLiteral("001"), CFD, worklistsql::EMPLOYEE,
                                          QStringLiteral("PAYEE%1").arg(i, 11, 10, QChar(u'0')),
                                          QString::fromLatin1(leftout::NO_PAYEE),
                                          QStringLiteral("001"));
    QStringList tooWide, sameCode;
    for (int i = 0; i < 22; ++i) {
        tooWide << QStringLiteral("001 %1 campo DB0010%2 troppo lungo").arg(CFD).arg(i + 10);
        sameCode << QStringLiteral("%1 %2 ").arg(i + 100).arg(CFD) +
                        leftout::sameFiscalCodeReason(QStringLiteral("001"));
    }
    const QString box = leftout::sendBoxText(lines, {tooWide, sameCode, false, {}, {}, {}});
    for (const QString &row : lines + tooWide + sameCode)
        EXPECT_EQ(box.count(row + platform::CR), 1) << row.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("stampa riepilogativa"))) << box.toStdString();
    EXPECT_TRUE(box.contains(leftout::sameFiscalCodeBoxHeading()));
    EXPECT_TRUE(box.endsWith(leftout::sameFiscalCodeAdvice({}).join(platform::CR + platform::CR) +
                             platform::CR + platform::CR +
                             QStringLiteral("Importo troppo lungo: correggere gli importi "
                                            "indicati e ripetere la generazione.") +
                             platform::CR + platform::CR +
                             leftout::advice(leftout::Run::Send, {lines.first()}).first()));

    // With one to follow, the first twenty of each block and the rest in the summary.
    const QString beside = leftout::sendBoxText(lines, {tooWide, sameCode, true, {}, {}, {}});
    EXPECT_EQ(beside.count(QStringLiteral(" (vedere la stampa riepilogativa)")), 3);
    EXPECT_FALSE(beside.contains(lines.last()));
    EXPECT_FALSE(beside.contains(sameCode.last()));
}

// The declarant's own cover page among those of one fiscal code is the one whose name, as a
// whole, every other begins with and goes on from; where no name is so, the names do not tell.
TEST(LeftOut, TheDeclarantsOwnCoverPageIsTheOneTheOtherNamesBeginWith)
{
    const auto line = [](const char *codazi, const char *name) {
        return QLatin1String(codazi) + u' ' + QString(CFD).leftJustified(16) + u' ' +
               QLatin1String(name);
    };
    const struct
    {
        const char *what;
        QStringList lines;
        const char *own;
    } cases[] = {
        {"the head office first",
         {line("001", "ALFA SRL"), line("002", "ALFA SRL FILIALE BARI")},
         "001"},
        {"the branch first",
         {line("001", "ALFA SRL FILIALE BARI"), line("002", "ALFA SRL")},
         "002"},
        {"two branches",
         {line("003", "ALFA SRL FILIALE ROMA"), line("004", "Alfa  Srl "),
          line("009", "ALFA SRL FILIALE BARI")},
         "004"},
        {"the same name", {line("001", "ROSSI MARIO"), line("005", "ROSSI MARIO")}, ""},
        {"names apart", {line("001", "ALFA SRL"), line("002", "BETA SRL")}, ""},
        {"a name inside a word", {line("001", "ALFA"), line("002", "ALFABETO SRL")}, ""},
        {"one name the start of only one other",
         {line("001", "ALFA SRL"), line("002", "ALFA SRL BARI"), line("003", "BETA SRL")},
         ""},
        {"an empty name", {line("001", ""), line("002", "ALFA SRL")}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ownCoverPage(c.lines), QLatin1String(c.own)) << c.what;
}

// The merge step names, for each fiscal code, the absorbing company and the others where the
// names tell the declarant's own cover page, and asks the clerk to choose the head office's where
// they do not; the run's step ends by running it again, an import's by running it.
TEST(LeftOut, TheMergeStepNamesTheAbsorbingCompanyWhereTheNamesTellIt)
{
    const QString company = QStringLiteral("01234567890");
    const QString cf = company.leftJustified(16);
    const SharedFiscalCode told{company,
                                {QStringLiteral("001 ") + cf + QStringLiteral(" ALFA SRL FILIALE"),
                                 QStringLiteral("002 ") + cf + QStringLiteral(" ALFA SRL"),
                                 QStringLiteral("003 ") + cf + QStringLiteral(" ALFA SRL SEDE 2")},
                                QStringLiteral("002")};
    const SharedFiscalCode untold{QStringLiteral("RSSMRA80A01H501U"),
                                  {QStringLiteral("001 RSSMRA80A01H501U ROSSI MARIO"),
                                   QStringLiteral("005 RSSMRA80A01H501U ROSSI MARIO")},
                                  {}};
    const QStringList run = leftout::sameFiscalCodeAdvice({told, untold});
    ASSERT_EQ(run.size(), 3);
    EXPECT_TRUE(run[0].contains(QStringLiteral("'Accorpamento filiali'")));
    EXPECT_TRUE(run[0].contains(QStringLiteral("il codice ditta piu' basso")));
    EXPECT_TRUE(run[0].endsWith(QStringLiteral("poi ripetere la generazione.")));
    EXPECT_EQ(run[1], QStringLiteral("Codice fiscale ") + company +
                          QStringLiteral(": azienda accorpatrice la ditta 002 ALFA SRL, il cui "
                                         "frontespizio e' quello del dichiarante (le "
                                         "denominazioni delle altre cominciano con la sua); ditte "
                                         "da accorpare: 001 ALFA SRL FILIALE, 003 ALFA SRL SEDE "
                                         "2."));
    EXPECT_EQ(run[2], QStringLiteral("Codice fiscale RSSMRA80A01H501U: ditte 001 ROSSI MARIO, 005 "
                                     "ROSSI MARIO. Le denominazioni non dicono quale frontespizio "
                                     "e' quello del dichiarante: scegliere come azienda "
                                     "accorpatrice la ditta della sede e accorpare in essa le "
                                     "altre."));
    const QStringList import = leftout::sameFiscalCodeAdvice({told}, false);
    EXPECT_TRUE(import[0].endsWith(QStringLiteral("poi generare il file telematico.")));
    EXPECT_EQ(import[1], run[1]);

    // An import's notice: each fiscal code's cover pages, then the same step; nothing without any.
    EXPECT_TRUE(leftout::sharedFiscalCodeNotice({}).isEmpty());
    const QString notice = leftout::sharedFiscalCodeNotice({told, untold});
    const QString CR = platform::CR;
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Attenzione !!!") + CR + CR +
                                  QStringLiteral("Le seguenti dichiarazioni hanno lo stesso "
                                                 "codice fiscale del dichiarante, e un file porta "
                                                 "una sola dichiarazione per codice fiscale del "
                                                 "dichiarante:") +
                                  CR + CR + told.lines.join(CR) + CR + CR + untold.lines.join(CR) +
                                  CR + CR))
        << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(import[0] + CR + CR + import[1] + CR + CR +
                                leftout::sameFiscalCodeAdvice({untold}, false)[1]));
}

// The reload's copy is named as it is recorded, whatever the names say: beside it, the cover page
// not loaded from the file is the declarant's own (among several, the one the names tell), and
// the copy is marked among the companies to merge into it. The advice for a copy alone among
// cover pages alike is the clerk's, as before.
TEST(LeftOut, TheMergeStepNamesTheCoverPageNotLoadedFromTheFileAsTheAbsorbingCompany)
{
    txtest::TempArchive office;
    office.openYearDatabase();
    const auto cover = [](const char *codazi, const char *cfd, const char *name) {
        DATABASE.execute(
            QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, ?)"),
            {QString::fromLatin1(codazi), QString::fromLatin1(cfd), QString::fromLatin1(name)});
    };
    const QString alfa = QStringLiteral("01234567890");
    const QString rossi = QStringLiteral("RSSMRA80A01H501U");
    cover("001", "01234567890     ", "ALFA SRL");
    cover("009", "01234567890     ", "ALFA SRL");
    cover("002", "RSSMRA80A01H501U", "ROSSI MARIO");
    cover("003", "RSSMRA80A01H501U", "ROSSI MARIO FILIALE");
    cover("008", "RSSMRA80A01H501U", "ROSSI MARIO");
    cover("004", "BNCLGU75B02F205X", "BIANCHI LUCA");
    cover("005", "BNCLGU75B02F205X", "BIANCHI LUCA");
    txtest::markCopy(DATABASE, QStringLiteral("009"), QStringLiteral("01234567890     "));
    loadedcopy::mark(DATABASE, QStringLiteral("008"), rossi, QStringLiteral("002"));

    const QList<SharedFiscalCode> codes = sharedFiscalCodes(DATABASE);
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes[0].own, QStringLiteral("001"));
    EXPECT_EQ(codes[0].copies, QStringList{QStringLiteral("009")});
    EXPECT_EQ(codes[2].own, QStringLiteral("002"));
    const QStringList advice = leftout::sameFiscalCodeAdvice(codes);
    ASSERT_EQ(advice.size(), 4);
    EXPECT_EQ(advice[1], QStringLiteral("Codice fiscale ") + alfa +
                             QStringLiteral(": azienda accorpatrice la ditta 001 ALFA SRL, il cui "
                                            "frontespizio e' quello del dichiarante (l'altro e' "
                                            "stato caricato dal file); ditta da accorpare: 009 "
                                            "ALFA SRL (caricata dal file)."));
    EXPECT_EQ(advice[2], QStringLiteral("Codice fiscale BNCLGU75B02F205X: ditte 004 BIANCHI LUCA, "
                                        "005 BIANCHI LUCA. Le denominazioni non dicono quale "
                                        "frontespizio e' quello del dichiarante: scegliere come "
                                        "azienda accorpatrice la ditta della sede e accorpare in "
                                        "essa le altre."));
    EXPECT_EQ(advice[3], QStringLiteral("Codice fiscale ") + rossi +
                             QStringLiteral(": azienda accorpatrice la ditta 002 ROSSI MARIO, il "
                                            "cui frontespizio e' quello del dichiarante (le "
                                            "denominazioni delle altre non caricate dal file "
                                            "cominciano con la sua); ditte da accorpare: 003 "
                                            "ROSSI MARIO FILIALE, 008 ROSSI MARIO (caricata dal "
                                            "file)."));
    // The record goes with the cover page: the two alike again, the clerk's to tell.
    loadedcopy::forget(DATABASE, QStringLiteral("009"), QStringLiteral("01234567890     "));
    EXPECT_TRUE(sharedFiscalCodes(DATABASE, {alfa}).at(0).own.isEmpty());
}

TEST(LeftOut, TextIsWrappedBetweenWordsWithinTheWidth)
{
    const struct
    {
        const char *text;
        int width, indent;
        QStringList lines;
    } cases[] = {
        {"uno due tre", 80, 0, {"uno due tre"}},
        {"uno due tre quattro", 8, 0, {"uno due", "tre", "quattro"}},
        {"uno due tre quattro", 10, 2, {"uno due", "  tre", "  quattro"}},
        {"abcdefghijkl mn", 5, 0, {"abcde", "fghij", "kl mn"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leftout::wrapped(QLatin1String(c.text), c.width, c.indent), c.lines);
    }
}

} // namespace
