/*
 * Builds the text lines of the selection lists and reads the keys back out of them. The line text
 * itself carries the keys, in fixed columns at its start or behind a run of blanks at its end, so
 * each builder and its reader must agree on every width. Declaration lines go straight into the
 * list widget, while payee, heir and certification lines are returned as text.
 */
#include "selection_lines.h"

#include "loaded_copies.h"
#include "shared_state.h"
#include "vb.h"

#include <QListWidget>

namespace certif {

namespace {

const QString BLANK = QStringLiteral(" ");

// "SURNAME N." of a payee.
QString shortName(const QString &surname, const QString &name)
{
    return vb::Trim(surname) + BLANK + vb::Left(vb::Trim(name), 1) + QStringLiteral(".");
}

} // namespace

QString cutOrPad(const QString &text, int n)
{
    return text.leftJustified(n, QLatin1Char(' '), true);
}

// An 11-character code gets five blanks after it, so the columns that follow keep their place.
QString fiscal16(const QString &code)
{
    return cutOrPad(vb::Trim(code), 16);
}

// "7" becomes "007" and an empty code "000"; of a longer one the last three characters stay.
QString code3(const QString &code)
{
    return vb::Right(QStringLiteral("000") + vb::Trim(code), 3);
}

void listDeclarations(QListWidget *list, int order)
{
    static const QString coverOrder[] = {QStringLiteral("codazi"), QStringLiteral("cfd"),
                                         QStringLiteral("fr_3,fr_2")};
    static const QString agentOrder[] = {QStringLiteral("codazi"), QStringLiteral("cfs"),
                                         QStringLiteral("asost_1,asost_2")};
    // The clamped order indexes both arrays: 0 sorts by company code, 1 by fiscal code, 2 by name.
    // Only these fixed column names are joined into the SQL text.
    order = qBound(0, order, 2);
    list->clear();
    db::Recordset covers = DATABASE.openQuery(
        QStringLiteral("SELECT * FROM frontespizio order by ") + coverOrder[order]);
    while (!covers.eof()) {
        const QString codazi = covers.text(QStringLiteral("CODAZI"));
        const QString cfd = fiscal16(covers.text(QStringLiteral("CFD")));
        const QString fr3 = vb::Trim(covers.text(QStringLiteral("FR_3")));
        const QString fr2 = vb::Trim(covers.text(QStringLiteral("FR_2")));
        const bool person = !vb::Trim(covers.text(QStringLiteral("FR_14"))).isEmpty();
        // The last 19 characters, fiscal code and company code, identify the declaration. Agent
        // lines get the same tail, so such a line starts with the agent's own keys and ends with
        // those of the declaration it belongs to.
        const QString tail = vb::Space(30) + cfd + code3(codazi);
        // A copy is told from its original wherever it is named.
        const QString mark =
            loadedcopy::copyMark(DATABASE, codazi, covers.text(QStringLiteral("CFD")));
        // With a three-character code the columns are 1-3 code, 5-20 fiscal code, 22-81 name,
        // 82-111 blanks and 112-130 tail; declarationKey relies on them.
        loadedcopy::addLine(list,
                            codazi + BLANK + cfd + BLANK +
                                cutOrPad(person ? fr3 + BLANK + fr2 : fr3, 60) + tail,
                            mark);
        db::Recordset agents = DATABASE.openQuery(
            QStringLiteral("SELECT * FROM ANAGSOSTITUTI where ASOST_10 = ? order by ") +
                agentOrder[order],
            {codazi});
        while (!agents.eof()) {
            const QString a1 = vb::Trim(agents.text(QStringLiteral("ASOST_1")));
            const QString a2 = vb::Trim(agents.text(QStringLiteral("ASOST_2")));
            const QString name = (a1 + a2).isEmpty()
                                     ? QStringLiteral("Anagrafica sostituto da integrare")
                                     : a1 + BLANK + a2;
            loadedcopy::addLine(list,
                                agents.text(QStringLiteral("CODAZI")) + BLANK +
                                    fiscal16(agents.text(QStringLiteral("CFS"))) + BLANK +
                                    cutOrPad(name, 60) + tail,
                                {});
            // The 21 leading blanks cover the code and fiscal code columns, which is how
            // isPresentingLine knows this line; it carries no key and cannot stand for a choice.
            loadedcopy::addLine(list,
                                vb::Space(21) + QStringLiteral("Presentata dalla ditta ") + codazi +
                                    BLANK + fr3 + BLANK + fr2,
                                mark);
            agents.moveNext();
        }
        agents.close();
        covers.moveNext();
    }
    covers.close();
}

QString payeeLine(const QString &codazi, const QString &cfp, const QString &surname,
                  const QString &name, bool hasCertifications)
{
    return codazi + BLANK + fiscal16(cfp) + BLANK + cutOrPad(shortName(surname, name), 33) +
           (hasCertifications ? QStringLiteral(" - S") : QStringLiteral(" - N"));
}

// The four leading blanks mark the line as an heir's for payeeKey, which then takes the heir's
// keys from the last 19 characters instead of the first 20.
QString heirLine(const QString &deceasedSurname, const QString &deceasedName,
                 const QString &heirCfp, const QString &heirCodazi)
{
    return vb::Space(4) + QStringLiteral("EREDE DI ") + deceasedSurname + BLANK +
           vb::Left(vb::Trim(deceasedName), 1) + QStringLiteral(".") + vb::Space(40) +
           fiscal16(heirCfp) + code3(heirCodazi);
}

// The ordinal is only shown; the key is the sequence number in the last eight characters. Ordinal
// 2 with seq 15 shows 00000002 and ends in 00000015, from which certificationSeq gets 15 again.
QString certificationLine(int ordinal, qlonglong seq)
{
    return QStringLiteral("Certificazione numero ") +
           QStringLiteral("%1").arg(ordinal, 8, 10, QLatin1Char('0')) + vb::Space(30) +
           vb::Right(QStringLiteral("%1").arg(seq, 8, 10, QLatin1Char('0')), 8);
}

// For an agent's line codazi and cfs are the agent's, while dichsel is the tail naming the
// declaration; on a cover page's own line both pairs name the same company.
DeclarationKey declarationKey(const QString &line)
{
    DeclarationKey k;
    k.codazi = vb::Left(line, 3);
    k.cfs = vb::Mid(line, 5, 16);
    k.name = vb::Trim(vb::Mid(line, 22, 60));
    k.dichsel = vb::Right(line, 19);
    return k;
}

bool isPresentingLine(const QString &line)
{
    // An empty line is not a presenting one, though its first 21 characters are blank too.
    return !line.isEmpty() && vb::Trim(vb::Left(line, 21)).isEmpty();
}

PayeeKey payeeKey(const QString &line)
{
    // A payee's own line has its company code in these columns, so blanks here mean an heir's
    // line. There the tail holds the fiscal code first and the company code last, the reverse of
    // the order at the start of a payee's line.
    if (vb::Trim(vb::Left(line, 4)).isEmpty()) {
        const QString key = vb::Right(line, 19);
        return {vb::Right(line, 3), vb::Left(key, 16)};
    }
    return {vb::Left(line, 3), vb::Mid(line, 5, 16)};
}

qlonglong certificationSeq(const QString &line)
{
    return static_cast<qlonglong>(vb::Val(vb::Right(line, 8)));
}

} // namespace certif
