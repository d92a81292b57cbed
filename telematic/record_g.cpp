#include "record_g.h"

#include "column_map.h"
#include "record_engine.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "value_writers.h"
#include "vb.h"
#include "work_list.h"

namespace {

// The payee's data, row 1, from PERCETTORI.
constexpr Column PAYEE_BLOCK[] = {
    {"001", "CFP", Form::Text, 16, SCRIVICAMPOCF},
    {"002", "PERC_1", Form::Text, 30, SCRIVICAMPOTESTO},
    {"003", "PERC_2", Form::Text, 30, SCRIVICAMPOTESTO},
    {"004", "PERC_3", Form::Text, 1, SCRIVICAMPOTESTO},
    {"005", "PERC_4", Form::Date, 0, SCRIVICAMPONUM5},
    {"006", "PERC_5", Form::Text, 40, SCRIVICAMPOTESTO},
    {"007", "PERC_6", Form::Text, 2, SCRIVICAMPOALFA},
    {"008", "PERC_14", Form::Text, 1, SCRIVICAMPOTESTO},
    {"009", "PERC_7", Form::Text, 2, SCRIVICAMPOTESTO, When::NotDoubleZero},
    {"010", "PERC_15", Form::Text, 0, SCRIVICAMPON1},
    {"011", "PERC_8", Form::Text, 40, SCRIVICAMPOTESTO},
    {"012", "PERC_9", Form::Text, 2, SCRIVICAMPOALFA},
    {"013", "PERC_10", Form::Text, 4, SCRIVICAMPOTESTO},
};

// The domicile at the start of the next year, only while the employment has not ended.
constexpr Column CURRENT_DOMICILE[] = {
    {"014", "PERC_16", Form::Text, 40, SCRIVICAMPOTESTO},
    {"015", "PERC_17", Form::Text, 2, SCRIVICAMPOALFA},
    {"016", "PERC_18", Form::Text, 4, SCRIVICAMPOTESTO},
};

using F = Form;
using W = When;

// Quadro DB up to column 068, from QUADROLDIP1.
constexpr Column DB_FIRST_PART[] = {
    {"001", "LDIP1_1", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"002", "LDIP1_2", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"003", "LDIP1_4", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"004", "LDIP1_65", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"005", "LDIP1_5", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"006", "LDIP1_7", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"007", "LDIP1_8", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"A07", "LDIP1_74", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"008", "LDIP1_9", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"009", "LDIP1_10", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"010", "LDIP1_11", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"A10", "LDIP1_75", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"011", "LDIP1_12", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"012", "LDIP1_13", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"013", "LDIP1_14", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"014", "LDIP1_15", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"015", "LDIP1_16", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"016", "LDIP1_17", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"017", "LDIP1_66", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"018", "LDIP1_27", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"019", "LDIP1_67", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"020", "LDIP1_68", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"021", "LDIP1_20", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"022", "LDIP1_58", F::Amount, 12, SCRIVICAMPOPOS, W::First},
    {"023", "LDIP1_59", F::Leading, 0, SCRIVICAMPONUM4},
    {"024", "LDIP1_60", F::Amount, 18, SCRIVICAMPOPOS},
    {"025", "LDIP1_61", F::Amount, 18, SCRIVICAMPOPOS},
    {"026", "LDIP1_23", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"027", "LDIP1_21", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"028", "LDIP1_24", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"029", "LDIP1_25", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"030", "LDIP1_26", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"031", "LDIP1_62", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"032", "LDIP1_63", F::Text, 16, SCRIVICAMPOCF},
    {"033", "LDIP1_29", F::Amount, 18, SCRIVICAMPOPOS, W::First},
    {"034", nullptr, F::One, 0, SCRIVICAMPONUM, W::FirstTicked, "LDIP1_30"},
    {"035", nullptr, F::One, 0, SCRIVICAMPONUM, W::FirstTicked, "LDIP1_6"},
    {"036", nullptr, F::One, 0, SCRIVICAMPONUM, W::FirstTicked, "LDIP1_64"},
    {"037", "LDIP1_69", F::Text, 1, SCRIVICAMPOTESTO, W::First},
    {"038", "LDIP1_31", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"039", "LDIP1_32", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"040", "LDIP1_70", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"041", "LDIP1_71", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"042", "LDIP1_72", F::Leading, 0, SCRIVICAMPOPOS, W::First},
    {"043", "LDIP1_33", F::Amount, 14, SCRIVICAMPOPOS, W::First},
    {"044", "LDIP1_34", F::Amount, 15, SCRIVICAMPOPOS, W::First},
    {"045", "LDIP1_35", F::Amount, 15, SCRIVICAMPOPOS, W::First},
    {"046", "LDIP1_36", F::Amount, 14, SCRIVICAMPOPOS, W::First},
    {"047", "LDIP1_37", F::Text, 16, SCRIVICAMPOCF, W::NotHeir},
    {"048", "LDIP1_38", F::LastDigit, 0, SCRIVICAMPOPOS},
    {"049", "LDIP1_39", F::LastDigit, 0, SCRIVICAMPOPOS},
    {"050", "LDIP1_40", F::Amount, 13, SCRIVICAMPOPOS},
    {"051", "LDIP1_41", F::Amount, 13, SCRIVICAMPOPOS},
    {"052", "LDIP1_42", F::Amount, 13, SCRIVICAMPOPOS},
    {"053", "LDIP1_43", F::Amount, 13, SCRIVICAMPOPOS},
    {"054", "LDIP1_44", F::Amount, 13, SCRIVICAMPOPOS},
    {"055", "LDIP1_45", F::Amount, 13, SCRIVICAMPOPOS},
    {"056", "LDIP1_46", F::Amount, 13, SCRIVICAMPOPOS},
    {"057", "LDIP1_47", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"058", "LDIP1_48", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"059", "LDIP1_49", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"060", "LDIP1_50", F::Amount, 13, SCRIVICAMPOPOS, W::First},
    {"061", "LDIP1_76", F::Leading, 0, SCRIVICAMPONUM4, W::First},
    {"062", "LDIP1_51", F::Amount, 12, SCRIVICAMPOPOS},
    {"063", "LDIP1_52", F::Amount, 12, SCRIVICAMPOPOS},
    {"064", "LDIP1_53", F::Amount, 12, SCRIVICAMPOPOS},
    {"065", "LDIP1_54", F::Amount, 12, SCRIVICAMPOPOS},
    {"066", "LDIP1_55", F::Amount, 12, SCRIVICAMPOPOS},
    {"067", "LDIP1_56", F::Leading, 0, SCRIVICAMPONUM4},
    {"068", "LDIP1_73", F::Text, 16, SCRIVICAMPOCF},
};

void writeFirstPart()
{
    QUADRO = QStringLiteral("DA");
    const QString cfs = RSQUADROLDIP1.text(QStringLiteral("CFS"));
    if (RSQUADROLDIP1.text(QStringLiteral("CFD")) != cfs) {
        const QString agent = vb::Left(vb::Trim(cfs), 16).leftJustified(16, QLatin1Char(' '), true);
        if (agent != CFSPRECEDENTE) {
            QString value = agent;
            SCRIVICAMPOCF(0, QStringLiteral("0"), value);
            CFSPRECEDENTE = agent;
        }
    }
    MapContext context;
    context.first = MODULOQUADRO == 1;
    // On every certification of an heir, not only the first, LDIP1_37 holds the deceased payee's
    // code, which is no other party that paid income: column 047 is left out of all of them.
    context.heir =
        vb::UCase(vb::Trim(RSPERCETTORI.text(QStringLiteral("PERC_11")))) == QLatin1String("E");
    if (context.first) {
        context.rs = &RSPERCETTORI;
        context.row = 1;
        writeColumns(PAYEE_BLOCK, context);
        if (vb::Val(RSQUADROLDIP2.text(QStringLiteral("LDIP2_7"))) == 0)
            writeColumns(CURRENT_DOMICILE, context);
    }
    QUADRO = QStringLiteral("DB");
    context.rs = &RSQUADROLDIP1;
    context.row = MODULOQUADRO;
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
    PROGRESSIVOMODULO = 0;
    MODULOQUADRO = 0;
    for (; !list.eof(); list.moveNext()) {
        QVariantList key;
        for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
            key << list.value(QString::fromLatin1(f));
        bool complete = true;
        for (db::Recordset *rs : {&RSQUADROLDIP1, &RSQUADROLDIP2, &RSQUADROLDIP3, &RSQUADROLDIP4}) {
            rs->seek(key);
            complete = complete && !rs->noMatch();
        }
        RSPERCETTORI.seek(
            {list.value(QStringLiteral("CODAZI")), list.value(QStringLiteral("CFP"))});
        if (RSPERCETTORI.noMatch() || !complete) {
            recordLeftOut(
                QStringLiteral("Lav.Dip."), list.text(QStringLiteral("CFP")),
                QString::fromLatin1(RSPERCETTORI.noMatch() ? REASON_NO_PAYEE : REASON_INCOMPLETE));
            continue;
        }
        const QString cfp = RSPERCETTORI.text(QStringLiteral("CFP"));
        if (cfp != CFPCORRENTE) {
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
        LAVDIPENDENTE1();
        LAVDIPENDENTE2();
        LAVDIPENDENTE3();
        if (MODULOQUADRO == 1)
            LAVDIPENDENTE4();
    }
    list.close();
    CHIUDIRECORD();
}
