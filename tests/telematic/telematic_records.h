#pragma once

// Reading telematic files and filling the tables the telematic run reads, for the tests.

#include "codepage.h"
#include "shared_state.h"

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

// Readable failures: a text as itself, between quotes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace txtest {

// The records of a telematic file, after checking that every record is 1898 characters with "A"
// at 1898 followed by CR LF.
inline QStringList readTelematicFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size() % 1900, 0) << path.toStdString();
    QStringList records;
    for (qsizetype at = 0; at + 1900 <= bytes.size(); at += 1900) {
        const QByteArray chunk = bytes.mid(at, 1900);
        EXPECT_EQ(chunk.mid(1898), QByteArrayLiteral("\r\n"));
        const QString record = codepage::decode(chunk.left(1898));
        EXPECT_EQ(record.size(), 1898);
        EXPECT_EQ(record.at(1897), QLatin1Char('A'));
        records << record;
    }
    return records;
}

// Characters pos to pos + len - 1 of a record (1-based, as the layouts count).
inline QString field(const QString &record, int pos, int len)
{
    return record.mid(pos - 1, len);
}

// Adds one row to a table with the given fields; every value a bound parameter.
inline void addRow(const QString &table, const QMap<QString, QVariant> &values)
{
    QStringList names, marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
        params << it.value();
    }
    DATABASE.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                         .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     params);
}

inline QString cf16(const QString &cf)
{
    return cf.leftJustified(16, QLatin1Char(' '));
}

} // namespace txtest
