/*
 * Brings typed codes into the fixed form that database keys have, and tests the form of a fiscal
 * code while talking to the clerk. The key functions only reshape text and refuse nothing. The
 * form test first decides which of two kinds of code it has, then checks length before the formal
 * test, and leaves the clerk's answer to a question in the shared RISPOSTA.
 */
#include "registry_rules.h"

#include "checks.h"
#include "common.h"
#include "platform/dialogs.h"
#include "registry_window.h"
#include "vb.h"

#include <QWidget>

using namespace platform;

namespace registries {

QString companyKey(const QString &code)
{
    // Zeros go in front and the last three characters are kept: "7" becomes "0007" and then "007",
    // an empty code gives "000", and "1234" loses its first digit.
    return vb::Right(QStringLiteral("000") + vb::Trim(code), 3);
}

QString fiscalKey(const QString &code)
{
    // Padding never cuts: an 11-digit partita IVA gains five blanks, while text longer than 16
    // stays longer.
    return vb::Trim(code).leftJustified(16, QLatin1Char(' '));
}

void upperCaseKey(int &keyAscii)
{
    if (keyAscii > 0 && keyAscii != 8)
        keyAscii = QChar(keyAscii).toUpper().unicode();
}

const QStringList &exceptionalEvents()
{
    // Built on the first call and kept until the program ends, so the reference stays valid. Keep
    // the blank indents: RegistryWindow::chooseLookUp steps back over lines whose code columns are
    // blank to find the code.
    static const QStringList lines = {
        QStringLiteral("1 - per i contribuenti vittime di richieste estorsive per i quali"),
        QStringLiteral("    l 'articolo 20, comma 2, della legge 23 febbraio 1999, n. 44,"),
        QStringLiteral("    ha disposto la proroga di tre anni dei termini di scadenza degli"),
        QStringLiteral("    adempimenti fiscali ricadenti entro un anno dalla data"),
        QStringLiteral("    dell 'evento lesivo."),
        QStringLiteral("3 - per i contribuenti, residenti alla data del 31 ottobre 2002"),
        QStringLiteral("    nei comuni delle province di Campobasso e di Foggia che sono"),
        QStringLiteral("    stati colpiti dagli eventi sismici per i quali i Decreti"),
        QStringLiteral("    del 14 novembre 2002 (G.U. n. 270 del 18 novembre 2002),"),
        QStringLiteral("    del 15 novembre 2002 (G.U. n. 272 del 20 novembre 2002)"),
        QStringLiteral("    e del 9 gennaio 2003 (G.U. n. 16 del 21 gennaio 2003) hanno"),
        QStringLiteral("    previsto la sospensione dal 31 ottobre 2002 al 31 marzo 2003."),
        QStringLiteral("    Detti termini prorogati al 31 dicembre 2005 dall'art.4, c. 1,"),
        QStringLiteral("    della ordinanza del Presidente del Consiglio dei Ministri"),
        QStringLiteral("    7 maggio 2004 n. 3354, sono stati ulteriormente prorogati al "),
        QStringLiteral("    31 dicembre 2006 dall'art. 1, c. 1, della ordinanza del "),
        QStringLiteral("    Presidente del Consiglio dei Ministri 17 febbraio 2006,"),
        QStringLiteral("    n. 3496 (G.U. n. 50 del 1 marzo 2006)."),
        QStringLiteral("4 - per i contribuenti colpiti da altri eventi eccezionali."),
    };
    return lines;
}

namespace {

bool madeOfDigits(const QString &text)
{
    // Without this, empty text would pass the loop and count as a number.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool fiscalCodeFormAccepted(QWidget *box, const QString &text, const QString &tested,
                            const FiscalCodeForm &form)
{
    const QString code = vb::Trim(text);
    const auto beforeMessage = [&] {
        if (form.yellowBeforeMessage)
            setBlackOnYellow(box);
        if (form.focusBeforeMessage)
            box->setFocus();
    };
    // Runs after the message whatever was marked before it, and returns false so that callers can
    // pass the refusal straight on.
    const auto refused = [&] {
        setBlackOnYellow(box);
        box->setFocus();
        return false;
    };
    const auto refuse = [&](const QString &message) {
        beforeMessage();
        MsgBox(form.prefix + message, vbInformation + vbOKOnly, form.caption);
        return refused();
    };
    const auto ask = [&](const QString &question, int icon) {
        beforeMessage();
        RISPOSTA = MsgBox(form.prefix + question, vbYesNo + icon, form.caption);
        // The box is marked only when the answer is not Yes.
        return RISPOSTA == vbYes || refused();
    };
    // Length is measured on the trimmed code, but the formal tests below get `tested` as the
    // caller passed it.
    if (form.digitsOnly ? madeOfDigits(code) : vb::IsNumeric(code)) {
        if (code.size() != 11)
            return refuse(QStringLiteral("Lunghezza partita IVA errata"));
        if (CONTROLLAPIVA(tested) == 1)
            return ask(QStringLiteral("Partita IVA formalmente errata") + CR + CR +
                           QStringLiteral("Vuoi proseguire ugualmente ?"),
                       vbQuestion);
        return true;
    }
    // With digitsOnly, an empty code ends here, refused for its length.
    if (code.size() != 16)
        return refuse(QStringLiteral("Lunghezza codice fiscale errata"));
    if (CONTROLLACODFISC(tested) == 1)
        return ask(QStringLiteral("Codice fiscale formalmente errato") + CR + CR +
                       QStringLiteral("Vuoi proseguire ugualmente"),
                   vbInformation);
    return true;
}

} // namespace registries
