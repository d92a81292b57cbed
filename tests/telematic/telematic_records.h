#pragma once

// Reading telematic files and filling the tables the telematic run reads, for the tests.

#include "codepage.h"
#include "shared_state.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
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

// One field slot of a record E, F, G or H: an 8-character code and a 16-character value.
struct Slot
{
    QString code;
    QString value;
};

// The slots of a non-positional record, from position 90 up to the first blank code.
inline QList<Slot> slotsOf(const QString &record)
{
    QList<Slot> found;
    for (int at = 89; at + 24 <= 1897; at += 24) {
        const QString code = record.mid(at, 8);
        if (code.trimmed().isEmpty())
            break;
        found.append({code, record.mid(at + 8, 16)});
    }
    return found;
}

// The fields of records, by code: the value of the first slot followed by its continuations
// (their "+" taken off). Records of one module are passed together.
inline QMap<QString, QString> fieldsOf(const QStringList &records)
{
    QMap<QString, QString> fields;
    QString last;
    for (const QString &record : records) {
        for (const Slot &s : slotsOf(record)) {
            if (s.code == last && s.value.startsWith(QLatin1Char('+')))
                fields[s.code] += s.value.mid(1);
            else if (!fields.contains(s.code))
                fields[s.code] = s.value;
            last = s.code;
        }
    }
    return fields;
}

// The code's quadro fits the record type, its row and column are among those the layout has.
inline bool codeInLayout(QChar type, const QString &code)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Z]{2})(\\d{3})([0-9A-C]\\d{2})$"));
    const auto m = shape.match(code);
    if (!m.hasMatch())
        return false;
    const QString quadro = m.captured(1);
    const int row = m.captured(2).toInt();
    const QString col = m.captured(3);
    const bool numeric = col.at(0).isDigit();
    const int number = numeric ? col.toInt() : col.mid(1).toInt();
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (type == QLatin1Char('E'))
        return quadro == QLatin1String("ST") && numeric && in(row, 1, 13) &&
               (row == 1 ? in(number, 1, 2) : in(number, 1, 12));
    if (type == QLatin1Char('F'))
        return quadro == QLatin1String("SX") && numeric &&
               (row == 1                 ? in(number, 1, 4)
                : in(row, 4, 34)         ? in(number, 1, 6)
                : row == 35              ? in(number, 1, 3)
                : row == 36 || row == 37 ? in(number, 1, 2)
                : row == 39              ? in(number, 1, 3)
                : row == 41              ? in(number, 1, 6)
                                         : false);
    if (type == QLatin1Char('H'))
        return quadro == QLatin1String("AU") && numeric &&
               ((row == 0 && number == 0) || (row >= 1 && in(number, 1, 38)));
    if (type != QLatin1Char('G'))
        return false;
    if (quadro == QLatin1String("DA"))
        return numeric && ((row == 0 && number == 0) || (row == 1 && in(number, 1, 16)));
    if (row < 1)
        return false;
    if (quadro == QLatin1String("DB"))
        return numeric ? in(number, 1, 183)
                       : (col == QLatin1String("A07") || col == QLatin1String("A10") ||
                          (QStringLiteral("AB").contains(col.at(0)) &&
                           QList<int>{80, 81, 82, 92, 93, 94, 12, 13, 14, 31, 32, 40}.contains(
                               number)));
    if (quadro == QLatin1String("DC"))
        return numeric ? in(number, 1, 84) && number != 22 && number != 36
                       : (QStringList{QStringLiteral("A22"), QStringLiteral("B22"),
                                      QStringLiteral("A36"), QStringLiteral("B36"),
                                      QStringLiteral("C36")}
                              .contains(col));
    if (quadro == QLatin1String("DD"))
        return numeric && row == 1 && in(number, 1, 73);
    return false;
}

// A record E, F, G or H: its header fields, slots of a known code each, a continuation only after
// a slot of the same code, blanks after the last slot.
inline void expectWellFormed(const QString &record)
{
    ASSERT_EQ(record.size(), 1898);
    const QChar type = record.at(0);
    EXPECT_TRUE(QStringLiteral("EFGH").contains(type)) << record.left(30).toStdString();
    EXPECT_TRUE(record.mid(17, 8).toLongLong() > 0) << "module " << record.mid(17, 8).toStdString();
    const QList<Slot> found = slotsOf(record);
    EXPECT_FALSE(found.isEmpty());
    QString last;
    for (const Slot &s : found) {
        EXPECT_TRUE(codeInLayout(type, s.code)) << type.toLatin1() << " " << s.code.toStdString();
        if (s.value.startsWith(QLatin1Char('+'))) {
            EXPECT_EQ(s.code, last) << "continuation of another field";
        }
        last = s.code;
    }
    const int end = 89 + int(found.size()) * 24;
    EXPECT_EQ(record.mid(end, 1897 - end).trimmed(), QString());
}

inline QString cf16(const QString &cf)
{
    return cf.leftJustified(16, QLatin1Char(' '));
}

} // namespace txtest
