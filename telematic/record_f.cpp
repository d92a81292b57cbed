/*
 * Writes section SX of one declaration as a single module, reading RSSQL1 from its current row to
 * the end. Row "001" fills the first declaration-level lines and also yields flags and amounts
 * that are held back until the loop is over; regional rows are written as they come. The slots
 * gather in the engine's open record, which is closed and staged at the end, or earlier whenever
 * it is full.
 */
#include "record_f.h"

#include "column_map.h"
#include "db/db_error.h"
#include "record_engine.h"
#include "section_flags.h"
#include "section_maps.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"

#include <optional>

namespace {

// The counts follow the tables, so that entry i of the local arrays belongs to entry i of FLAGS or
// AMOUNTS.
constexpr int FLAG_COUNT = int(std::size(FLAGS));
constexpr int AMOUNT_COUNT = int(std::size(AMOUNTS));

// Keeps a missing amount apart from a zero one: the missing one is not written later. Other
// database errors go on to the caller.
std::optional<double> keptAmount(const char *field)
{
    try {
        return RSSQL1.number(field);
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
    // Must be set before the record is opened, as must TIPORECORD: the header copies both at that
    // moment.
    PROGRESSIVOMODULO = 1;
    APRIRECORDQUADRO();

    MapContext context;
    context.rs = &RSSQL1;
    for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
        const QString seq = RSSQL1.text(QStringLiteral("SEQ"));
        if (seq == QLatin1String("001")) {
            MODULOQUADRO = 1;
            context.row = MODULOQUADRO;
            writeColumns(SX1, context);
            MODULOQUADRO = 4;
            context.row = MODULOQUADRO;
            writeColumns(SIX_AMOUNTS, context);
            // Saved now because the recordset will have moved on when these are written. Without a
            // row "001" the flags stay false and the amounts missing.
            for (int i = 0; i < FLAG_COUNT; ++i)
                flags[i] = ticked(RSSQL1, FLAGS[i].field);
            for (int i = 0; i < AMOUNT_COUNT; ++i)
                kept[i] = keptAmount(AMOUNTS[i].field);
        } else if (const std::optional<int> row = sectionSxRegionalRow(seq)) {
            // Regional row "002" is line SX5: each row on its own line, wherever rows are lacking.
            MODULOQUADRO = *row + 3;
            context.row = MODULOQUADRO;
            writeColumns(SIX_AMOUNTS, context);
        }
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
    // Stages what is still open, then leaves a fresh header in RECORDCORRENTE, which is not staged
    // while it has no slots.
    CHIUDIRECORD();
}
