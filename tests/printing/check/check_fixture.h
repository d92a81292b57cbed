#pragma once

// An office for the reconciliation forms: the drawn page images in its programs folder, the
// recording printer in place, a few companies, and builders for their payees, agents and
// certifications.

#include "check/stplasqu_window.h"
#include "tests/printing/print_window_fixture.h"

#include <utility>

namespace checktest {

using printtest::CF_COMPANY;
using printtest::CF_OTHER;
using printtest::CF_PERSON;

// A field of a certification table and its value.
using Value = std::pair<const char *, QVariant>;

inline void addPayee(const QString &codazi, const QString &cfp, const QString &type = {},
                     const QString &deceased = {})
{
    DATABASE.execute(QStringLiteral("INSERT INTO PERCETTORI (CODAZI, CFP, PERC_1, PERC_11, "
                                    "PERC_13) VALUES (?, ?, ?, ?, ?)"),
                     {codazi, cfp, QStringLiteral("COGNOME"), type, deceased});
}

inline void addAgent(const QString &codazi, const QString &cfs, const QString &presenter)
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO ANAGSOSTITUTI (CODAZI, CFS, ASOST_10) VALUES (?, ?, ?)"),
        {codazi, cfs, presenter});
}

// Sets fields of one row; the names are the test's own constants.
inline void setFields(const QString &table, qint64 seq, const QList<Value> &values)
{
    for (const auto &[field, value] : values) {
        if (QString::fromLatin1(field).startsWith(table.mid(6) + u'_'))
            DATABASE.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE SEQ = ?")
                                 .arg(table, QString::fromLatin1(field)),
                             {value, seq});
    }
}

// An employee certification: one row in each of its four tables under one SEQ; each value goes
// into the table its field's name belongs to.
inline qint64 addEmployee(const QString &codazi, const QString &cfd, const QString &cfs,
                          const QString &cfp, const QList<Value> &values = {},
                          const QVariant &printed = {})
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLDIP1 (CODAZI, CFD, CFS, CFP, LDIP1_57) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {codazi, cfd, cfs, cfp, printed});
    const qint64 seq =
        DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLDIP1")).toLongLong();
    for (const char *table : {"QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        DATABASE.execute(QStringLiteral("INSERT INTO %1 (CODAZI, CFD, CFS, CFP, SEQ) VALUES (?, ?, "
                                        "?, ?, ?)")
                             .arg(QString::fromLatin1(table)),
                         {codazi, cfd, cfs, cfp, seq});
    for (const char *table : {"QUADROLDIP1", "QUADROLDIP2", "QUADROLDIP3", "QUADROLDIP4"})
        setFields(QString::fromLatin1(table), seq, values);
    return seq;
}

inline qint64 addSelfEmployed(const QString &codazi, const QString &cfd, const QString &cfs,
                              const QString &cfp, const QList<Value> &values = {},
                              const QVariant &printed = {})
{
    DATABASE.execute(QStringLiteral("INSERT INTO QUADROLAUT (CODAZI, CFD, CFS, CFP, LAUT_14) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {codazi, cfd, cfs, cfp, printed});
    const qint64 seq =
        DATABASE.scalar(QStringLiteral("SELECT MAX(SEQ) FROM QUADROLAUT")).toLongLong();
    for (const auto &[field, value] : values)
        DATABASE.execute(QStringLiteral("UPDATE QUADROLAUT SET %1 = ? WHERE SEQ = ?")
                             .arg(QString::fromLatin1(field)),
                         {value, seq});
    return seq;
}

// The office with its database open, for the tests of what needs no window.
class OfficeTest : public ::testing::Test
{
public:
    void SetUp() override { office.openYearDatabase(); }
    printtest::RecordingScope rec;
    txtest::TempArchive office;
};

// The window loaded as the program loads it; the rows a test wants are added in prepare().
class CheckWindowTest : public printtest::WindowTest<STPLASQU>
{
public:
    // Everything chosen for a print of the given kind (1 employee, 2 self-employment).
    void choose(int kind)
    {
        click(QStringLiteral("cmdseltutti"));
        click(kind == 1 ? QStringLiteral("Option5_1") : QStringLiteral("Option5_2"));
    }
};

} // namespace checktest
