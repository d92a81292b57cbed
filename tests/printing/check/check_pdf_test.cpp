// A whole print on the PDF printer, as a new user would make it: one file per form, each with the
// form's pages and its totals in place.

#include "check_fixture.h"
#include "tests/printing/pdf_words.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace checktest;
using namespace platform;

namespace {

const QString A = QStringLiteral("AAAAAA00A00A000A");
// The sheets of the employee form.
constexpr int EMPLOYEE_SHEETS = 4;

class CheckPdfTest : public CheckWindowTest
{
public:
    void prepare() override
    {
        // CFD and CFS get the same code, so both certifications are the company's own and no
        // agents' form comes out, which keeps the print at one file per company. They share payee
        // A, so the head shows one module, and LDIP1_1 adds up to 1000.50 - 200.25 = 800.25.
        for (const QString &codazi : {QStringLiteral("001"), QStringLiteral("002")}) {
            const QString cfd = codazi == u"001" ? CF_PERSON : CF_COMPANY;
            addPayee(codazi, A, QStringLiteral("C"));
            addEmployee(codazi, cfd, cfd, A, {{"LDIP1_1", 1000.50}, {"LDIP2_1", 12.34}});
            addEmployee(codazi, cfd, cfd, A, {{"LDIP1_1", -200.25}});
        }
    }
};

TEST_F(CheckPdfTest, TwoCompaniesGiveOneEmployeeFormEachWithItsDecimals)
{
    // Reading the PDF back needs an outside program; without it the test is skipped before a
    // folder or a window is made.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is installed by scripts/setup";
    QTemporaryDir folder;
    office.setSetting(QStringLiteral("CARTELLASTAMPE"), folder.path());
    const printtest::PdfScope pdf;
    load();
    click(QStringLiteral("cmdseltutti"));
    click(QStringLiteral("Option5_1"));
    click(QStringLiteral("Option2_1"));
    office.dialogs.answer(vbOK);
    click(QStringLiteral("cmdstampa_0"));
    EXPECT_EQ(office.dialogs.last().text, QStringLiteral("Stampa terminata"));

    const QStringList pdfs =
        QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pdfs.size(), 2);
    QStringList declarants;
    for (const QString &name : pdfs) {
        int pages = 0;
        const QList<printtest::Word> words =
            printtest::words(QDir(folder.path()).filePath(name), &pages);
        EXPECT_EQ(pages, EMPLOYEE_SHEETS) << name.toStdString();
        struct Expected
        {
            int page;
            QString text;
            double row, col;
        };
        // Pages count from 0, so 12,34 is looked for on the second sheet. An amount's column is 4
        // plus steps of 0.19: 16 steps put 800,25 at 7.04 and 9 steps put 12,34 at 5.71.
        const Expected expected[] = {
            {0, QStringLiteral("0000000000000001"), 3.75, 6.1},
            {0, QStringLiteral("RIEPILOGO"), 5.75, 8.2},
            {0, QStringLiteral("800,25"), 10.55, 4 + 16 * 0.19},
            {1, QStringLiteral("12,34"), 2.95, 4 + 9 * 0.19},
        };
        for (const Expected &e : expected) {
            bool found = false;
            for (const printtest::Word &w : words) {
                if (w.page == e.page && w.text == e.text && std::abs(w.yMin - e.row) <= 0.1 &&
                    std::abs(w.xMin - e.col) <= 0.15)
                    found = true;
            }
            EXPECT_TRUE(found) << name.toStdString() << ": " << e.text.toStdString();
        }
        // The declarant's code shares row 3.75 with the module count at column 6.1, so the column
        // tells them apart. Collecting it from both files shows that they are not two forms of one
        // company.
        for (const printtest::Word &w : words) {
            if (w.page == 0 && std::abs(w.yMin - 3.75) <= 0.1 && std::abs(w.xMin - 11.8) <= 0.15)
                declarants << w.text;
        }
    }
    // Sorting frees the comparison from the order of the file names; digits sort before letters,
    // so the numeric code comes first.
    declarants.sort();
    EXPECT_EQ(declarants, (QStringList{QStringLiteral("01234567890"), CF_PERSON}));
}

} // namespace
