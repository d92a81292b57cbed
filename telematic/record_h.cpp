#include "record_h.h"

#include "column_map.h"
#include "record_engine.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"
#include "work_list.h"

namespace {

const QString STEP = QStringLiteral("Creazione lavoro autonomo - Contattare Veldorant servizi");

// The payee block, row 1 of the module only, from PERCPARCELLE.
constexpr Column PAYEE_BLOCK[] = {
    {"001", "CFP", Form::Text, 16, SCRIVICAMPOCF, When::Domestic},
    {"002", "APARC_1", Form::JoinedName, 0, SCRIVICAMPOTESTO, When::CfpNumeric, "APARC_2"},
    {"002", "APARC_1", Form::Text, 0, SCRIVICAMPOTESTO, When::CfpNotNumeric},
    {"003", "APARC_2", Form::Text, 0, SCRIVICAMPOTESTO, When::CfpNotNumeric},
    {"004", "APARC_3", Form::Text, 0, SCRIVICAMPOTESTO},
    {"005", "APARC_4", Form::Date, 0, SCRIVICAMPONUM5},
    {"006", "APARC_5", Form::Text, 0, SCRIVICAMPOTESTO},
    {"007", "APARC_6", Form::Text, 0, SCRIVICAMPOALFA},
    {"008", "APARC_7", Form::Text, 0, SCRIVICAMPOTESTO},
    {"009", "APARC_8", Form::Text, 0, SCRIVICAMPOALFA},
    {"010", "APARC_9", Form::Text, 0, SCRIVICAMPON2},
    {"011", "APARC_10", Form::Text, 0, SCRIVICAMPOTESTO},
    {"012", nullptr, Form::One, 0, SCRIVICAMPONUM, When::Ticked, "APARC_15"},
    {"013", "APARC_16", Form::Text, 0, SCRIVICAMPON1},
    {"014", "APARC_11", Form::Text, 0, SCRIVICAMPOTESTO},
    {"015", "APARC_12", Form::Text, 0, SCRIVICAMPOTESTO},
    {"016", "APARC_13", Form::Text, 0, SCRIVICAMPOTESTO},
    {"017", "APARC_14", Form::Text, 0, SCRIVICAMPON3},
};

// Every certification, in its own row, from QUADROLAUT.
constexpr Column CERTIFICATION[] = {
    {"018", "LAUT_1", Form::Text, 0, SCRIVICAMPOTESTO},
    {"019", "LAUT_2", Form::Text, 0, SCRIVICAMPONUM4},
    {"020", nullptr, Form::One, 0, SCRIVICAMPONUM, When::Ticked, "LAUT_3"},
    {"021", "LAUT_4", Form::Amount, 14, SCRIVICAMPOPOS},
    {"022", "LAUT_5", Form::Amount, 14, SCRIVICAMPOPOS},
    {"023", "LAUT_6", Form::Amount, 15, SCRIVICAMPOPOS},
    {"024", "LAUT_7", Form::Amount, 14, SCRIVICAMPOPOS},
    {"025", "LAUT_15", Form::Amount, 14, SCRIVICAMPOPOS},
    {"026", "LAUT_8", Form::Amount, 14, SCRIVICAMPOPOS},
    {"027", "LAUT_9", Form::Amount, 14, SCRIVICAMPOPOS},
    {"028", "LAUT_16", Form::Amount, 14, SCRIVICAMPOPOS},
    {"029", "LAUT_10", Form::Amount, 14, SCRIVICAMPOPOS},
    {"030", "LAUT_11", Form::Amount, 14, SCRIVICAMPOPOS},
    {"031", "LAUT_12", Form::Amount, 14, SCRIVICAMPOPOS},
    {"032", "LAUT_13", Form::Amount, 15, SCRIVICAMPOPOS},
    {"033", "LAUT_17", Form::Amount, 15, SCRIVICAMPOPOS},
    {"034", "LAUT_18", Form::Amount, 15, SCRIVICAMPOPOS},
    {"035", "LAUT_19", Form::Amount, 15, SCRIVICAMPOPOS},
    {"036", "LAUT_20", Form::Amount, 15, SCRIVICAMPOPOS},
    {"037", "LAUT_21", Form::Amount, 15, SCRIVICAMPOPOS},
    {"038", "LAUT_22", Form::Amount, 15, SCRIVICAMPOPOS},
};

// A payee resident abroad has a foreign state code other than zero.
bool foreignPayee()
{
    return vb::Val(vb::Trim(RSPERCPARCELLE.text(QStringLiteral("APARC_14")))) != 0;
}

} // namespace

void LAVAUT1()
{
    VALOREAPPOGGIO = 0;
    TESTOAPPOGGIO.clear();
    QUADRO = QStringLiteral("AU");
    const QString cfs = RSQUADROLAUT.text(QStringLiteral("CFS"));
    if (cfs != RSQUADROLAUT.text(QStringLiteral("CFD"))) {
        const QString agent = vb::Trim(cfs).leftJustified(16, QLatin1Char(' '), true);
        if (agent != CFSPRECEDENTE) {
            QString value = agent;
            SCRIVICAMPOCF(0, QStringLiteral("0"), value);
            CFSPRECEDENTE = agent;
        }
    }
    RSPERCPARCELLE.seek({CFPCORRENTE});
    const bool found = !RSPERCPARCELLE.noMatch();
    SWSENZACFP = found && foreignPayee() ? 1 : 0;
    MapContext context;
    context.row = MODULOQUADRO;
    if (found && MODULOQUADRO == 1) {
        context.rs = &RSPERCPARCELLE;
        context.domestic = SWSENZACFP == 0;
        context.cfpNumeric = vb::IsNumeric(vb::Trim(RSPERCPARCELLE.text(QStringLiteral("CFP"))));
        writeColumns(PAYEE_BLOCK, context);
    }
    context.rs = &RSQUADROLAUT;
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
    for (; !list.eof(); list.moveNext()) {
        QVariantList key;
        for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
            key << list.value(QString::fromLatin1(f));
        RSQUADROLAUT.seek(key);
        RSPERCPARCELLE.seek({list.value(QStringLiteral("CFP"))});
        if (RSQUADROLAUT.noMatch() || RSPERCPARCELLE.noMatch()) {
            recordLeftOut(
                QStringLiteral("Lav.Aut."), list.text(QStringLiteral("CFP")),
                QString::fromLatin1(RSQUADROLAUT.noMatch() ? REASON_MISSING : REASON_NO_PAYEE));
            continue;
        }
        const QString cfp = RSPERCPARCELLE.text(QStringLiteral("CFP"));
        if (cfp != CFPCORRENTE) {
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
    CHIUDIRECORD();
}
