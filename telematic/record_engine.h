#pragma once

// The record engine of the non-positional records E, F, G and H: a header that names the
// declaration, the module and the payee, field slots of 24 characters with continuation fields for
// long values, at most 75 slots a record, and the staging of every closed record in
// SUPPMAGNETICO with its running number.

#include <QByteArray>
#include <QString>

inline constexpr int RECORD_LENGTH = 1898;
inline constexpr int HEADER_LENGTH = 89;
inline constexpr int SLOT_LENGTH = 24;
inline constexpr int MAX_SLOTS = 75;

void APRIRECORDPERC();
void APRIRECORDQUADRO();
void COMPONICAMPO(const QString &value, double row, const QString &column);
void AGGIUNGICAMPO();
void CHIUDIRECORD();

namespace db {
class Prepared;
}

// The statements of a staging run: kept from the run's beginning to its end, so that a statement
// run for every record or every declaration is prepared once.
void prepareStaging();
void releaseStaging();
// The run's statement for `sql`, prepared on its first use; none outside a run, where the caller
// prepares its own.
db::Prepared *runStatement(const QString &sql);

// Adds one staged row for the current declaration (CODAZI, CFD, CAMPO, SERVIZIO) and counts it.
// Record B stages itself through this too; `flagPosition` is the part flag (1 to 5) it sets, 0
// for none.
void stageRecord(const QString &record, int flagPosition);

// codepage::upper, with the printable ASCII text most records are made of upper-cased in place.
QString upperCase(const QString &text);

// The bytes of a record line as the files hold it: codepage::encodeRecord of upperCase(line).
QByteArray recordBytes(const QString &line);
