/*
 * Adds up the amounts of certifications, lists which certifications belong to a declaration, and
 * prints the totals as summary pages. The list functions walk the declarant's own payees and those
 * of its agents, numbering the modules as they go. A Totals is cleared with zero(), receives one
 * certification at a time through addEmployee or addSelfEmployment, and is then read by field name
 * while a page prints. TABLES ties the field prefixes to the arrays of Totals, so its order is
 * shared by the adding and the reading side.
 */
#include "reconciliation.h"

#include "db/database.h"
#include "placement.h"
#include "platform/printer.h"
#include "shared_state.h"
#include "vb.h"
#include "work_list_queries.h"

namespace reconciliation {

namespace {

using layout::Item;
using layout::Render;
using layout::Skip;

// The fields each certification table sums: the amounts its entry window edits, and LDIP2_14
// and LDIP3_33, which are summed though no page prints them. Every other field's total is 0.
constexpr Range DIP1_SUMMED[] = {{1, 2},   {5, 5},   {7, 17},  {20, 21}, {23, 27},
                                 {29, 29}, {32, 36}, {40, 55}, {58, 58}, {60, 62},
                                 {66, 68}, {70, 71}, {74, 75}};
// A field may be summed and still have no box on page 2, as LDIP2_54 has none in DIP2_BOXES.
constexpr Range DIP2_SUMMED[] = {{1, 4},   {14, 15}, {18, 18},   {20, 20},   {22, 23},
                                 {27, 27}, {29, 30}, {32, 32},   {35, 35},   {37, 37},
                                 {40, 41}, {46, 49}, {52, 52},   {54, 59},   {62, 70},
                                 {77, 78}, {80, 81}, {115, 115}, {117, 119}, {121, 121}};
// Ranges include both ends: {23, 34} covers twelve fields, among them LDIP3_34, which the last
// line of page 3 prints.
constexpr Range DIP3_SUMMED[] = {{9, 9},     {23, 34},   {78, 78},   {84, 87},  {106, 116},
                                 {128, 128}, {136, 137}, {139, 142}, {144, 144}};
constexpr Range DIP4_SUMMED[] = {{2, 10},  {12, 14}, {16, 18}, {20, 22}, {24, 26},
                                 {32, 34}, {37, 43}, {45, 45}, {47, 62}};
// Field 14 is left out because it holds the printed flag that selfEmployed() reads, not an amount;
// LDIP1_57 is absent from DIP1_SUMMED for the same reason.
constexpr Range AUT_SUMMED[] = {{4, 13}, {15, 22}};

// The places are fixed: array() maps 0 to 4 onto the arrays, addEmployee takes 0 to 3 and
// addSelfEmployment takes 4. The prefix keeps its underscore because Totals::of compares up to and
// including it. The number is the highest field add() visits, so the matching array needs one
// element more.
constexpr Table TABLES[] = {
    {"LDIP1_", 76, DIP1_SUMMED}, {"LDIP2_", 129, DIP2_SUMMED}, {"LDIP3_", 144, DIP3_SUMMED},
    {"LDIP4_", 73, DIP4_SUMMED}, {"LAUT_", 22, AUT_SUMMED},
};

// A table's totals by its place in TABLES.
template <class T>
auto array(T &t, int table) -> std::span<std::remove_reference_t<decltype(t.aut[0])>>
{
    // As a template it serves both uses: a const Totals gives a span of const double for reading,
    // a mutable one a span that add() can write. An index outside 0 to 3 falls to the
    // self-employment array.
    switch (table) {
    case 0:
        return t.dip1;
    case 1:
        return t.dip2;
    case 2:
        return t.dip3;
    case 3:
        return t.dip4;
    default:
        return t.aut;
    }
}

void add(std::span<double> totals, const Table &table, const layout::FieldReader &row)
{
    // Fields count from 1 and are their own index, so element 0 is not touched.
    for (int i = 1; i <= table.last; ++i) {
        if (summed(table, i)) {
            // Prefix and number make the column name: "LDIP1_" and 17 give LDIP1_17.
            const QByteArray name = QByteArray(table.prefix) + QByteArray::number(i);
            totals[std::size_t(i)] += layout::fieldAmount(row, name.constData());
        } else {
            totals[std::size_t(i)] = 0;
        }
    }
}

// ---- the lists ---------------------------------------------------------------------------------

using namespace worklistsql;

QString printedFlag(const db::Recordset &rs, const char *field)
{
    // A blank or missing flag reads as not printed; other values are kept untrimmed, as stored.
    const QString flag = rs.text(QString::fromLatin1(field));
    return vb::Trim(flag).isEmpty() ? QStringLiteral("N") : flag;
}

void append(worklist::Result &list, const db::Recordset &rs, const char *printed)
{
    worklist::Entry e;
    // The entry takes the counter as it stands, so the caller must raise list.modules before
    // appending.
    e.module = list.modules;
    e.codazi = rs.text(QStringLiteral("CODAZI"));
    e.cfd = rs.text(QStringLiteral("CFD"));
    e.cfs = rs.text(QStringLiteral("CFS"));
    e.cfp = rs.text(QStringLiteral("CFP"));
    e.seq = rs.value(QStringLiteral("SEQ"));
    e.printed = printedFlag(rs, printed);
    list.entries.append(e);
}

// One payee's employee certifications: the payee counts once when perPayee, each certification
// counts otherwise.
void certifications(worklist::Result &list, const QString &codazi, const QString &cfd,
                    const QString &cfs, const QString &cfp, bool perPayee)
{
    db::Recordset rs = DATABASE.openQuery(EMPLOYEE_CERTIFICATIONS, {codazi, cfd, cfs, cfp});
    for (bool first = true; !rs.eof(); rs.moveNext(), first = false) {
        // For a payee with three certifications and the counter at 4, perPayee gives all three
        // entries module 5; without it they get 5, 6 and 7.
        if (first || !perPayee)
            ++list.modules;
        append(list, rs, "LDIP1_57");
    }
    rs.close();
}

// The payees of one company code, each followed by its heirs; the certifications of the owner
// (company code and agent) that the walk does not reach are named in leftOut, under the
// declaration `declaration`.
void employees(worklist::Result &list, const QString &declaration, const QString &codazi,
               const QString &cfd, const QString &cfs, bool perPayee)
{
    db::Recordset payees = DATABASE.openQuery(PAYEES, {codazi});
    for (; !payees.eof(); payees.moveNext()) {
        const QString cfp = payees.text(QStringLiteral("CFP"));
        certifications(list, codazi, cfd, cfs, cfp, perPayee);
        // Heirs are looked up under the payee's own row and count one module per certification
        // even when the payee counts once.
        db::Recordset heirs =
            DATABASE.openQuery(HEIRS, {payees.text(QStringLiteral("CODAZI")), cfp});
        for (; !heirs.eof(); heirs.moveNext())
            certifications(list, codazi, cfd, cfs, heirs.text(QStringLiteral("CFP")), false);
        heirs.close();
    }
    payees.close();
    // This must follow the walk, since it is given the entries gathered so far. In the agents'
    // pass these include the entries of the agents already walked.
    list.leftOut << worklist::unlistedEmployees(declaration, cfd, codazi, cfs, list.entries);
}

void selfEmployed(worklist::Result &list, const QString &codazi, const QString &cfd,
                  const QString &cfs)
{
    // There is no payee walk here: one query gives all the rows of the owner, and each is a module
    // of its own.
    db::Recordset rs = DATABASE.openQuery(SELF_EMPLOYMENT_CERTIFICATIONS, {codazi, cfd, cfs});
    for (; !rs.eof(); rs.moveNext()) {
        ++list.modules;
        append(list, rs, "LAUT_14");
    }
    rs.close();
}

// Each agent the company presents, in the order of their codes, with its own company code.
template <class Walk> void forEachAgent(const QString &codazi, Walk walk)
{
    // The agents are read into a list and the recordset is closed before the first walk, so it
    // does not stay open while each walk runs its own queries.
    db::Recordset agents = DATABASE.openQuery(AGENTS, {codazi});
    QList<QPair<QString, QString>> found;
    for (; !agents.eof(); agents.moveNext())
        found.append({agents.text(QStringLiteral("CODAZI")), agents.text(QStringLiteral("CFS"))});
    agents.close();
    for (const auto &[agentCodazi, cfs] : found)
        walk(agentCodazi, cfs);
}

// ---- the pages ---------------------------------------------------------------------------------

constexpr Item amount9(double row, double col, const char *field, int width)
{
    return Item{row, col, field, Render::Amount, width, Skip::Never, 9};
}

constexpr Item amount10(double row, double col, const char *field)
{
    // The width is fixed at 18 because all the self-employment boxes share it, while amount9 takes
    // the width of each box.
    return Item{row, col, field, Render::Amount, 18, Skip::Never, 10};
}

constexpr Item head(double row, double col, const char *field, double size)
{
    // 16 characters fit both a fiscal code and the module count, which reader() pads to 16 digits.
    return Item{row, col, field, Render::AsStored, 16, Skip::Never, size};
}

constexpr Item title(double row, double col, const char *text, double size)
{
    // For a literal the field slot carries the text itself, so no total is looked up.
    return Item{row, col, text, Render::Literal, 0, Skip::Never, size};
}

// The head names the modules totalled and the codes of the last certification read; the agent's
// only when it differs from the declarant's.
constexpr Item DIP1_HEAD[] = {
    head(3.75, 6.1, "NPROGRMODULO", 9),
    head(3.75, 11.8, "CFDINSTAMPA", 9),
    head(4.9, 15.2, "CFSAGENTE", 9),
    title(5.75, 8.2, "RIEPILOGO LAVORO DIPENDENTE", 9),
};

// Each field here must also lie in DIP1_SUMMED. A box added for a field outside those ranges would
// print 0, because add() clears such fields.
constexpr Item DIP1_BOXES[] = {
    amount9(10.55, 4, "LDIP1_1", 22),     amount9(10.55, 9.3, "LDIP1_2", 22),
    amount9(11.35, 4, "LDIP1_5", 22),     amount9(11.35, 9.3, "LDIP1_7", 22),
    amount9(11.35, 14.6, "LDIP1_8", 10),  amount9(11.35, 17.2, "LDIP1_74", 10),
    amount9(12.15, 4, "LDIP1_9", 22),     amount9(12.15, 9.3, "LDIP1_10", 22),
    amount9(12.15, 14.6, "LDIP1_11", 10), amount9(12.15, 17.2, "LDIP1_75", 10),
    amount9(12.95, 4, "LDIP1_12", 22),    amount9(12.95, 9.3, "LDIP1_13", 22),
    amount9(12.95, 14.8, "LDIP1_14", 22), amount9(13.75, 4, "LDIP1_15", 22),
    amount9(13.75, 9.3, "LDIP1_16", 22),  amount9(13.75, 14.8, "LDIP1_17", 22),
    amount9(14.95, 4, "LDIP1_66", 22),    amount9(14.95, 9.3, "LDIP1_27", 22),
    amount9(14.95, 14.8, "LDIP1_67", 22), amount9(15.75, 4, "LDIP1_68", 22),
    amount9(15.75, 9.3, "LDIP1_20", 22),  amount9(15.75, 14.8, "LDIP1_58", 22),
    amount9(16.55, 9.3, "LDIP1_60", 22),  amount9(16.55, 14.8, "LDIP1_61", 22),
    amount9(17.75, 3.9, "LDIP1_23", 13),  amount9(17.75, 8, "LDIP1_21", 13),
    amount9(17.75, 12.1, "LDIP1_24", 13), amount9(17.75, 16.4, "LDIP1_25", 13),
    amount9(18.95, 3.9, "LDIP1_26", 13),  amount9(18.95, 8, "LDIP1_62", 13),
    amount9(18.95, 16.4, "LDIP1_29", 13), amount9(20.95, 6.5, "LDIP1_32", 13),
    amount9(20.95, 10.7, "LDIP1_70", 13), amount9(20.95, 14.8, "LDIP1_71", 13),
    amount9(22.15, 4, "LDIP1_33", 16),    amount9(22.15, 7.9, "LDIP1_34", 16),
    amount9(22.15, 11.9, "LDIP1_35", 16), amount9(22.15, 15.8, "LDIP1_36", 16),
    amount9(22.95, 9.5, "LDIP1_40", 14),  amount9(22.95, 12.8, "LDIP1_41", 14),
    amount9(22.95, 16.2, "LDIP1_42", 14), amount9(23.75, 3.9, "LDIP1_43", 14),
    amount9(23.75, 8.1, "LDIP1_44", 14),  amount9(23.75, 12.2, "LDIP1_45", 14),
    amount9(23.75, 16.2, "LDIP1_46", 14), amount9(24.95, 3.9, "LDIP1_47", 14),
    amount9(24.95, 7.3, "LDIP1_48", 14),  amount9(24.95, 10.7, "LDIP1_49", 14),
    amount9(24.95, 14.2, "LDIP1_50", 14), amount9(26.15, 3.9, "LDIP1_51", 14),
    amount9(26.15, 8.1, "LDIP1_52", 14),  amount9(26.15, 12.2, "LDIP1_53", 14),
    amount9(26.15, 16.3, "LDIP1_54", 14), amount9(26.95, 3.9, "LDIP1_55", 14),
};

// Page 2 has no head, so it is printed through a reader without one. The same tie holds between
// these boxes and DIP2_SUMMED.
constexpr Item DIP2_BOXES[] = {
    amount9(2.95, 4, "LDIP2_1", 14),      amount9(2.95, 7.4, "LDIP2_2", 14),
    amount9(2.95, 10.75, "LDIP2_3", 14),  amount9(2.95, 14.1, "LDIP2_4", 14),
    amount9(4.95, 9.3, "LDIP2_15", 12),   amount9(6.95, 11.2, "LDIP2_32", 14),
    amount9(6.95, 14.7, "LDIP2_37", 14),  amount9(8.55, 3.9, "LDIP2_18", 14),
    amount9(8.55, 9.3, "LDIP2_20", 14),   amount9(10.95, 11.2, "LDIP2_22", 14),
    amount9(10.95, 14.7, "LDIP2_23", 14), amount9(12.15, 3.9, "LDIP2_46", 14),
    amount9(12.15, 9.4, "LDIP2_27", 14),  amount9(12.15, 14.7, "LDIP2_121", 14),
    amount9(13.75, 3.9, "LDIP2_55", 14),  amount9(13.75, 8.3, "LDIP2_56", 14),
    amount9(13.75, 12.6, "LDIP2_57", 12), amount9(13.75, 16.8, "LDIP2_49", 12),
    amount9(16.95, 11.2, "LDIP2_29", 14), amount9(16.95, 14.7, "LDIP2_30", 14),
    amount9(18.15, 4, "LDIP2_40", 14),    amount9(18.15, 9.4, "LDIP2_47", 14),
    amount9(19.75, 3.9, "LDIP2_63", 14),  amount9(19.75, 8.3, "LDIP2_69", 14),
    amount9(19.75, 12.6, "LDIP2_35", 12), amount9(19.75, 16.8, "LDIP2_78", 12),
    amount9(22.5, 10.8, "LDIP2_77", 14),  amount9(22.5, 16.4, "LDIP2_81", 14),
    amount9(23.7, 16.4, "LDIP2_41", 14),  amount9(25.3, 6.8, "LDIP2_80", 14),
    amount9(25.3, 11.4, "LDIP2_115", 14), amount9(25.3, 16.4, "LDIP2_48", 14),
    amount9(26.9, 4, "LDIP2_52", 14),     amount9(26.9, 11.8, "LDIP2_117", 14),
    amount9(26.9, 15.2, "LDIP2_118", 14),
};

// The same three head fields as DIP1_HEAD, answered by the same reader(), at this page's own
// places and in size 10.
constexpr Item AUT_HEAD[] = {
    head(3.7, 6, "NPROGRMODULO", 10),
    head(3.7, 11.7, "CFDINSTAMPA", 10),
    head(4.9, 15, "CFSAGENTE", 10),
    title(6.1, 8.4, "RIEPILOGO LAVORO AUTONOMO", 10),
};

// The 18 boxes match AUT_SUMMED one for one: fields 4 to 13 and 15 to 22.
constexpr Item AUT_BOXES[] = {
    amount10(13.7, 9.8, "LAUT_4"),  amount10(13.7, 15.3, "LAUT_5"),  amount10(14.9, 4, "LAUT_6"),
    amount10(14.9, 9.8, "LAUT_7"),  amount10(14.9, 15.3, "LAUT_15"), amount10(16.1, 4, "LAUT_8"),
    amount10(16.1, 9.8, "LAUT_9"),  amount10(16.1, 15.3, "LAUT_16"), amount10(17.3, 4, "LAUT_10"),
    amount10(17.3, 9.8, "LAUT_11"), amount10(17.3, 15.3, "LAUT_12"), amount10(18.5, 4, "LAUT_13"),
    amount10(18.5, 9.8, "LAUT_17"), amount10(18.5, 15.3, "LAUT_18"), amount10(19.7, 4, "LAUT_19"),
    amount10(19.7, 9.8, "LAUT_20"), amount10(20.9, 4, "LAUT_21"),    amount10(20.9, 9.8, "LAUT_22"),
};

// The last line of page 3 stands apart from the certification's: its own columns, in size 9.
constexpr double DIP3_LAST_ROW = 25.7;
// The row comes from the constant that amountBoxes() compares with, so moving the line changes
// what is dropped from the certification's page as well.
constexpr Item rounded9(double col, const char *field)
{
    return Item{DIP3_LAST_ROW, col, field, Render::Rounded, 13, Skip::Never, 9};
}
constexpr Item DIP3_LAST_LINE[] = {
    rounded9(3.6, "LDIP3_140"),  rounded9(6.3, "LDIP3_141"),  rounded9(8.9, "LDIP3_142"),
    rounded9(11.48, "LDIP3_34"), rounded9(14.1, "LDIP3_144"),
};

// Pages 3 and 4 hold the totals in the certification pages' own amount boxes, at their places
// and widths; a box prints whatever the other fields hold, as a total has no codes or marks.
std::vector<Item> amountBoxes(std::span<const Item> page, bool withoutLastLine)
{
    std::vector<Item> out;
    // Each item is copied, so the changes below do not reach the certification page's own table.
    for (Item item : page) {
        // Codes, marks and literals are dropped here, as they have no sum.
        if (item.render != Render::Amount && item.render != Render::Rounded)
            continue;
        // The comparison of doubles is exact: the certification page must write this row as the
        // same 25.7, or its own last line would be printed together with DIP3_LAST_LINE.
        if (withoutLastLine && item.row == DIP3_LAST_ROW)
            continue;
        // Conditions that depend on other fields of a certification are taken off, since the
        // totals reader answers 0 for a field that is not summed.
        item.when = layout::When::Always;
        item.whenField = nullptr;
        item.releases = false;
        out.push_back(item);
    }
    if (withoutLastLine)
        out.insert(out.end(), std::begin(DIP3_LAST_LINE), std::end(DIP3_LAST_LINE));
    return out;
}

const std::vector<Item> &page3Boxes()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid and later pages do not filter the items again.
    static const std::vector<Item> boxes = amountBoxes(layout::employee::page3Body(), true);
    return boxes;
}

const std::vector<Item> &page4Boxes()
{
    static const std::vector<Item> boxes = amountBoxes(layout::employee::page4Body(), false);
    return boxes;
}

layout::FieldReader reader(const Totals &totals, const Head *head)
{
    // The reader holds a reference to the totals and the bare head pointer, so both must outlive
    // it. The print functions use it up before they return.
    return [&totals, head](const QString &field) -> QVariant {
        if (head) {
            // Sixteen zeros are put in front and the last 16 characters kept: 37 modules print as
            // 0000000000000037.
            if (field == u"NPROGRMODULO")
                return vb::Right(QString(16, u'0') + QString::number(qint64(head->modules)), 16);
            if (field == u"CFDINSTAMPA")
                return head->cfd;
            // An agent code that matches the declarant's is left blank, as on the declarant's own
            // summary.
            if (field == u"CFSAGENTE")
                return worklistsql::sameAgent(head->cfs, head->cfd) ? QString() : head->cfs;
        }
        // Names that are not head fields, and all names when there is no head, are looked up among
        // the totals.
        return totals.of(field);
    };
}

void pageFont(double size)
{
    // The printer is shared and may still hold the settings of an earlier page, so font, size and
    // bold are all set. Courier New has one width for all characters, which keeps amounts of equal
    // length aligned.
    platform::Printer &p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(size);
    p.setFontBold(false);
}

} // namespace

double Totals::of(const QString &field) const
{
    // LDIP1_17 is cut after its last underscore into the prefix "LDIP1_" and the number 17, which
    // leads to dip1[17]. A name without an underscore or number, with an unknown prefix or with a
    // number past the array gives 0, so a page can ask for any field name.
    const qsizetype cut = field.lastIndexOf(u'_');
    bool ok = false;
    const int n = field.mid(cut + 1).toInt(&ok);
    if (cut < 0 || !ok || n < 0)
        return 0;
    const QString prefix = field.left(cut + 1);
    for (int t = 0; t < int(std::size(TABLES)); ++t) {
        if (prefix == QLatin1String(TABLES[t].prefix)) {
            const std::span<const double> values = array(*this, t);
            return std::size_t(n) < values.size() ? values[std::size_t(n)] : 0;
        }
    }
    return 0;
}

std::span<const Table> tables()
{
    // The span points at a constant table that lives as long as the program, so callers may keep
    // it.
    return TABLES;
}

bool summed(const Table &table, int field)
{
    // The ranges need no particular order, as they are tried one by one. Field 18 of the first
    // table falls between {7, 17} and {20, 21} and is not summed.
    return std::any_of(table.summed.begin(), table.summed.end(),
                       [field](const Range &r) { return field >= r.first && field <= r.last; });
}

void zero(Totals &totals)
{
    totals = Totals();
}

void addEmployee(Totals &totals, std::span<const layout::FieldReader, 4> rows)
{
    // The sums are made on a copy that is assigned back at the end. If reading a field throws
    // halfway, the caller's totals do not hold half a certification. The four rows must come in
    // the order of the first four entries of TABLES.
    Totals sum = totals;
    for (int t = 0; t < 4; ++t)
        add(array(sum, t), TABLES[t], rows[std::size_t(t)]);
    totals = sum;
}

void addSelfEmployment(Totals &totals, const layout::FieldReader &row)
{
    // Worked on a copy for the same reason as in addEmployee.
    Totals sum = totals;
    add(sum.aut, TABLES[4], row);
    totals = sum;
}

worklist::Result ownEmployees(const QString &codazi, const QString &cfd)
{
    worklist::Result list;
    // The declarant is its own agent here, so its fiscal code is passed twice, and a payee counts
    // one module however many certifications it has.
    employees(list, codazi, codazi, cfd, cfd, true);
    list.leftOut << worklist::otherCfsCertifications(codazi, cfd, true);
    return list;
}

worklist::Result agentsEmployees(const QString &codazi, const QString &cfd)
{
    worklist::Result list;
    forEachAgent(codazi, [&](const QString &agentCodazi, const QString &cfs) {
        // The rows are looked up under the agent's company code but still with the declarant's
        // fiscal code; `codazi` goes along as the declaration that leftOut names. Each
        // certification counts as a module here, unlike in the own pass.
        employees(list, codazi, agentCodazi, cfd, cfs, false);
    });
    return list;
}

worklist::Result ownSelfEmployed(const QString &codazi, const QString &cfd)
{
    worklist::Result list;
    selfEmployed(list, codazi, cfd, cfd);
    list.leftOut << worklist::otherCfsCertifications(codazi, cfd, false);
    return list;
}

worklist::Result agentsSelfEmployed(const QString &codazi, const QString &cfd)
{
    worklist::Result list;
    forEachAgent(codazi, [&](const QString &agentCodazi, const QString &cfs) {
        // One result collects all the agents, so the module numbers run on from one agent to the
        // next.
        selfEmployed(list, agentCodazi, cfd, cfs);
    });
    return list;
}

Passes employeePasses(const QString &codazi, const QString &cfd)
{
    return worklist::inOneView([&] {
        // Both lists are made inside a single inOneView call, and the braces fix the order: the
        // own pass is read first, then the agents'. Each list numbers its modules from its own
        // start.
        return Passes{ownEmployees(codazi, cfd), agentsEmployees(codazi, cfd)};
    });
}

Passes selfEmployedPasses(const QString &codazi, const QString &cfd)
{
    return worklist::inOneView([&] {
        return Passes{ownSelfEmployed(codazi, cfd), agentsSelfEmployed(codazi, cfd)};
    });
}

void printEmployeePage1(const Totals &totals, const Head &head, int truncated)
{
    pageFont(9);
    // The reader is given the head only on this page; pages 2 to 4 pass a null one and print boxes
    // alone.
    const layout::FieldReader read = reader(totals, &head);
    layout::printItems(DIP1_HEAD, read);
    layout::printItems(DIP1_BOXES, read, false, truncated);
    // Each page function ends its own sheet, so the four must be called in page order. Unlike
    // printSelfEmploymentPage, the employee pages neither set the paper size nor draw an image,
    // which stays with the caller.
    platform::printer().newPage();
}

void printEmployeePage2(const Totals &totals, int truncated)
{
    pageFont(9);
    layout::printItems(DIP2_BOXES, reader(totals, nullptr), false, truncated);
    platform::printer().newPage();
}

void printEmployeePage3(const Totals &totals, int truncated)
{
    pageFont(9);
    layout::printItems(page3Boxes(), reader(totals, nullptr), false, truncated);
    platform::printer().newPage();
}

void printEmployeePage4(const Totals &totals, int truncated)
{
    pageFont(9);
    layout::printItems(page4Boxes(), reader(totals, nullptr), false, truncated);
    platform::printer().newPage();
}

void printSelfEmploymentPage(const Totals &totals, const Head &head, int truncated,
                             const QImage &image)
{
    // The paper is settled before anything is drawn, and the image goes down before the text so
    // that the amounts lie on top of it.
    ensureA4();
    STAMPAIMMAGINE(image, 0.1, 0.1, 20, 28);
    pageFont(10);
    const layout::FieldReader read = reader(totals, &head);
    layout::printItems(AUT_HEAD, read);
    layout::printItems(AUT_BOXES, read, false, truncated);
    platform::printer().newPage();
}

void ensureA4()
{
    platform::Printer &p = platform::printer();
    // The size is assigned only when it differs, so a printer already on A4 keeps its settings
    // untouched from page to page.
    if (p.paperSize() != platform::vbPRPSA4)
        p.setPaperSize(platform::vbPRPSA4);
}

} // namespace reconciliation
