#pragma once

// The only way the builders of records E, F, G and H put a value into a record: each writer
// decides from the value whether the field is written at all (blank texts and zero amounts are
// left out), formats it for the 16 characters of a slot, leaves that text in the caller's value
// and hands it to the record engine.

#include <QString>

using ValueWriter = void (*)(double row, const QString &column, QString &value);

void SCRIVICAMPOTESTO(double row, const QString &column, QString &value);
void SCRIVICAMPOALFA(double row, const QString &column, QString &value);
void SCRIVICAMPOCF(double row, const QString &column, QString &value);
// Writes at (row, column) the agent field of a module of agent `cfs` in the declaration of `cfd`,
// where the module carries one (work_list_queries.h, agentField), and remembers it as the field
// written last; false where nothing is written.
bool writeAgentField(double row, const QString &column, const QString &cfs, const QString &cfd);
void SCRIVICAMPONUM(double row, const QString &column, QString &value);
inline void SCRIVICAMPONUM2(double r, const QString &c, QString &v)
{
    SCRIVICAMPONUM(r, c, v);
}
inline void SCRIVICAMPONUM3(double r, const QString &c, QString &v)
{
    SCRIVICAMPONUM(r, c, v);
}
inline void SCRIVICAMPONUM4(double r, const QString &c, QString &v)
{
    SCRIVICAMPONUM(r, c, v);
}
inline void SCRIVICAMPONUM5(double r, const QString &c, QString &v)
{
    SCRIVICAMPONUM(r, c, v);
}
void SCRIVICAMPON10(double row, const QString &column, QString &value);
void SCRIVICAMPON2(double row, const QString &column, QString &value);
void SCRIVICAMPON3(double row, const QString &column, QString &value);
void SCRIVICAMPON1(double row, const QString &column, QString &value);
void SCRIVICAMPON5(double row, const QString &column, QString &value);
void SCRIVICAMPON6(double row, const QString &column, QString &value);
void SCRIVICAMPOPOS(double row, const QString &column, QString &value);
void SCRIVICAMPONONZERO(double row, const QString &column, QString &value);
void SCRIVICAMPODEC(double row, const QString &column, QString &value);

// An amount as the text the builders hand to a writer: truncated to whole units, or with two
// decimals when SWNONTRONCATI is 1; right-justified in `nspace` into VALORECAMPO. An amount wider
// than its field (or than the 16 characters of a slot) is never cut: VALORECAMPO gets its whole
// text and IMPORTOECCEDENTE says so.
void CALCIMPORTI(double TABVALORE, int nspace);

// CALCIMPORTI(amount, width) handed to `writer`, as the builders do it; a zero amount that the
// writer would leave out is left out without making its texts, leaving the state as they do.
void writeAmount(ValueWriter writer, double row, const QString &column, double amount, int width);
