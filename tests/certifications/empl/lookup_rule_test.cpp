// Every look-up of the fourteen pages takes only a line the user chose.

#include "empl_fixture.h"
#include "tests/support/lookup_rule.h"

using namespace empltest;

namespace {

using txtest::LookUpCase;

// Runs the shared look-up checks over the buttons of the pages, all in one window on a new
// certification, with each list filled so that its first two lines have known codes.
TEST_F(EmplTest, EveryLookUpTakesOnlyTheLineChosen)
{
    seedOffice();
    txtest::twoRowsPerReferenceTable();
    // Rows already in the table would come between the two added below and shift the lines the
    // checks choose by position.
    DATABASE.execute("DELETE FROM TABhelpDIP");
    // One statement adds both rows, hence the key bound twice. There are fewer keys than Help
    // buttons because some buttons share a key's lines.
    for (const char *key :
         {"DIP1T39",  "DIP2T19",  "DIP2T26",  "DIP2T79", "DIP2T123", "DIP2T31", "DIP2T36",
          "DIP2T110", "DIP2T113", "DIP2T114", "DIP3T18", "DIP3T93",  "DIP3T98", "DIP3T99",
          "DIP3T100", "DIP3T102", "DIP3T118", "DIP4T27", "DIP4T28",  "DIP4T35", "DIP4T46"})
        DATABASE.execute("INSERT INTO TABhelpDIP (CAMPO, sequenza, CODICE, DESCRIZIONE) VALUES "
                         "(?, 1, '7', 'Settima voce'), (?, 2, '8', 'Ottava voce')",
                         {key, key});
    // The descriptions are kept short on purpose: a long one wraps onto a second line, and row 1
    // would then no longer be code 2.
    DATABASE.execute("DELETE FROM TABMIN_SE");
    DATABASE.execute("INSERT INTO TABMIN_SE (cod_tmse, descr_tmse) VALUES ('1', 'Fusione'), "
                     "('2', 'Scissione')");
    open();
    chooseCompany("001 ");
    choosePayee("001 " + NERI);
    openCertification(0);

    // The order matters: the value is the index into the codes table in the loop below, so a kind
    // added or moved here needs the same change there.
    enum Kind { Help, Se, Fund, Region, Municipality };
    struct Row
    {
        // The button number is separate from the box number because the buttons share one
        // numbering across the tables: 19 serves box 19 of table 2, 219 that of table 3 and 119
        // that of table 4.
        int button, table, box;
        Kind kind;
    };
    const Row rows[] = {
        {38, 1, 38, Se},           {39, 1, 39, Help},   {19, 2, 19, Help},
        {26, 2, 26, Help},         {79, 2, 79, Help},   {0, 2, 122, Help},
        {31, 2, 31, Help},         {36, 2, 36, Help},   {123, 2, 123, Help},
        {110, 2, 110, Help},       {113, 2, 113, Help}, {114, 2, 114, Help},
        {18, 3, 18, Help},         {219, 3, 19, Help},  {211, 3, 11, Fund},
        {20, 3, 20, Help},         {21, 3, 21, Help},   {93, 3, 93, Help},
        {98, 3, 98, Help},         {99, 3, 99, Help},   {100, 3, 100, Help},
        {102, 3, 102, Help},       {103, 3, 103, Help}, {104, 3, 104, Help},
        {105, 3, 105, Help},       {118, 3, 118, Help}, {122, 3, 122, Municipality},
        {11, 4, 11, Region},       {15, 4, 15, Region}, {119, 4, 19, Municipality},
        {23, 4, 23, Municipality}, {27, 4, 27, Help},   {28, 4, 28, Help},
        {35, 4, 35, Help},         {46, 4, 46, Help},
    };
    // Pages forward until the button can be seen, then clicks it, as a click needs a visible
    // target. The limit of 14, one step for each page, ends the search if the button never
    // appears.
    const auto onItsPage = [this](QAbstractButton *button) {
        for (int i = 0; i < 14 && !button->isVisible(); ++i)
            click("cmdavanti");
        QTest::mouseClick(button, Qt::LeftButton);
    };
    for (const Row &r : rows) {
        // The codes of the first two lines of each kind of list.
        const std::pair<const char *, const char *> codes[] = {
            {"7", "8"}, {"1", "2"}, {"1", "2"}, {"01", "02"}, {"A001", "A004"}};
        // Region, for example, has the value 3 and so picks "01" and "02".
        const auto [first, second] = codes[r.kind];
        // Boxes start empty, so that leaving one after a choice has nothing to find fault with.
        const LookUpCase c{QString("CMDAPRILIST_%1").arg(r.button),
                           QString("Text%1_%2").arg(r.table).arg(r.box),
                           "",
                           first,
                           1,
                           second};
        txtest::expectLookUpRule(window.get(), c, onItsPage);
        // Put away without a choice, the list leaves the focus in its box.
        txtest::expectPutAwayQuietly(window.get(), c, c.box, onItsPage);
    }
}

} // namespace
