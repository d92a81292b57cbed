#include "record_f.h"

#include "column_map.h"
#include "db/db_error.h"
#include "record_engine.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"

#include <optional>

namespace {

// Line SX1, from the declaration-level row.
constexpr Column SX1[] = {
    {"1", "SX_1", Form::Amount, 14, SCRIVICAMPOPOS},
    {"2", "SX_11", Form::Amount, 14, SCRIVICAMPOPOS},
    {"3", "SX_12", Form::Amount, 14, SCRIVICAMPOPOS},
    {"4", "SX_24", Form::Amount, 14, SCRIVICAMPOPOS},
};

// Line SX4 (the totals) and every regional line SX5 to SX34.
constexpr Column SIX_AMOUNTS[] = {
    {"1", "SX_2", Form::Amount, 14, SCRIVICAMPOPOS},
    {"2", "SX_3", Form::Amount, 14, SCRIVICAMPOPOS},
    {"3", "SX_4", Form::Amount, 14, SCRIVICAMPOPOS},
    {"4", "SX_5", Form::Amount, 14, SCRIVICAMPOPOS},
    {"5", "SX_6", Form::Amount, 14, SCRIVICAMPOPOS},
    {"6", "SX_7", Form::Amount, 14, SCRIVICAMPOPOS},
};

// Lines SX35 to SX41 come from the declaration-level row but follow the regional lines.
struct KeptBox
{
    int row;
    const char *column;
    const char *field;
};

constexpr KeptBox FLAGS[] = {{35, "1", "SX_8"}, {35, "2", "SX_9"}, {35, "3", "SX_10"}};

constexpr KeptBox AMOUNTS[] = {
    {36, "1", "SX_13"}, {36, "2", "SX_14"}, {37, "1", "SX_15"}, {37, "2", "SX_16"},
    {39, "1", "SX_17"}, {39, "2", "SX_18"}, {39, "3", "SX_19"}, {41, "1", "SX_20"},
    {41, "2", "SX_25"}, {41, "3", "SX_26"}, {41, "4", "SX_21"}, {41, "5", "SX_22"},
    {41, "6", "SX_23"},
};

constexpr int FLAG_COUNT = int(std::size(FLAGS));
constexpr int AMOUNT_COUNT = int(std::size(AMOUNTS));

std::optional<double> keptAmount(const char *field)
{
    try {
        return RSSQL1.number(QString::fromLatin1(field));
    } catch (const db::DbError &e) {
        if (e.number() != db::ErrInvalidUseOfNull)
            throw;
        return std::nullopt;
    }
}

} // namespace

void writeSectionSx()
{
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("F");
    VALOREAPPOGGIO = 0;
    QUADRO = QStringLiteral("SX");
    MODULOQUADRO = 0;
    bool flags[FLAG_COUNT] = {};
    std::optional<double> kept[AMOUNT_COUNT];
    PROGRESSIVOMODULO = 1;
    APRIRECORDQUADRO();

    MapContext context;
    context.rs = &RSSQL1;
    for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
        if (RSSQL1.text(QStringLiteral("SEQ")) == QLatin1String("001")) {
            MODULOQUADRO = 1;
            context.row = MODULOQUADRO;
            writeColumns(SX1, context);
            MODULOQUADRO = 4;
            context.row = MODULOQUADRO;
            writeColumns(SIX_AMOUNTS, context);
            for (int i = 0; i < FLAG_COUNT; ++i)
                flags[i] = ticked(RSSQL1, FLAGS[i].field);
            for (int i = 0; i < AMOUNT_COUNT; ++i)
                kept[i] = keptAmount(AMOUNTS[i].field);
        } else {
            context.row = MODULOQUADRO;
            writeColumns(SIX_AMOUNTS, context);
        }
        MODULOQUADRO += 1;
    }

    for (int i = 0; i < FLAG_COUNT; ++i) {
        MODULOQUADRO = FLAGS[i].row;
        QString value = flags[i] ? QStringLiteral("1") : QStringLiteral("0");
        SCRIVICAMPONUM(MODULOQUADRO, QString::fromLatin1(FLAGS[i].column), value);
    }
    for (int i = 0; i < AMOUNT_COUNT; ++i) {
        if (!kept[i])
            continue;
        MODULOQUADRO = AMOUNTS[i].row;
        CALCIMPORTI(*kept[i], 14);
        QString value = VALORECAMPO;
        SCRIVICAMPOPOS(MODULOQUADRO, QString::fromLatin1(AMOUNTS[i].column), value);
    }
    CHIUDIRECORD();
}
