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

// A certification as the list takes it: its key and its printed flag, read once per owner.
struct Certification
{
    QVariant fields[5]; // CODAZI, CFD, CFS, CFP, SEQ
    QString printed;
    QString key;
};

constexpr const char *KEY_FIELDS[] = {"CODAZI", "CFD", "CFS", "CFP", "SEQ"};

Certification certificationOf(db::Recordset &rs, const char *printedFlag)
{
    Certification c;
    QStringList parts;
    for (int i = 0; i < 5; ++i) {
        c.fields[i] = rs.value(KEY_FIELDS[i]);
        parts << rs.text(KEY_FIELDS[i]).toUpper();
    }
    c.key = parts.join(QLatin1Char('|'));
    c.printed = rs.text(printedFlag);
    if (vb::Trim(c.printed).isEmpty())
        c.printed = QStringLiteral("N");
    return c;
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

    void add(const Certification &c)
    {
        static const QString number = QStringLiteral("ncomunicaz");
        static const QString printed = QStringLiteral("stampato");
        static const QString fields[] = {QStringLiteral("CODAZI"), QStringLiteral("CFD"),
                                         QStringLiteral("CFS"), QStringLiteral("CFP"),
                                         QStringLiteral("SEQ")};
        ++count;
        table.addNew();
        table.setValue(number, count);
        for (int i = 0; i < 5; ++i)
            table.setValue(fields[i], c.fields[i]);
        table.setValue(printed, c.printed);
        table.update();
        listed.insert(c.key);
    }

    QSet<QString> listed;

private:
    // A table of its own: the window keeps the shared one open for its own use.
    db::Recordset table;
    double count = 0;
};

// The key parts compare as the engine compares them: letters of plain ASCII without regard to
// case, everything else as it stands.
QString foldedKey(const QString &text)
{
    QString folded = text;
    for (QChar &ch : folded)
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + ('a' - 'A'));
    return folded;
}

// One owner's certifications, read in one go: by payee, each payee's in the order of its query.
struct OwnerCertifications
{
    QList<Certification> all; // in the order of OWNER_EMPLOYEE_CERTIFICATIONS
    QHash<QString, QList<int>> byPayee;
};

OwnerCertifications readOwner(const Owner &owner, const QString &d)
{
    OwnerCertifications read;
    RSSQL2 = DATABASE.openQuery(OWNER_EMPLOYEE_CERTIFICATIONS, {owner.codazi, d, owner.cfs});
    for (; !RSSQL2.eof(); RSSQL2.moveNext()) {
        read.byPayee[foldedKey(RSSQL2.text("CFP"))].append(int(read.all.size()));
        read.all.append(certificationOf(RSSQL2, "LDIP1_57"));
    }
    RSSQL2.close();
    return read;
}

void addCertifications(ListWriter &list, const OwnerCertifications &read, const QString &cfp)
{
    const auto it = read.byPayee.constFind(foldedKey(cfp));
    if (it == read.byPayee.constEnd())
        return;
    for (int i : it.value())
        list.add(read.all.at(i));
}

// The payees of one owner, each followed by its heirs.
void listOwner(ListWriter &list, const Owner &owner, const OwnerCertifications &read)
{
    QHash<QString, QStringList> heirsOf;
    RSSQL3 = DATABASE.openQuery(OWNER_HEIRS, {owner.codazi});
    for (; !RSSQL3.eof(); RSSQL3.moveNext()) {
        const QVariant deceased = RSSQL3.value("PERC_13");
        if (!deceased.isNull())
            heirsOf[foldedKey(deceased.toString())] << RSSQL3.text("CFP");
    }
    RSSQL3.close();
    RSSQL1 = DATABASE.openQuery(PAYEES, {owner.codazi});
    for (; !RSSQL1.eof(); RSSQL1.moveNext()) {
        const QString payee = RSSQL1.text("CFP");
        addCertifications(list, read, payee);
        for (const QString &heir : heirsOf.value(foldedKey(payee)))
            addCertifications(list, read, heir);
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

void recordUnlisted(const ListWriter &list, const Owner &owner, const OwnerCertifications &read)
{
    for (const Certification &c : read.all) {
        if (list.listed.contains(c.key))
            continue;
        const QString cfp = c.fields[3].isNull() ? QString() : c.fields[3].toString();
        recordLeftOut(EMPLOYEE, cfp, employeeReason(owner.codazi, cfp));
    }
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
    QList<OwnerCertifications> read;
    for (const Owner &owner : all)
        read.append(readOwner(owner, d));
    ListWriter list;
    for (int i = 0; i < all.size(); ++i)
        listOwner(list, all.at(i), read.at(i));
    list.close();
    for (int i = 0; i < all.size(); ++i)
        recordUnlisted(list, all.at(i), read.at(i));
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
            list.add(certificationOf(RSSQL2, "LAUT_14"));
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
