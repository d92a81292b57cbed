/*
 * Builds the two lists the user picks from and reads the choice back out of the row text.
 * companyRows writes codes and names at fixed columns, and selectCompany cuts them out again at
 * the same offsets, so the two must change together. The chosen company code then goes to
 * payeeRows, whose rows payeeCode cuts in turn. Nothing is kept between calls, and a missing
 * export file counts as one without records.
 */
#include "selective_lists.h"

#include "vb.h"

#include <QSet>

namespace payroll {

namespace {

QString cut(QStringView record, int from, int length)
{
    // Columns count from 1: cut(r, 44, 30) takes indexes 43 to 72. A record that ends early gives
    // a shorter or empty text.
    return record.mid(from - 1, length).toString();
}

QString keyAt(const ExportLayout &layout, int field, QStringView record, qint64 number)
{
    // `number` is the record's place counted from 1, so the loops pass i + 1.
    return fieldValue(layout, layout.fields[field], record, number).toString();
}

// A natural person is listed by the short forms of surname and first name.
QString declarantName(QStringView r, bool padded)
{
    // With columns 44 to 73 blank, the 60 columns from 74 are one undivided name. `padded` affects
    // that case alone.
    if (cut(r, 44, 30).trimmed().isEmpty())
        return padded ? cut(r, 74, 60) : cut(r, 74, 60).trimmed();
    return cut(r, 74, 24).trimmed() + QLatin1Char(' ') + cut(r, 44, 20).trimmed();
}

} // namespace

QStringList companyRows(const QString &folder)
{
    QStringList rows;
    ExportFile fronte(FRONTE, folder);
    ExportFile sostitut(SOSTITUT, folder);
    const qint64 n = fronte.exists() ? fronte.recordCount() : 0;
    const qint64 m = sostitut.exists() ? sostitut.recordCount() : 0;
    for (qint64 i = 0; i < n; ++i) {
        const QString r = fronte.record(i);
        const QString codazi = keyAt(FRONTE, 0, r, i + 1);
        const QString cfd = keyAt(FRONTE, 1, r, i + 1);
        rows << codazi + QLatin1Char(' ') + cfd + QLatin1Char(' ') + declarantName(r, true);
        const QString listed = declarantName(r, false);
        // The agent file is walked again for each declarant, which puts agents directly below
        // their own declarant; an agent matching no declarant gets no row.
        for (qint64 j = 0; j < m; ++j) {
            const QString a = sostitut.record(j);
            // mid counts from 0, so this is column 198, brought to the form codazi already has
            // before comparing.
            if (companyCodeKey(a.mid(197, 3)) != codazi)
                continue;
            const QString name =
                (cut(a, 20, 30).trimmed() + QLatin1Char(' ') + cut(a, 50, 20).trimmed())
                    .leftJustified(50, QLatin1Char(' '), true);
            // Offsets that selectCompany relies on: agent code 4, fiscal code 8, name 25 (50
            // wide), caption 75 (22 wide), presenting code 97, 20 blanks, then code 120,
            // declarant's fiscal code 123 and name 139. They hold while codes are 3 and 16
            // characters wide.
            rows << QStringLiteral("    ") + keyAt(SOSTITUT, 0, a, j + 1) + QLatin1Char(' ') +
                        keyAt(SOSTITUT, 1, a, j + 1) + QLatin1Char(' ') + name +
                        QStringLiteral("Azienda presentatrice ") + codazi + QString(20, ' ') +
                        codazi + cfd + listed;
        }
    }
    return rows;
}

bool isAgentRow(const QString &row)
{
    return row.left(4).trimmed().isEmpty();
}

void selectCompany(const QString &row, Selection &s)
{
    if (isAgentRow(row)) {
        s.CODAZISEL = row.mid(4, 3);
        s.CODAZIDICH = row.mid(120, 3);
        s.CFDDICH = row.mid(123, 16);
        s.COGNODENDICH = row.mid(139).trimmed();
        s.CODAZISOST = row.mid(4, 3);
        s.CFSSOST = row.mid(8, 16);
        s.COGNODENSOST = row.mid(25, 50).trimmed();
    } else {
        // The agent's values repeat the declarant's, which makes agentChosen() false.
        s.CODAZISEL = s.CODAZIDICH = s.CODAZISOST = row.left(3);
        s.CFDDICH = s.CFSSOST = row.mid(4, 16);
        s.COGNODENDICH = s.COGNODENSOST = row.mid(21).trimmed();
    }
}

QStringList payeeRows(const QString &folder, Section section, const QString &codaziSel)
{
    QStringList rows;
    const QString company = companyCodeKey(codaziSel);
    if (section == Section::Employees) {
        ExportFile anagperc(ANAGPERC, folder);
        const qint64 n = anagperc.exists() ? anagperc.recordCount() : 0;
        for (qint64 i = 0; i < n; ++i) {
            const QString r = anagperc.record(i);
            if (keyAt(ANAGPERC, 0, r, i + 1) != company)
                continue;
            rows << company + QLatin1Char(' ') + keyAt(ANAGPERC, 1, r, i + 1) + QLatin1Char(' ') +
                        cut(r, 20, 30).trimmed() + QLatin1Char(' ') + cut(r, 50, 30).trimmed();
        }
    } else if (section == Section::SelfEmployed) {
        ExportFile anagparc(ANAGPARC, folder);
        const qint64 n = anagparc.exists() ? anagparc.recordCount() : 0;
        if (n == 0)
            return rows;
        // The payees the company certified fees to, from one reading of the fee file: an office's
        // fee file is read once, not once for each payee of its registry.
        QSet<QString> certified;
        ExportFile parcelle(PARCELLE, folder);
        const qint64 m = parcelle.exists() ? parcelle.recordCount() : 0;
        for (qint64 j = 0; j < m; ++j) {
            const QStringView f = parcelle.recordView(j);
            if (keyAt(PARCELLE, 0, f, j + 1) == company)
                certified.insert(keyAt(PARCELLE, 3, f, j + 1));
        }
        // Registry order decides the order of the rows, and several fees to one payee still give
        // one row per registry record. Without certified payees the registry is not walked.
        for (qint64 i = 0; i < n && !certified.isEmpty(); ++i) {
            const QStringView r = anagparc.recordView(i);
            const QString cfp = keyAt(ANAGPARC, 0, r, i + 1);
            if (certified.contains(cfp))
                rows << company + QLatin1Char(' ') + cfp + QLatin1Char(' ') + cut(r, 17, 30) +
                            QLatin1Char(' ') + cut(r, 47, 20);
        }
    }
    return rows;
}

QString payeeCode(const QString &row)
{
    // Both kinds of payee row start with a 3-character company code and a blank, so the fiscal
    // code starts at 4.
    return row.mid(4, 16);
}

} // namespace payroll
