// The totals of a reconciliation form: which fields are summed, how certifications add up, and
// that a certification that cannot be read leaves the totals whole.

#include "check/reconciliation.h"
#include "expected_boxes.h"
#include "tests/printing/printing_fixture.h"
#include "vb.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace reconciliation;

namespace {

// A certification's rows as fields by name; a field not given reads as 0, one given as an
// invalid QVariant reads as Null.
struct Rows
{
    QHash<QString, QVariant> values;
    // The reader holds a pointer to this object rather than a copy of its values, so the Rows must
    // outlive it and stay where it is. A change to `values` shows in readers already made.
    layout::FieldReader reader() const
    {
        return [this](const QString &field) {
            return values.contains(field) ? values.value(field) : QVariant(0.0);
        };
    }
    // One hash can serve all four employee tables because each field name carries its table's
    // prefix: LDIP1_1 and LDIP2_1 are separate keys.
    std::array<layout::FieldReader, 4> employee() const
    {
        return {reader(), reader(), reader(), reader()};
    }
};

// Field numbers start at 1 and `last` is itself a field, so the loop includes it and leaves out
// slot 0.
int count(const Table &table)
{
    int n = 0;
    for (int i = 1; i <= table.last; ++i)
        n += summed(table, i) ? 1 : 0;
    return n;
}

TEST(ReconciliationTotals, EachTableSumsItsAmountFieldsOnly)
{
    struct Case
    {
        // The two lists only sample the table; the exact count in `summedFields` catches a field
        // wrongly added or dropped outside them, unless two such errors cancel out.
        const char *prefix;
        int last, summedFields;
        std::vector<int> someSummed, someNot;
    };
    const Case cases[] = {
        {"LDIP1_", 76, 54, {1, 2, 5, 7, 17, 29, 55, 58, 75}, {3, 4, 6, 18, 57, 76}},
        {"LDIP2_", 129, 47, {1, 4, 14, 15, 62, 70, 121}, {5, 13, 116, 120, 129}},
        {"LDIP3_", 144, 37, {9, 23, 33, 34, 144}, {1, 8, 35, 138, 143}},
        {"LDIP4_", 73, 48, {2, 10, 45, 62}, {1, 11, 44, 63, 73}},
        {"LAUT_", 22, 18, {4, 13, 15, 22}, {1, 2, 3, 14}},
    };
    // This has to stop the test on a mismatch, since the loop below indexes `tables()` by the
    // position in `cases`, which also fixes the order of the tables.
    ASSERT_EQ(tables().size(), std::size(cases));
    for (std::size_t t = 0; t < std::size(cases); ++t) {
        const Case &c = cases[t];
        const Table &table = tables()[t];
        EXPECT_STREQ(table.prefix, c.prefix);
        EXPECT_EQ(table.last, c.last) << c.prefix;
        EXPECT_EQ(count(table), c.summedFields) << c.prefix;
        for (int n : c.someSummed)
            EXPECT_TRUE(summed(table, n)) << c.prefix << n;
        for (int n : c.someNot)
            EXPECT_FALSE(summed(table, n)) << c.prefix << n;
    }
}

TEST(ReconciliationTotals, EverySummedFieldHasABoxButTwo)
{
    // Names go into sets, so a field printed in several boxes counts once and both differences
    // below compare names only.
    QSet<QString> printed;
    for (std::span<const checktest::ExpectedBox> page :
         {std::span<const checktest::ExpectedBox>(checktest::PAGE1_BOXES),
          std::span<const checktest::ExpectedBox>(checktest::PAGE2_BOXES),
          std::span<const checktest::ExpectedBox>(checktest::PAGE3_BOXES),
          std::span<const checktest::ExpectedBox>(checktest::PAGE4_BOXES),
          std::span<const checktest::ExpectedBox>(checktest::SELF_EMPLOYMENT_BOXES)}) {
        for (const checktest::ExpectedBox &box : page)
            printed.insert(QString::fromLatin1(box.field));
    }
    QSet<QString> summedFields;
    for (const Table &table : tables()) {
        for (int i = 1; i <= table.last; ++i) {
            if (summed(table, i))
                summedFields.insert(QString::fromLatin1(table.prefix) + QString::number(i));
        }
    }
    EXPECT_EQ(summedFields - printed,
              (QSet<QString>{QStringLiteral("LDIP2_14"), QStringLiteral("LDIP3_33")}));
    // The opposite direction: a box for a field that is not summed, such as the day count LDIP1_4,
    // would fail here.
    EXPECT_TRUE((printed - summedFields).isEmpty());
}

TEST(ReconciliationTotals, AmountsAddWithTheirSignAndOtherFieldsStayZero)
{
    Totals totals;
    Rows first, second;
    // LDIP2_14 and LDIP3_33, the summed fields without a box, are included to show that they add
    // up all the same.
    first.values = {{QStringLiteral("LDIP1_1"), 1000.50},
                    {QStringLiteral("LDIP1_4"), 31},
                    {QStringLiteral("LDIP2_14"), 10},
                    {QStringLiteral("LDIP3_33"), 7.25},
                    {QStringLiteral("LDIP4_62"), 1}};
    second.values = {{QStringLiteral("LDIP1_1"), -200.25},
                     {QStringLiteral("LDIP1_4"), 365},
                     {QStringLiteral("LDIP2_14"), 5},
                     {QStringLiteral("LDIP3_33"), 0.75},
                     {QStringLiteral("LDIP4_62"), 2}};
    addEmployee(totals, first.employee());
    addEmployee(totals, second.employee());
    // 1000.50 - 200.25 = 800.25: a negative amount lowers the total. The day counts 31 and 365
    // would show as 396 if they were summed.
    EXPECT_DOUBLE_EQ(totals.dip1[1], 800.25);
    EXPECT_DOUBLE_EQ(totals.dip1[4], 0); // a day count
    EXPECT_DOUBLE_EQ(totals.dip2[14], 15);
    EXPECT_DOUBLE_EQ(totals.dip3[33], 8);
    EXPECT_DOUBLE_EQ(totals.dip4[62], 3);
    // `of` finds a total by its full field name and must agree with the array slot checked above.
    EXPECT_DOUBLE_EQ(totals.of(QStringLiteral("LDIP1_1")), 800.25);
    EXPECT_DOUBLE_EQ(totals.of(QStringLiteral("LDIP4_62")), 3);

    Rows aut;
    aut.values = {{QStringLiteral("LAUT_4"), 10.5}, {QStringLiteral("LAUT_14"), 9}};
    addSelfEmployment(totals, aut.reader());
    addSelfEmployment(totals, aut.reader());
    EXPECT_DOUBLE_EQ(totals.aut[4], 21);
    EXPECT_DOUBLE_EQ(totals.aut[14], 0); // the printed flag

    zero(totals);
    // The totals hold amounts from both kinds of certification by now, so a table that `zero`
    // missed would show. Slot 0, which no field uses, must read 0 too.
    for (const Table &table : tables()) {
        for (int i = 0; i <= table.last; ++i)
            EXPECT_EQ(totals.of(QString::fromLatin1(table.prefix) + QString::number(i)), 0);
    }
}

TEST(ReconciliationTotals, ACertificationThatCannotBeReadAddsNothing)
{
    struct Case
    {
        const char *field;
        QVariant value;
        int error;
    };
    // The position of the bad field matters. With LDIP4_62 the good amounts have already been read
    // when the error comes, so adding while reading would leave LDIP1_1 at 200 instead of 100.
    const Case cases[] = {
        {"LDIP4_62", QVariant(), 94},           // Null, the last summed field read
        {"LDIP2_1", QStringLiteral("abc"), 13}, // no number
        {"LDIP1_1", QVariant(), 94},            // the first
    };
    for (const Case &c : cases) {
        Totals totals;
        Rows good;
        good.values = {{QStringLiteral("LDIP1_1"), 100}, {QStringLiteral("LDIP2_1"), 50}};
        addEmployee(totals, good.employee());
        Rows bad = good;
        bad.values[QString::fromLatin1(c.field)] = c.value;
        try {
            addEmployee(totals, bad.employee());
            // Reached only if nothing was thrown; an exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << c.field << " was added";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), c.error) << c.field;
        }
        EXPECT_DOUBLE_EQ(totals.dip1[1], 100) << c.field;
        EXPECT_DOUBLE_EQ(totals.dip2[1], 50) << c.field;
    }
    Totals totals;
    Rows aut;
    // LAUT_22 is the table's last field, so LAUT_4 has been read before the Null is met, yet its 5
    // must not reach the total.
    aut.values = {{QStringLiteral("LAUT_4"), 5}, {QStringLiteral("LAUT_22"), QVariant()}};
    EXPECT_THROW(addSelfEmployment(totals, aut.reader()), vb::VbError);
    EXPECT_DOUBLE_EQ(totals.aut[4], 0);
}

} // namespace
