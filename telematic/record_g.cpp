#include "record_g.h"

#include "column_map.h"
#include "left_out.h"
#include "once_per_payee.h"
#include "record_engine.h"
#include "record_g_maps.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"
#include "work_list.h"
#include "work_list_queries.h"

namespace {

using namespace record_g;

void writeFirstPart()
{
    QUADRO = QStringLiteral("DA");
    MapContext context;
    context.first = MODULOQUADRO == 1;
    // A module holds one agent's certifications: its agent field stands at its head, where the
    // agent differs from the one named last.
    if (context.first)
        writeAgentField(0, QStringLiteral("0"), RSQUADROLDIP1.text("CFS"),
                        RSQUADROLDIP1.text("CFD"));
    // On every certification of an heir, not only the first, LDIP1_37 holds the deceased payee's
    // code, which is no other party that paid income: column 047 is left out of all of them.
    context.heir = vb::UCase(vb::Trim(RSPERCETTORI.text("PERC_11"))) == QLatin1String("E");
    if (context.first) {
        context.rs = &RSPERCETTORI;
        context.row = 1;
        writeColumns(PAYEE_BLOCK, context);
        if (leadingVal(RSQUADROLDIP2.text("LDIP2_7")) == 0)
            writeColumns(CURRENT_DOMICILE, context);
    }
    QUADRO = QStringLiteral("DB");
    context.rs = &RSQUADROLDIP1;
    context.row = MODULOQUADRO;
    const CarriedFields carried;
    writeColumns(DB_FIRST_PART, context);
}

} // namespace

void LAVDIPENDENTE1()
{
    runTrapped(QStringLiteral("Creazione lavoro dipendente parte 1 - Contattare Veldorant servizi"),
               writeFirstPart);
}

void LAVDIPENDENTE()
{
    SWSENZACFP = 0;
    SWGENERATO = 1;
    TIPORECORD = QStringLiteral("G");
    CFPCORRENTE.clear();
    CFSPRECEDENTE.clear();
    db::Recordset list =
        DATABASE.openQuery(QStringLiteral("SELECT * FROM TABAPPOSTAMPA ORDER BY NCOMUNICAZ"));
    // The figures a payee's later certifications hold that the module carries from its first
    // alone, gathered from the rows the walk stands on as it writes them.
    onceperpayee::Gatherer repeated(CODAZICORRENTE, CFDCORRENTE);
    PERCIPIENTIRIPETUTIDICHIARAZIONE.clear();
    const auto firstOnly = [](const onceperpayee::Field &f) {
        return (qstrcmp(f.table, "QUADROLDIP4") == 0 ? RSQUADROLDIP4 : RSQUADROLDIP1)
            .value(f.field);
    };
    PROGRESSIVOMODULO = 0;
    MODULOQUADRO = 0;
    // A module carries one agent's income, withholdings and days, so the same payee's
    // certification under another agent's fiscal code opens a module of its own even right after
    // it.
    worklistsql::Modules modules;
    for (; !list.eof(); list.moveNext()) {
        QVariantList key;
        for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
            key << list.value(f);
        bool complete = true;
        for (db::Recordset *rs : {&RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4}) {
            rs->seek(key);
            complete = complete && !rs->noMatch();
        }
        RSPERCETTORI.seek({list.value("CODAZI"), list.value("CFP")});
        if (RSPERCETTORI.noMatch() || !complete) {
            recordLeftOut(list.text("CODAZI"), QStringLiteral("Lav.Dip."), list.text("CFP"),
                          QString::fromLatin1(RSPERCETTORI.noMatch() ? leftout::NO_PAYEE
                                                                     : leftout::INCOMPLETE));
            continue;
        }
        const QString cfp = RSPERCETTORI.text("CFP");
        if (modules.opens(cfp, list.text("CFS"))) {
            CFPCORRENTE = cfp;
            PROGRESSIVOMODULO += 1;
            MODULOQUADRO = 1;
            if (PROGRESSIVOMODULO > 1)
                CHIUDIRECORD();
            else
                APRIRECORDPERC();
        } else {
            MODULOQUADRO += 1;
        }
        noteWritten(worklistsql::EMPLOYEE, cfp,
                    RSPERCETTORI.text("PERC_1") + u' ' + RSPERCETTORI.text("PERC_2"),
                    list.text("CFS"), list.text("CODAZI"), PROGRESSIVOMODULO);
        repeated.certification(cfp, list.text("CODAZI"), MODULOQUADRO == 1, firstOnly);
        LAVDIPENDENTE1();
        const CarriedFields carried;
        LAVDIPENDENTE2();
        LAVDIPENDENTE3();
        if (MODULOQUADRO == 1)
            LAVDIPENDENTE4();
    }
    list.close();
    CHIUDIRECORD();
    for (const onceperpayee::Payee &p : repeated.payees())
        PERCIPIENTIRIPETUTIDICHIARAZIONE << onceperpayee::line(p);
}
