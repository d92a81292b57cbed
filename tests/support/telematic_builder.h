#pragma once

// Telematic records for the tests of the programs that read them: a record of 1900 bytes built
// by characters (type, declarant, module, payee, field used from position 90) and a file of such
// records between a record A and a record Z.

#include "common/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace txtest {

class TelematicRecord
{
public:
    explicit TelematicRecord(QChar type, const QString &cfd = {}, int module = 1,
                             const QString &cfp = {})
        : text(1898, QLatin1Char(' '))
    {
        text[0] = type;
        put(2, 16, cfd);
        put(18, 8, QStringLiteral("%1").arg(module, 8, 10, QLatin1Char('0')));
        put(30, 16, cfp);
        text[1897] = QLatin1Char('A');
    }

    // A text at a 1-based position, blank-padded and cut to the length.
    TelematicRecord &put(int position, int length, const QString &value)
    {
        text.replace(position - 1, length, value.leftJustified(length, QLatin1Char(' '), true));
        return *this;
    }

    // The next field slot: a code of 8 and a value of 16 (a value starting "+" continues the one
    // before).
    TelematicRecord &slot(const QString &code, const QString &value)
    {
        put(90 + 24 * used, 8, code);
        put(98 + 24 * used, 16, value);
        ++used;
        return *this;
    }

    const QString &chars() const { return text; }
    QByteArray bytes() const { return codepage::encode(text) + QByteArrayLiteral("\r\n"); }

private:
    QString text;
    int used = 0;
};

// Record Z closing the records given: the number of records B, E, F, G and H among them, as
// the writer counts them.
inline TelematicRecord closingRecord(const QList<TelematicRecord> &records)
{
    TelematicRecord z(QLatin1Char('Z'));
    const QString types = QStringLiteral("BEFGH");
    for (qsizetype t = 0; t < types.size(); ++t) {
        int n = 0;
        for (const TelematicRecord &r : records)
            n += r.chars().at(0).toUpper() == types.at(t) ? 1 : 0;
        z.put(16 + 9 * int(t), 9, QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')));
    }
    return z;
}

// A whole file: record A, the records given, record Z.
inline QByteArray telematicFile(const QList<TelematicRecord> &records)
{
    QByteArray file = TelematicRecord(QLatin1Char('A')).bytes();
    for (const TelematicRecord &r : records)
        file += r.bytes();
    file += closingRecord(records).bytes();
    return file;
}

} // namespace txtest
