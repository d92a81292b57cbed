#pragma once

// A small payroll export for the import tests: declaration 001 with an agent 005, payees of both
// (one of them an heir), employee and self-employment certifications and section ST lines.

#include "export_builder.h"

#include "db/database.h"

#include <QMap>
#include <QStringList>

namespace txtest {

inline const QString CFD_001 = QStringLiteral("01234567890"); // a partita IVA
inline const QString CFS_005 = QStringLiteral("09876543210");
inline const QString PAYEE_A = QStringLiteral("RSSMRA80A01H501U");
inline const QString PAYEE_B = QStringLiteral("BNCLGU75B02F205X");
inline const QString PAYEE_D = QStringLiteral("VRDGPP40C03L219Y"); // deceased
inline const QString PAYEE_H = QStringLiteral("VRDNNA70D44L219Z"); // heir of D
inline const QString FREE_P = QStringLiteral("GLLPLA60E05H501W");
inline const QString FREE_Q = QStringLiteral("12345678901");

// The fiscal-code form of keys.
QString key16(const QString &code);

ExportRecord coverPage(const QString &codazi, const QString &cfd, const QString &name);
ExportRecord agent(const QString &codazi, const QString &cfs, const QString &presentedBy);
ExportRecord payee(const QString &codazi, const QString &cfp, const QString &surname,
                   const QString &type = QStringLiteral("D"), const QString &deceased = {});
ExportRecord freelance(const QString &cfp, const QString &surname);
ExportRecord fee(const QString &codazi, const QString &cfd, const QString &cfs, const QString &cfp,
                 double gross);
ExportRecord stLine(const QString &codazi, const QString &cfd, const QString &cfs,
                    const QString &period, double withheld);

// The four records of one employee certification.
struct Certification
{
    ExportRecord part1, part2, part3, part4;
};
Certification certification(const QString &codazi, const QString &cfd, const QString &cfs,
                            const QString &cfp, double income);
void writeCertifications(const QString &folder, const QList<Certification> &certifications);

// Writes the whole small export into the folder.
void writeSampleExport(const QString &folder);
// QUADST.T07 of the sample written again longer: its two lines and a third after them.
void writeLongerSectionSt(const QString &folder);
// The export files in the folder, whatever the case of their names, by name.
QStringList exportFiles(const QString &folder);

// Every row of the tables an import writes, as sortable text without the numbers the database
// gives (SEQ), so that two databases can be compared row for row.
QStringList dumpTables(db::Database &database);

// The rows of a table that match a condition, each as a map of column to value.
QList<QVariantMap> rowsOf(db::Database &database, const QString &table, const QString &where = {},
                          const QVariantList &params = {});

} // namespace txtest
