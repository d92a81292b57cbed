/*
 * Writes the second, third and fourth parts of a certification into row MODULOQUADRO of its
 * module: quadro DB from column 069, quadro DC and quadro DD. LAVDIPENDENTE calls them in that
 * order once the recordsets stand on the certification's rows, and each part sets QUADRO before it
 * writes. Quadri DB and DC hand tables to writeColumns, DC choosing its blocks by whether the
 * certification holds collaborations alone. Quadro DD goes column by column, reading fields by
 * number through DdFields and keeping in SWGRUPPO which surcharge groups came out.
 */
#include "record_g.h"

#include "column_map.h"
#include "db/db_error.h"
#include "record_g_maps.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace record_g;

// The highest LDIP4_ number quadro DD reads.
constexpr int lastDdSource()
{
    int last = 0;
    // A BelowOne row also reads the two amounts after its source: column 33 has source 24 and
    // reaches 26. The highest number is 66, from column 73.
    for (const DdColumn &c : DD_COLUMNS)
        last = std::max(last, c.source + (c.kind == Dd::BelowOne ? 2 : 0));
    return last;
}

// The names of the quadro's fields and its column codes, made once: every certification reads
// every field of the quadro.
struct DdNames
{
    QByteArray texts[lastDdSource() + 1];
    // These point into the buffers of texts, which must not change once filled. Place 0 stays
    // null, as the fields count from 1.
    const char *names[lastDdSource() + 1] = {};
    QString columns[std::size(DD_COLUMNS)];

    DdNames()
    {
        for (int n = 1; n <= lastDdSource(); ++n) {
            texts[n] = QByteArrayLiteral("LDIP4_") + QByteArray::number(n);
            names[n] = texts[n].constData();
        }
        for (size_t i = 0; i < std::size(DD_COLUMNS); ++i)
            columns[i] = QString::number(DD_COLUMNS[i].column);
    }
};

// Built on the first call and kept until the program ends, so the pointer DdFields holds stays
// valid.
const DdNames &ddNames()
{
    static const DdNames names;
    return names;
}

// The fields of QUADROLDIP4 by their number, read by place.
class DdFields
{
public:
    explicit DdFields(const DdNames &names)
        : names(names.names), places(fieldPlaces(names.names, RSQUADROLDIP4))
    {}
    FieldRef operator()(int number) const
    {
        return FieldRef{RSQUADROLDIP4, names[number], places[size_t(number)]};
    }

private:
    const char *const *names;
    const std::vector<int> &places;
};

// The stored amount lies strictly between 0 and 1; an amount without value does not.
bool belowOneEuro(const FieldRef &field)
{
    const QVariant v = field.value();
    // Tested first, so that number() is not asked of a null.
    if (!v.isValid() || v.isNull())
        return false;
    const double amount = field.number();
    return amount > 0 && amount < 1;
}

void writeDdColumn(const DdColumn &c, const QString &column, const DdFields &fields)
{
    const FieldRef field = fields(c.source);
    QString value;
    switch (c.kind) {
    case Dd::Amount:
        writeAmount(SCRIVICAMPOPOS, MODULOQUADRO, column, field.number(), 13);
        // VALORECAMPO is read straight after the write, before another column can replace it.
        if (c.group >= 0 && !vb::TrimView(VALORECAMPO).isEmpty())
            SWGRUPPO[c.group] = 1;
        return;
    case Dd::BelowOne:
        VALOREAPPOGGIO = 0;
        for (int k = 0; k < 3; ++k)
            if (belowOneEuro(fields(c.source + k)))
                VALOREAPPOGGIO += 1;
        if (VALOREAPPOGGIO == 3) {
            value = QStringLiteral("1");
            SCRIVICAMPONUM(MODULOQUADRO, column, value);
        }
        return;
    case Dd::Month:
    case Dd::Region:
    case Dd::Register:
        if (c.kind == Dd::Region && SWGRUPPO[c.group] == 0)
            return;
        VALOREAPPOGGIO = leadingVal(field.text());
        value = plainNumber(VALOREAPPOGGIO);
        if (c.kind == Dd::Register)
            SCRIVICAMPON5(MODULOQUADRO, column, value);
        else
            SCRIVICAMPON2(MODULOQUADRO, column, value);
        return;
    case Dd::GroupText:
    case Dd::Text:
        if (c.kind == Dd::GroupText && SWGRUPPO[c.group] == 0)
            return;
        value = vb::Trim(field.text());
        SCRIVICAMPOTESTO(MODULOQUADRO, column, value);
        return;
    case Dd::Box:
        if (!field.trimmedIs("1"))
            return;
        value = QStringLiteral("1");
        SCRIVICAMPONUM(MODULOQUADRO, column, value);
        return;
    case Dd::TaxCode:
        value = vb::Trim(field.text());
        SCRIVICAMPOCF(MODULOQUADRO, column, value);
        return;
    case Dd::DayMonth: {
        const QString t = field.text();
        TESTOAPPOGGIO = vb::Mid(t, 3, 2) + vb::Mid(t, 1, 2);
        value = TESTOAPPOGGIO;
        SCRIVICAMPONUM3(MODULOQUADRO, column, value);
        return;
    }
    }
}

void writeSecondPart()
{
    QUADRO = QStringLiteral("DB");
    MapContext context;
    context.rs = &RSQUADROLDIP2;
    context.row = MODULOQUADRO;
    writeColumns(DB_SECOND_PART, context);
}

// The four collaboration amounts added up; none when one of them holds no value.
bool collaborationSum(double &sum)
{
    // A return of false can leave part of the total here, so the caller tests the result before
    // the sum.
    sum = 0;
    for (const char *f : {"LDIP3_84", "LDIP3_85", "LDIP3_86", "LDIP3_87"}) {
        const QVariant v = RSQUADROLDIP3.value(f);
        if (!v.isValid() || v.isNull())
            return false;
        sum += RSQUADROLDIP3.number(f);
    }
    return true;
}

void writeThirdPart()
{
    QUADRO = QStringLiteral("DC");
    double sum = 0;
    const bool summed = collaborationSum(sum);
    const QVariant ldip3_9 = RSQUADROLDIP3.value("LDIP3_9");
    const bool noIncome =
        !ldip3_9.isValid() || ldip3_9.isNull() || RSQUADROLDIP3.number("LDIP3_9") == 0;
    // With amounts of 1000, 0, 0 and 250 and LDIP3_9 null or 0, only the blocks of columns 012 to
    // 017 and 079 to 084 are walked; with LDIP3_9 at 500 all five are.
    const bool collaborationOnly = summed && sum != 0 && noIncome;

    MapContext context;
    context.rs = &RSQUADROLDIP3;
    context.row = MODULOQUADRO;
    // Stays true when LDIP3_9 holds income too, unlike collaborationOnly.
    context.collabSum = summed && sum != 0;
    if (!collaborationOnly)
        writeColumns(DC_SOCIAL_SECURITY, context);
    writeColumns(DC_COLLABORATIONS, context);
    if (!collaborationOnly) {
        writeColumns(DC_INPDAP, context);
        writeColumns(DC_IPOST_INAIL, context);
    }
    writeColumns(DC_CLOSING, context);
}

void writeFourthPart()
{
    QUADRO = QStringLiteral("DD");
    // The flags outlive a certification: without this reset, a group written for an earlier payee
    // would let this one's region or municipality through with no amounts.
    for (int &g : SWGRUPPO)
        g = 0;
    const DdNames &names = ddNames();
    const DdFields fields(names);
    for (size_t i = 0; i < std::size(DD_COLUMNS); ++i) {
        // Trapped column by column, so a null field costs only its own column and the rest of the
        // quadro is still written; other errors go on to runTrapped.
        try {
            writeDdColumn(DD_COLUMNS[i], names.columns[i], fields);
        } catch (const db::DbError &e) {
            if (e.number() != db::ErrInvalidUseOfNull)
                throw;
        }
    }
}

} // namespace

void LAVDIPENDENTE2()
{
    runTrapped(QStringLiteral("Creazione lavoro dipendente parte 2 - Contattare Veldorant servizi"),
               writeSecondPart);
}

void LAVDIPENDENTE3()
{
    runTrapped(QStringLiteral("Creazione lavoro dipendente parte 3 - Contattare Veldorant servizi"),
               writeThirdPart);
}

void LAVDIPENDENTE4()
{
    runTrapped(QStringLiteral("Creazione lavoro dipendente parte 4 -  Veldorant servizi"),
               writeFourthPart);
}
