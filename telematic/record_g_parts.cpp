#include "record_g.h"

#include "column_map.h"
#include "db/db_error.h"
#include "record_g_maps.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"

#include <QHash>

namespace {

using namespace record_g;

// The names are made once: every certification reads every field of the quadro.
QString ddField(int number)
{
    static QHash<int, QString> names;
    auto it = names.constFind(number);
    if (it == names.constEnd())
        it = names.insert(number, QStringLiteral("LDIP4_") + QString::number(number));
    return it.value();
}

// The stored amount lies strictly between 0 and 1; an amount without value does not.
bool belowOneEuro(int number)
{
    const QVariant v = RSQUADROLDIP4.value(ddField(number));
    if (!v.isValid() || v.isNull())
        return false;
    const double amount = RSQUADROLDIP4.number(ddField(number));
    return amount > 0 && amount < 1;
}

void writeDdColumn(const DdColumn &c)
{
    const QString column = QString::number(c.column);
    const QString field = ddField(c.source);
    QString value;
    switch (c.kind) {
    case Dd::Amount:
        CALCIMPORTI(RSQUADROLDIP4.number(field), 13);
        value = VALORECAMPO;
        SCRIVICAMPOPOS(MODULOQUADRO, column, value);
        if (c.group >= 0 && !vb::Trim(VALORECAMPO).isEmpty())
            SWGRUPPO[c.group] = 1;
        return;
    case Dd::BelowOne:
        VALOREAPPOGGIO = 0;
        for (int k = 0; k < 3; ++k)
            if (belowOneEuro(c.source + k))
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
        VALOREAPPOGGIO = vb::Val(RSQUADROLDIP4.text(field));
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
        value = vb::Trim(RSQUADROLDIP4.text(field));
        SCRIVICAMPOTESTO(MODULOQUADRO, column, value);
        return;
    case Dd::Box:
        if (vb::Trim(RSQUADROLDIP4.text(field)) != QLatin1String("1"))
            return;
        value = QStringLiteral("1");
        SCRIVICAMPONUM(MODULOQUADRO, column, value);
        return;
    case Dd::TaxCode:
        value = vb::Trim(RSQUADROLDIP4.text(field));
        SCRIVICAMPOCF(MODULOQUADRO, column, value);
        return;
    case Dd::DayMonth: {
        const QString t = RSQUADROLDIP4.text(field);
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
    const QVariant ldip3_9 = RSQUADROLDIP3.value(QStringLiteral("LDIP3_9"));
    const bool noIncome = !ldip3_9.isValid() || ldip3_9.isNull() ||
                          RSQUADROLDIP3.number(QStringLiteral("LDIP3_9")) == 0;
    const bool collaborationOnly = summed && sum != 0 && noIncome;

    MapContext context;
    context.rs = &RSQUADROLDIP3;
    context.row = MODULOQUADRO;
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
    for (int &g : SWGRUPPO)
        g = 0;
    for (const DdColumn &c : DD_COLUMNS) {
        try {
            writeDdColumn(c);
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
