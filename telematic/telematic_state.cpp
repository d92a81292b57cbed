/*
 * Keeps the working state of a telematic run in globals and puts it back to its starting values
 * between runs. The reset also ends any hold on the producer's code, so a hold has to be taken
 * after it, not before. The producer's code is read from the settings on each call, or served from
 * one copy while the hold is on.
 */
#include "telematic_state.h"

#include "constants.h"
#include "platform/registry.h"
#include "record_engine.h"
#include "vb.h"

QString TIPORECORD;
QString QUADRO;
double PROGRESSIVOMODULO = 0;
QString RECORDCORRENTE;
int NCAMPI = 0;
QString CAMPOCOMPOSTO;
int SWPROTOCOLLO = 0;
int SWSENZACFP = 0;
QString CFDCORRENTE;
QString CODAZICORRENTE;
QString CFPCORRENTE;
int NAZIENDA = 0;
double NSERVIZIO = 0;
std::vector<double> NRECORDAZIENDA;
QStringList MODULIAZIENDA;

QString VALORECAMPO;
double VALOREAPPOGGIO = 0;
QString TESTOAPPOGGIO;
double MODULOQUADRO = 0;
QString CFSPRECEDENTE;
int SWNONTRONCATI = 0;
int SWESPORTAZIONE = 0;
int SWGENERATO = 0;
int SWGRUPPO[4] = {0, 0, 0, 0};
QString IMPORTOECCEDENTE;
QString CAPTIONSUPMAGNE;
QStringList CERTIFICATIESCLUSI;
QStringList DICHIARAZIONIESCLUSE;
QStringList DICHIARAZIONISTESSOCF;
QStringList DICHIARAZIONINONSCRITTE;
QList<SharedFiscalCode> FRONTESPIZISTESSOCF;
QStringList CONTATORIDIFFORMI;
QStringList PERCIPIENTIRIPETUTI;
QStringList PERCIPIENTIRIPETUTIDICHIARAZIONE;
QStringList DICHIARAZIONICOPIA;
QList<leftout::FiledTwice> CERTIFICATIDUEVOLTE;
std::vector<bool> AZIENDAESCLUSA;

QString RECORDA;
QString RECORDZ;
double NRECORDB = 0, NRECORDE = 0, NRECORDF = 0, NRECORDG = 0, NRECORDH = 0;
QString TIPOFORNITORE;
QString DIRDESTINAZIONE;
QString NOMEFILEBASE;
int SWNUMERAZIONEESAURITA = 0;
double MAXRECORD = 0;
double NUMEROFILECORRENTE = 0;
double NUMEROFILELIBERO = 0;
double PRIMOFILELIBERO = 0;
QStringList NOMEFILEAZIENDA;
QStringList LIST3;
QString NOMEFILECORRENTE;

void resetTelematicState()
{
    holdProducerTaxCode(false);
    TIPORECORD.clear();
    QUADRO.clear();
    PROGRESSIVOMODULO = 0;
    RECORDCORRENTE.clear();
    NCAMPI = 0;
    CAMPOCOMPOSTO.clear();
    SWPROTOCOLLO = 0;
    SWSENZACFP = 0;
    CFDCORRENTE.clear();
    CODAZICORRENTE.clear();
    CFPCORRENTE.clear();
    NAZIENDA = 0;
    NSERVIZIO = 0;
    NRECORDAZIENDA.clear();
    MODULIAZIENDA.clear();
    VALORECAMPO.clear();
    VALOREAPPOGGIO = 0;
    TESTOAPPOGGIO.clear();
    MODULOQUADRO = 0;
    CFSPRECEDENTE.clear();
    SWNONTRONCATI = 0;
    SWESPORTAZIONE = 0;
    SWGENERATO = 0;
    IMPORTOECCEDENTE.clear();
    for (int &g : SWGRUPPO)
        g = 0;
    CAPTIONSUPMAGNE.clear();
    CERTIFICATIESCLUSI.clear();
    DICHIARAZIONIESCLUSE.clear();
    DICHIARAZIONISTESSOCF.clear();
    DICHIARAZIONINONSCRITTE.clear();
    FRONTESPIZISTESSOCF.clear();
    CONTATORIDIFFORMI.clear();
    PERCIPIENTIRIPETUTI.clear();
    PERCIPIENTIRIPETUTIDICHIARAZIONE.clear();
    DICHIARAZIONICOPIA.clear();
    CERTIFICATIDUEVOLTE.clear();
    AZIENDAESCLUSA.clear();
    RECORDA.clear();
    RECORDZ.clear();
    NRECORDB = NRECORDE = NRECORDF = NRECORDG = NRECORDH = 0;
    TIPOFORNITORE.clear();
    DIRDESTINAZIONE.clear();
    // Rebuilt rather than emptied: the definition leaves it empty at program start, so a reset has
    // to run before the stem can be relied on.
    NOMEFILEBASE = fileStem();
    SWNUMERAZIONEESAURITA = 0;
    MAXRECORD = 0;
    NUMEROFILECORRENTE = 0;
    NUMEROFILELIBERO = 0;
    PRIMOFILELIBERO = 0;
    NOMEFILEAZIENDA.clear();
    LIST3.clear();
    NOMEFILECORRENTE.clear();
}

// Mid counts from 1, so a year of "2005" gives "05" and the stem "MOD77005".
QString fileStem()
{
    return QStringLiteral("MOD770") + vb::Mid(tx::ANNO, 3, 2);
}

namespace {

// Every record's header carries the producer's code: a staging run reads the setting once rather
// than opening the settings file for each record.
bool producerHeld = false;
// Null means not read yet. A code that has been read is 16 characters long, so it can't be
// mistaken for null.
QString heldProducer;

// The setting, trimmed; the default when it is missing or empty.
QString producerSetting()
{
    const QString code = vb::Trim(platform::ownSetting(QString::fromLatin1(PRODUCER_SETTING),
                                                       QString::fromLatin1(PRODUCER_DEFAULT)));
    return code.isEmpty() ? QString::fromLatin1(PRODUCER_DEFAULT) : code;
}

// Pads with blanks on the right and, through the final true, cuts a longer setting: 11 characters
// gain 5 blanks, 20 lose the last 4.
QString readProducerTaxCode()
{
    // A missing or empty setting still gives a record of the right length.
    return upperCase(producerSetting()).leftJustified(16, QLatin1Char(' '), true);
}

} // namespace

QString producerTaxCode()
{
    if (!producerHeld)
        return readProducerTaxCode();
    // The first call under a hold does the reading, so a setting changed after that stays unseen
    // until the hold is set again or released.
    if (heldProducer.isNull())
        heldProducer = readProducerTaxCode();
    return heldProducer;
}

// Reads the setting afresh even during a hold, and compares it before upper-casing and padding. A
// missing or blank setting counts as the default.
bool producerTaxCodeIsDefault()
{
    return producerSetting() == QLatin1String(PRODUCER_DEFAULT);
}

// Drops the kept copy in both directions, so calling it with true during a hold forces a new
// reading.
void holdProducerTaxCode(bool hold)
{
    producerHeld = hold;
    heldProducer = QString();
}
