// Fields read from rows that walks, seeks and queries read many at a time: every reading gives
// what the engine holds, whatever the value's storage type, and what the program saw of a row is
// what an update is checked against.

#include "db/database.h"
#include "db/prepared.h"
#include "schema_database.h"

#include "vb.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using db::Database;
using db::DbError;
using db::Recordset;

using dbtest::errorOf;

namespace {

// V has no declared type, so each value keeps the storage type it was written with.
const char *kSchema = R"(
CREATE TABLE VALS (K TEXT COLLATE NOCASE NOT NULL, V, W TEXT);
CREATE UNIQUE INDEX VALS__CHIAVE ON VALS (K);
INSERT INTO VALS VALUES ('a01', 42, 'uno');
INSERT INTO VALS VALUES ('a02', -9007199254740993, 'due');
INSERT INTO VALS VALUES ('a03', 3.25, 'tre');
INSERT INTO VALS VALUES ('a04', 2.0, NULL);
INSERT INTO VALS VALUES ('a05', 'città già più', '');
INSERT INTO VALS VALUES ('a06', '1.234,5', 'sei');
INSERT INTO VALS VALUES ('a07', '', 'sette');
INSERT INTO VALS VALUES ('a08', X'00FF41', 'otto');
INSERT INTO VALS VALUES ('a09', X'', 'nove');
INSERT INTO VALS VALUES ('a10', X'3132', 'dieci');
INSERT INTO VALS VALUES ('a11', NULL, 'undici');
INSERT INTO VALS VALUES ('a12', 'testo', 'dodici');
INSERT INTO VALS VALUES ('A13', 1e300, 'tredici');
CREATE TABLE CERT (CODAZI TEXT COLLATE NOCASE NOT NULL, CFP TEXT COLLATE NOCASE NOT NULL, NOME);
CREATE UNIQUE INDEX CERT__CHIAVE ON CERT (CODAZI, CFP);
)";

// A field as the engine gives it, read straight from a statement of its own.
struct Expected
{
    QVariant value;
    QString text;
    int numberError = 0;
    double number = 0;
};

QVariant engineValue(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const char *p = static_cast<const char *>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default:
        return QVariant();
    }
}

Expected expectedOf(const QVariant &v)
{
    Expected e;
    e.value = v;
    e.text = db::textOf(v);
    if (v.isNull()) {
        e.numberError = db::ErrInvalidUseOfNull;
    } else if (v.typeId() == QMetaType::QString) {
        if (vb::IsNumeric(v.toString()))
            e.number = vb::CDbl(v.toString());
        else
            e.numberError = 13;
    } else {
        e.number = v.toDouble();
    }
    return e;
}

class CompactRows : public dbtest::SchemaDatabase
{
protected:
    CompactRows() : SchemaDatabase(kSchema) {}

    // Every field of the table's rows, by key.
    QHash<QString, QList<Expected>> engineRows()
    {
        QHash<QString, QList<Expected>> rows;
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(database.handle(), "SELECT K, V, W FROM VALS", -1, &st, nullptr),
            SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QList<Expected> fields;
            for (int i = 0; i < 3; ++i)
                fields << expectedOf(engineValue(st, i));
            rows.insert(fields[0].text, fields);
        }
        sqlite3_finalize(st);
        return rows;
    }

    // Reads every field of the current row in every way the programs read one.
    static void checkRow(Recordset &rs, const QList<Expected> &fields)
    {
        static const char *const names[] = {"K", "V", "W"};
        for (int f = 0; f < 3; ++f) {
            SCOPED_TRACE(names[f]);
            const Expected &e = fields[f];
            const int place = rs.fieldIndex(names[f]);
            const QString name = QString::fromLatin1(names[f]);
            for (const QVariant &v : {rs.value(name), rs.value(names[f]), rs.fieldValue(place)}) {
                EXPECT_EQ(v.typeId(), e.value.typeId());
                EXPECT_EQ(v.isNull(), e.value.isNull());
                EXPECT_EQ(v, e.value);
                if (v.typeId() == QMetaType::QString) {
                    EXPECT_EQ(v.toString().isNull(), e.value.toString().isNull());
                }
                if (v.typeId() == QMetaType::QByteArray) {
                    EXPECT_EQ(v.toByteArray().isNull(), e.value.toByteArray().isNull());
                }
            }
            // The stored bytes are given for a text alone.
            QByteArrayView bytes;
            ASSERT_EQ(rs.fieldUtf8(place, bytes), e.value.typeId() == QMetaType::QString);
            if (e.value.typeId() == QMetaType::QString) {
                EXPECT_EQ(QString::fromUtf8(bytes), e.text);
            }
            for (const QString &t : {rs.text(name), rs.text(names[f]), rs.fieldText(place)}) {
                EXPECT_EQ(t, e.text);
                EXPECT_EQ(t.isNull(), e.text.isNull());
            }
            const std::function<double()> readings[] = {[&] { return rs.number(name); },
                                                        [&] { return rs.number(names[f]); },
                                                        [&] { return rs.fieldNumber(place); }};
            for (const auto &read : readings) {
                double n = 0;
                EXPECT_EQ(errorOf([&] { n = read(); }), e.numberError);
                if (e.numberError == 0) {
                    EXPECT_EQ(n, e.number);
                }
            }
        }
    }
};

// The same rows reached by walks both ways, by seeks in key order and out of it, and by an
// editable query and a read-only one.
TEST_F(CompactRows, EveryReadingGivesWhatTheEngineHolds)
{
    const QHash<QString, QList<Expected>> rows = engineRows();
    ASSERT_EQ(rows.size(), 13);
    QStringList keys = rows.keys();
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    auto visit = [&](Recordset &rs, int &count) {
        const QString key = rs.text("K");
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(rows.contains(key));
        checkRow(rs, rows.value(key));
        ++count;
    };

    const struct
    {
        const char *name;
        std::function<void(Recordset &, int &)> reach;
    } ways[] = {
        {"walk forwards",
         [&](Recordset &rs, int &count) {
             for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                 visit(rs, count);
         }},
        {"walk backwards",
         [&](Recordset &rs, int &count) {
             for (rs.moveLast(); !rs.bof(); rs.movePrevious())
                 visit(rs, count);
         }},
        {"seeks in key order",
         [&](Recordset &rs, int &count) {
             for (const QString &k : keys) {
                 rs.seek({k});
                 ASSERT_FALSE(rs.noMatch());
                 visit(rs, count);
             }
         }},
        {"seeks in reverse order",
         [&](Recordset &rs, int &count) {
             for (auto k = keys.crbegin(); k != keys.crend(); ++k) {
                 rs.seek({*k});
                 ASSERT_FALSE(rs.noMatch());
                 visit(rs, count);
             }
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        Recordset rs = database.openTable(QStringLiteral("VALS"));
        rs.setIndex(QStringLiteral("CHIAVE"));
        int count = 0;
        way.reach(rs, count);
        EXPECT_EQ(count, 13);
        rs.close();
    }
    for (const char *sql : {"SELECT K, V, W FROM VALS ORDER BY K",
                            "SELECT DISTINCT K, V, W FROM VALS ORDER BY K DESC"}) {
        SCOPED_TRACE(sql);
        Recordset rs = database.openQuery(QString::fromLatin1(sql));
        int count = 0;
        for (; !rs.eof(); rs.moveNext())
            visit(rs, count);
        EXPECT_EQ(count, 13);
        for (rs.movePrevious(); !rs.bof(); rs.movePrevious())
            visit(rs, count);
        EXPECT_EQ(count, 26);
        rs.close();
    }
}

// An edit is read from what the program set; once cancelled or stored, from the row again.
TEST_F(CompactRows, AnEditedFieldIsReadFromTheEdit)
{
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "stored" : "cancelled");
        Recordset rs = database.openTable(QStringLiteral("VALS"));
        rs.setIndex(QStringLiteral("CHIAVE"));
        rs.seek({QStringLiteral("a05")});
        ASSERT_EQ(rs.text("V"), QStringLiteral("città già più"));
        rs.edit();
        EXPECT_EQ(rs.text("V"), QStringLiteral("città già più"));
        QByteArrayView bytes;
        EXPECT_FALSE(rs.fieldUtf8(rs.fieldIndex("V"), bytes));
        rs.setValue(QStringLiteral("V"), 7.5);
        rs.setValue(QStringLiteral("W"), QVariant());
        EXPECT_EQ(rs.value("V"), QVariant(7.5));
        EXPECT_EQ(rs.fieldText(rs.fieldIndex("V")), vb::CStr(7.5));
        EXPECT_EQ(rs.fieldNumber(rs.fieldIndex("V")), 7.5);
        EXPECT_FALSE(rs.value("W").isValid());
        EXPECT_EQ(errorOf([&] { rs.number("W"); }), db::ErrInvalidUseOfNull);
        if (store)
            rs.update();
        else
            rs.cancelUpdate();
        EXPECT_EQ(rs.value("V"), store ? QVariant(7.5) : QVariant(QStringLiteral("città già più")));
        EXPECT_EQ(rs.value("W").isValid(), !store);
        // The next row, read ahead with this one, is as the engine holds it.
        rs.moveNext();
        EXPECT_EQ(rs.text("K"), QStringLiteral("a06"));
        EXPECT_EQ(rs.text("V"), QStringLiteral("1.234,5"));
        EXPECT_EQ(rs.number("V"), 1234.5);
        rs.close();
    }
}

// The row is reached, some fields are read, another program writes W, and the row is reached
// again, twice, before the program edits W. Sought again directly, the row is read afresh and
// the edit is refused exactly when the program saw W before the other program changed it and not
// since; passing over another row and back is a new look at the row.
TEST_F(CompactRows, UpdateIsCheckedAgainstWhatWasSeenOfEachField)
{
    enum Reach { Seek, WalkBack, Query };
    const struct
    {
        const char *name;
        Reach reach;
        bool readW;        // W read before the other program writes
        const char *other; // what the other program writes into W
        bool readAgain;    // W read again after the row is reached again
        int error;
    } cases[] = {
        {"seek: W seen, then changed", Seek, true, "altro", false, db::ErrWriteConflict},
        {"seek: W seen, changed, seen again", Seek, true, "altro", true, 0},
        {"seek: only V seen, W changed", Seek, false, "altro", false, 0},
        {"seek: W seen, written back as it was", Seek, true, "sei", false, 0},
        {"walk: W seen, then changed", WalkBack, true, "altro", false, 0},
        {"walk: W seen, changed, seen again", WalkBack, true, "altro", true, 0},
        {"query: W seen, then changed", Query, true, "altro", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        database.execute(QStringLiteral("UPDATE VALS SET W = 'sei' WHERE K = 'a06'"));
        Recordset rs;
        auto reach = [&] {
            switch (c.reach) {
            case Seek:
                rs.seek({QStringLiteral("a06")});
                break;
            case WalkBack:
                rs.moveNext();
                rs.movePrevious();
                break;
            case Query:
                rs.moveLast();
                rs.moveFirst();
                rs.moveNext();
                break;
            }
            ASSERT_EQ(rs.text("K"), QStringLiteral("a06"));
        };
        if (c.reach == Query) {
            rs = database.openQuery(QStringLiteral("SELECT * FROM VALS WHERE K >= ? ORDER BY K"),
                                    {QStringLiteral("a05")});
            rs.moveNext();
        } else {
            rs = database.openTable(QStringLiteral("VALS"));
            rs.setIndex(QStringLiteral("CHIAVE"));
            rs.seek({QStringLiteral("a06")});
        }
        ASSERT_EQ(rs.text("K"), QStringLiteral("a06"));
        rs.text("V");
        if (c.readW) {
            EXPECT_EQ(rs.text("W"), QStringLiteral("sei"));
        }
        Database other = Database::open(path);
        other.execute(QStringLiteral("UPDATE VALS SET W = ? WHERE K = 'a06'"),
                      {QString::fromLatin1(c.other)});
        other.close();
        reach();
        reach();
        if (c.readAgain) {
            EXPECT_EQ(rs.text("W"), QString::fromLatin1(c.other));
        }
        const int error = errorOf([&] {
            db::PendingEditGuard guard(rs);
            rs.edit();
            rs.setValue(QStringLiteral("W"), QStringLiteral("mio"));
            rs.update();
        });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT W FROM VALS WHERE K = 'a06'")).toString(),
                  c.error ? QString::fromLatin1(c.other) : QStringLiteral("mio"));
        rs.close();
    }
}

// Seeks in key order read the rows after the one found, company by company; walks and seeks
// mixed with them, found or missed, land where the engine's own order says, across companies.
TEST_F(CompactRows, SeeksAndStepsAcrossCompaniesLandWhereTheEngineSays)
{
    QStringList keys; // company and payee, in the index's order
    {
        db::Transaction t(database);
        for (int company = 1; company <= 9; ++company) {
            const QString code = QString::number(company).rightJustified(3, QLatin1Char('0'));
            // Companies of 0, 1 and many payees.
            const int payees = company % 3 == 0 ? 0 : company % 3 == 1 ? 1 : 45;
            for (int p = 0; p < payees; ++p) {
                const QString cfp = QStringLiteral("P%1").arg(p, 3, 10, QLatin1Char('0'));
                database.execute(
                    QStringLiteral("INSERT INTO CERT (CODAZI, CFP, NOME) VALUES (?, ?, ?)"),
                    {code, cfp, code + cfp});
                keys << code + cfp;
            }
        }
        t.commit();
    }
    Recordset rs = database.openTable(QStringLiteral("CERT"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    // A fixed sequence of moves: mostly seeks in order, with payees missed at a company's end
    // and in companies without payees, and steps forwards and back.
    quint32 state = 12345;
    auto next = [&state](quint32 n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    int at = -1; // where the engine's order puts the recordset, -1 nowhere
    int position = 0;
    for (int move = 0; move < 1500; ++move) {
        SCOPED_TRACE(move);
        const quint32 kind = next(20);
        if (kind < 14 || at < 0) {
            // The next payee, or a jump a little ahead; sometimes one past the company's last.
            position = std::min(int(position + (kind < 10 ? 1 : next(6))), int(keys.size()) + 2);
            QString code, cfp;
            if (position < keys.size() && kind != 13) {
                code = keys.at(position).left(3);
                cfp = keys.at(position).mid(3);
            } else {
                code = QString::number(next(10) + 1).rightJustified(3, QLatin1Char('0'));
                cfp = QStringLiteral("P999");
            }
            rs.seek({code, kind == 12 ? cfp.toLower() : cfp});
            const int found = int(keys.indexOf(code + cfp));
            ASSERT_EQ(rs.noMatch(), found < 0) << qPrintable(code + cfp);
            if (found >= 0) {
                at = found;
                ASSERT_EQ(rs.text("NOME"), keys.at(at));
            } else {
                at = -1;
            }
            if (position >= keys.size())
                position = 0;
        } else if (kind < 18) {
            rs.moveNext();
            ++at;
            ASSERT_EQ(rs.eof(), at >= keys.size());
            if (at >= keys.size()) {
                at = -1;
                position = 0;
            } else {
                ASSERT_EQ(rs.text("NOME"), keys.at(at));
                position = at;
            }
        } else {
            rs.movePrevious();
            --at;
            ASSERT_EQ(rs.bof(), at < 0);
            if (at >= 0) {
                ASSERT_EQ(rs.text("NOME"), keys.at(at));
                position = at;
            } else {
                position = 0;
            }
        }
    }
    rs.close();
}

// Inside a write transaction no other program can commit, so rows read in it are served while
// it lasts; what another program committed before it began, or between two of them, is seen.
TEST_F(CompactRows, RowsReadInWriteTransactionsSeeWhatWasCommittedBefore)
{
    {
        db::Transaction t(database);
        for (int p = 0; p < 40; ++p)
            database.execute(
                QStringLiteral("INSERT INTO CERT (CODAZI, CFP, NOME) VALUES (?, ?, ?)"),
                {QStringLiteral("001"), QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0')),
                 QStringLiteral("n%1").arg(p)});
        t.commit();
    }
    auto rename = [&](int p) {
        Database other = Database::open(path);
        other.execute(QStringLiteral("UPDATE CERT SET NOME = 'renamed' WHERE CFP = ?"),
                      {QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0'))});
        other.close();
    };
    auto seek = [](Recordset &rs, int p) {
        rs.seek({QStringLiteral("001"), QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0'))});
        EXPECT_FALSE(rs.noMatch());
        return rs.text("NOME");
    };
    Recordset rs = database.openTable(QStringLiteral("CERT"));
    rs.setIndex(QStringLiteral("CHIAVE"));
    // Seeks in order read rows ahead, outside any transaction.
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(seek(rs, p), QStringLiteral("n%1").arg(p));
    rename(10);
    // A write that names its table alone leaves rows of other tables read ahead as they are.
    db::Prepared insert(database, QStringLiteral("INSERT INTO VALS (K) VALUES (?)"));
    database.execute(QStringLiteral("BEGIN"));
    insert.bind(1, QStringLiteral("t1"));
    insert.execute();
    EXPECT_EQ(seek(rs, 10), QStringLiteral("renamed"));
    for (int p = 11; p < 20; ++p)
        EXPECT_EQ(seek(rs, p), QStringLiteral("n%1").arg(p));
    database.execute(QStringLiteral("COMMIT"));
    rename(20);
    database.execute(QStringLiteral("BEGIN"));
    insert.bind(1, QStringLiteral("t2"));
    insert.execute();
    EXPECT_EQ(seek(rs, 20), QStringLiteral("renamed"));
    for (int p = 21; p < 30; ++p)
        EXPECT_EQ(seek(rs, p), QStringLiteral("n%1").arg(p));
    database.execute(QStringLiteral("ROLLBACK"));
    rename(30);
    EXPECT_EQ(seek(rs, 30), QStringLiteral("renamed"));
    rs.close();
}

} // namespace
