#pragma once

// The declarations of the staged file: one list line per declarant with its name and a mark for
// each part of the return that the file holds for it.

#include "db/database.h"
#include "load.h"

#include <QString>
#include <QStringList>

namespace reload {

struct StagedCopy;

inline const QString PREFISSODAACQUISIRE = QStringLiteral("- Dic. da acquisire - ");
inline const QString PREFISSOACQUISITA = QStringLiteral("- Dic. ACQUISITA    - ");
inline const QString NO_COVER_PAGE = QStringLiteral("Frontespizio non trovato");
inline const QString LIST_HEADING =
    QStringLiteral("                     C.F/DENOMINAZIONE                              "
                   "FRONTESPIZIO Q.ST Q.SX Q.L.DIP Q.L.AUT");

// The name a record B gives the list: surname, initial and "." for a natural person, the
// denomination otherwise; trimmed, blank-padded and cut to 30.
QString listName(const QString &recordB);

// A line of the list and where the staged rows of its declarant lie.
struct ListedDeclaration
{
    QString line;
    StagedRange rows;
};

// The lines of LISTADARICARICARE, in fiscal-code order, each with the prefix of a declaration
// still to load.
QList<ListedDeclaration> listDeclarations(db::Database &database);
// The same lines, taken from the intake's copy while the staging table is unchanged since it was
// kept; from the table otherwise.
QList<ListedDeclaration> listDeclarations(db::Database &database, const StagedCopy *intake);
QStringList declarationLines(db::Database &database);

// Parts of a list line read back by position.
QString lineFiscalCode(const QString &line); // columns 23-38
// Columns 103-106, trimmed: "(1)", "(2)" ... when the file carries more than one declaration of
// the fiscal code, in file order; empty otherwise.
QString lineOrdinal(const QString &line);
// Columns 23-69, trimmed, and the ordinal when there is one.
QString lineDescription(const QString &line);

} // namespace reload
