#include "record_e.h"

#include "column_map.h"
#include "record_engine.h"
#include "section_maps.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"
#include "work_list.h"
#include "work_list_queries.h"

namespace {

// An amount below one euro; a box without value is not counted.
bool belowOne(const char *field)
{
    const QVariant v = RSSQL1.value(field);
    if (!v.isValid() || v.isNull())
        return false;
    return RSSQL1.number(field) < 1;
}

// In truncated mode a line whose withholdings and payment are both below one euro is left out.
bool skipped()
{
    if (SWNONTRONCATI == 1)
        return false;
    return belowOne("ST_2") && belowOne("ST_5");
}

// The row of the next line in the module being built: past 13 the module is full.
int nextRow = 1;

// `asDeclarant`: the lines are filed as the declarant's, without an agent block, whatever their
// CFS holds.
void openModule(bool asDeclarant)
{
    PROGRESSIVOMODULO += 1;
    if (PROGRESSIVOMODULO == 1)
        APRIRECORDQUADRO();
    else
        CHIUDIRECORD();
    if (!asDeclarant &&
        writeAgentField(1, QStringLiteral("1"), RSSQL1.text("CFS"), RSSQL1.text("CFD"))) {
        nextRow = 1;
        QString events = vb::Trim(RSSQL2.text(QStringLiteral("ASOST_11")));
        SCRIVICAMPON1(nextRow, QStringLiteral("2"), events);
    }
    nextRow = 2;
}

void beginLines()
{
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("E");
    CFSPRECEDENTE.clear();
    VALOREAPPOGGIO = 0;
    QUADRO = QStringLiteral("ST");
}

void writeLines(bool asDeclarant)
{
    MapContext context;
    context.rs = &RSSQL1;
    for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
        // A further module is opened as soon as one more line exists, even when it is skipped.
        if (nextRow > 13)
            openModule(asDeclarant);
        if (skipped())
            continue;
        noteWritten(worklistsql::SECTION_ST, RSSQL1.text("ST_1"), {}, RSSQL1.text("CFS"),
                    RSSQL1.text("CODAZI"));
        context.row = nextRow;
        const CarriedFields carried;
        writeColumns(ST_LINE, context);
        ++nextRow;
    }
}

} // namespace

void writeSectionStLines()
{
    beginLines();
    openModule(false);
    writeLines(false);
}

void continueSectionStLines()
{
    beginLines();
    // Nothing written yet for the declaration: the lines open its first module.
    if (PROGRESSIVOMODULO == 0)
        openModule(true);
    writeLines(true);
}
