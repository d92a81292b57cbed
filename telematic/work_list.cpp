#include "work_list.h"

#include "db/recordset.h"
#include "platform/dialogs.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"
#include "work_list_queries.h"

#include <QSet>

namespace {

using namespace worklistsql;

struct Owner
{
    QString codazi;
    QString cfs;
};

// The declarant, then its agents in order of fiscal code.
QList<Owner> owners(const QString &c, const QString &d)
{
    QList<Owner> list{{c, d}};
    RSSQL4 = DATABASE.openQuery(AGENTS, {c});
    for (; !RSSQL4.eof(); RSSQL4.moveNext())
        list.append({RSSQL4.text(QStringLiteral("CODAZI")), RSSQL4.text(QStringLiteral("CFS"))});
    RSSQL4.close();
    return list;
}

class ListWriter
{
public:
    ListWriter()
    {
        DATABASE.execute(QStringLiteral("DELETE FROM TABAPPOSTAMPA"));
        table = DATABASE.openTable(QStringLiteral("TABAPPOSTAMPA"));
    }
    void close() { table.close(); }

    // One row from the certification row of `rs`; `printedFlag` names its printed flag.
    void add(db::Recordset &rs, const char *printedFlag)
    {
        ++number;
        table.addNew();
        table.setValue(QStringLiteral("ncomunicaz"), number);
        for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
            table.setValue(QString::fromLatin1(f), rs.value(f));
        QString printed = rs.text(printedFlag);
        if (vb::Trim(printed).isEmpty())
            printed = QStringLiteral("N");
        table.setValue(QStringLiteral("stampato"), printed);
        table.update();
        listed.insert(key(rs));
    }

    static QString key(db::Recordset &rs)
    {
        QStringList parts;
        for (const char *f : {"CODAZI", "CFD", "CFS", "CFP", "SEQ"})
            parts << rs.text(f).toUpper();
        return parts.join(QLatin1Char('|'));
    }

    QSet<QString> listed;

private:
    // A table of its own: the window keeps the shared one open for its own use.
    db::Recordset table;
    double number = 0;
};

void addCertifications(ListWriter &list, const QString &codazi, const QString &d,
                       const QString &cfs, const QString &cfp)
{
    RSSQL2 = DATABASE.openQuery(EMPLOYEE_CERTIFICATIONS, {codazi, d, cfs, cfp});
    for (; !RSSQL2.eof(); RSSQL2.moveNext())
        list.add(RSSQL2, "LDIP1_57");
    RSSQL2.close();
}

// The payees of one owner, each followed by its heirs.
void listOwner(ListWriter &list, const Owner &owner, const QString &d)
{
    RSSQL1 = DATABASE.openQuery(PAYEES, {owner.codazi});
    for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
        const QString payee = RSSQL1.text(QStringLiteral("CFP"));
        addCertifications(list, owner.codazi, d, owner.cfs, payee);
        RSSQL3 = DATABASE.openQuery(HEIRS, {owner.codazi, payee});
        QStringList heirs;
        for (; !RSSQL3.eof(); RSSQL3.moveNext())
            heirs << RSSQL3.text(QStringLiteral("CFP"));
        RSSQL3.close();
        for (const QString &heir : heirs)
            addCertifications(list, owner.codazi, d, owner.cfs, heir);
    }
    RSSQL1.close();
}

// Why the list could not take a certification of this owner's payee.
QString employeeReason(const QString &codazi, const QString &cfp)
{
    db::Recordset payee = DATABASE.openQuery(
        QStringLiteral("SELECT PERC_11 FROM PERCETTORI WHERE CODAZI = ? AND CFP = ?"),
        {codazi, cfp});
    QString reason;
    if (payee.eof())
        reason = QString::fromLatin1(REASON_NO_PAYEE);
    else if (payee.value(QStringLiteral("PERC_11")).isNull())
        reason = QString::fromLatin1(REASON_NO_TYPE);
    else
        reason = QString::fromLatin1(REASON_ORPHAN_HEIR);
    payee.close();
    return reason;
}

void recordUnlisted(const ListWriter &list, const Owner &owner, const QString &d)
{
    db::Recordset all =
        DATABASE.openQuery(OWNER_EMPLOYEE_CERTIFICATIONS, {owner.codazi, d, owner.cfs});
    for (; !all.eof(); all.moveNext()) {
        if (list.listed.contains(ListWriter::key(all)))
            continue;
        const QString cfp = all.text(QStringLiteral("CFP"));
        recordLeftOut(EMPLOYEE, cfp, employeeReason(owner.codazi, cfp));
    }
    all.close();
}

} // namespace

void recordLeftOut(const QString &kind, const QString &cfp, const QString &reason)
{
    CERTIFICATIESCLUSI.append(CODAZICORRENTE + QStringLiteral(" ") +
                              vb::Trim(CFDCORRENTE).leftJustified(16, QLatin1Char(' ')) +
                              QStringLiteral(" ") + kind + QStringLiteral(" ") +
                              vb::Trim(cfp).leftJustified(16, QLatin1Char(' ')) +
                              QStringLiteral(" ") + reason);
}

void listEmployeeCertifications()
{
    const QString c = CODAZICORRENTE;
    const QString d = CFDCORRENTE;
    const QList<Owner> all = owners(c, d);
    ListWriter list;
    for (const Owner &owner : all)
        listOwner(list, owner, d);
    list.close();
    for (const Owner &owner : all)
        recordUnlisted(list, owner, d);
}

void listSelfEmploymentCertifications()
{
    const QString c = CODAZICORRENTE;
    const QString d = CFDCORRENTE;
    const QList<Owner> all = owners(c, d);
    ListWriter list;
    for (const Owner &owner : all) {
        RSSQL2 = DATABASE.openQuery(SELF_EMPLOYMENT_CERTIFICATIONS, {owner.codazi, d, owner.cfs});
        for (; !RSSQL2.eof(); RSSQL2.moveNext())
            list.add(RSSQL2, "LAUT_14");
        RSSQL2.close();
    }
    list.close();
}

void reportLeftOut(const QString &caption)
{
    if (CERTIFICATIESCLUSI.isEmpty() && DICHIARAZIONIESCLUSE.isEmpty())
        return;
    // The box shows the first lines of each list; the printed summary lists them all.
    constexpr int SHOWN = 20;
    auto block = [](const QString &heading, const QStringList &lines) {
        QString text = heading + platform::CR + platform::CR;
        for (int i = 0; i < lines.size() && i < SHOWN; ++i)
            text += lines.at(i) + platform::CR;
        if (lines.size() > SHOWN)
            text += QStringLiteral("... e altre ") + QString::number(lines.size() - SHOWN) +
                    QStringLiteral(" (vedere la stampa riepilogativa)") + platform::CR;
        return text + platform::CR;
    };
    QString text = QStringLiteral("Attenzione !!!") + platform::CR + platform::CR;
    if (!DICHIARAZIONIESCLUSE.isEmpty())
        text += block(QStringLiteral("Le seguenti dichiarazioni non sono state inserite nel file "
                                     "telematico perche' un importo supera la lunghezza del "
                                     "proprio campo:"),
                      DICHIARAZIONIESCLUSE);
    if (!CERTIFICATIESCLUSI.isEmpty())
        text += block(QStringLiteral("Le seguenti certificazioni non sono state inserite nel file "
                                     "telematico:"),
                      CERTIFICATIESCLUSI);
    if (CERTIFICATIESCLUSI.isEmpty())
        text += QStringLiteral("Correggere gli importi indicati e ripetere la generazione");
    else if (DICHIARAZIONIESCLUSE.isEmpty())
        text += QStringLiteral("Completare le anagrafiche dei percettori e le certificazioni e "
                               "ripetere la generazione");
    else
        text += QStringLiteral("Correggere gli importi indicati, completare le anagrafiche dei "
                               "percettori e le certificazioni e ripetere la generazione");
    platform::MsgBox(text, platform::vbInformation, caption);
}
