/*
 * Turns the work list TABAPPOSTAMPA into the rows of quadro AU, in the order of NCOMUNICAZ.
 * LAVAUTONOMO stands the shared recordsets on the certification and its payee, sets the module and
 * row counters, then runs LAVAUT1, which reads that shared state to write the fields. A row whose
 * certification or payee is not found is recorded as left out and skipped before any counter
 * moves.
 */
#include "record_h.h"

#include "column_map.h"
#include "left_out.h"
#include "record_engine.h"
#include "record_h_maps.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"
#include "work_list.h"
#include "work_list_queries.h"

namespace {

const QString STEP = QStringLiteral("Creazione lavoro autonomo - Contattare Veldorant servizi");

// A payee resident abroad has a foreign state code other than zero.
bool foreignPayee()
{
    // Val reads the number at the start of the text, so "000" or a blank counts as domestic and
    // "034" gives 34, a foreign payee.
    return vb::Val(vb::Trim(RSPERCPARCELLE.text("APARC_14"))) != 0;
}

} // namespace

void LAVAUT1()
{
    VALOREAPPOGGIO = 0;
    TESTOAPPOGGIO.clear();
    QUADRO = QStringLiteral("AU");
    writeAgentField(0, QStringLiteral("0"), RSQUADROLAUT.text("CFS"), RSQUADROLAUT.text("CFD"));
    RSPERCPARCELLE.seek({CFPCORRENTE});
    const bool found = !RSPERCPARCELLE.noMatch();
    SWSENZACFP = found && foreignPayee() ? 1 : 0;
    MapContext context;
    context.row = MODULOQUADRO;
    // The payee block belongs to row 1; a payee's second certification writes its own columns
    // alone.
    if (found && MODULOQUADRO == 1) {
        context.rs = &RSPERCPARCELLE;
        context.domestic = SWSENZACFP == 0;
        context.cfpNumeric = vb::IsNumeric(vb::Trim(RSPERCPARCELLE.text("CFP")));
        writeColumns(PAYEE_BLOCK, context);
    }
    context.rs = &RSQUADROLAUT;
    const CarriedFields carried;
    writeColumns(CERTIFICATION, context);
}

void LAVAUTONOMO()
{
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("H");
    CFPCORRENTE.clear();
    CFSPRECEDENTE.clear();
    db::Recordset list =
        DATABASE.openQuery(QStringLiteral("SELECT * FROM TABAPPOSTAMPA ORDER BY NCOMUNICAZ"));
    PROGRESSIVOMODULO = 0;
    MODULOQUADRO = 0;
    SWSENZACFP = 0;
    worklistsql::Modules modules;
    for (; !list.eof(); list.moveNext()) {
        QVariantList key;
        for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
            key << list.value(f);
        RSQUADROLAUT.seek(key);
        RSPERCPARCELLE.seek({list.value("CFP")});
        if (RSQUADROLAUT.noMatch() || RSPERCPARCELLE.noMatch()) {
            recordLeftOut(
                list.text("CODAZI"), QStringLiteral("Lav.Aut."), list.text("CFP"),
                QString::fromLatin1(RSQUADROLAUT.noMatch() ? leftout::MISSING : leftout::NO_PAYEE));
            continue;
        }
        const QString cfp = RSPERCPARCELLE.text("CFP");
        noteWritten(worklistsql::SELF_EMPLOYED, cfp,
                    RSPERCPARCELLE.text("APARC_1") + u' ' + RSPERCPARCELLE.text("APARC_2"),
                    list.text("CFS"), list.text("CODAZI"));
        // With answers true, false, true over three rows, PROGRESSIVOMODULO runs 1, 1, 2 and
        // MODULOQUADRO 1, 2, 1.
        if (modules.opens(cfp)) {
            CFPCORRENTE = cfp;
            SWSENZACFP = foreignPayee() ? 1 : 0;
            PROGRESSIVOMODULO += 1;
            MODULOQUADRO = 1;
            if (PROGRESSIVOMODULO > 1)
                CHIUDIRECORD();
            else
                APRIRECORDPERC();
        } else {
            MODULOQUADRO += 1;
        }
        runTrapped(STEP, LAVAUT1);
    }
    list.close();
    // The loop calls CHIUDIRECORD as the next module begins, so the last module is left to this
    // call.
    CHIUDIRECORD();
}
