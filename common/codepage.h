#pragma once

#include <QByteArray>
#include <QString>

// Files in fixed-length records (payroll exports, telematic files) are bytes in the Windows code
// page 1252. A record is read as bytes and decoded before its fields are cut by character; an
// output record is built by characters and encoded at the end, one byte a character, so the
// record always has its exact length in bytes.
namespace codepage {

QString decode(const QByteArray &bytes);

// Each character on its own: one the code page lacks becomes "?". The five bytes the code page
// leaves undefined decode to the control characters of the same number and encode back to them.
QByteArray encode(const QString &text);

// A line of a fixed-record file: as encode(), and every control character (a tab, a line break,
// NUL, U+0081 read from an undefined byte) becomes "?" too, so that no value can break a record.
QByteArray encodeRecord(const QString &text);

// Whether a character may not stand in a field read from a file: a control character (CR, LF,
// NUL, 0x1A, DEL), or a byte the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D decode
// to the C1 controls, or to the replacement character). Such a character would reach the tables,
// the printed forms and the telematic file as it stands.
bool forbiddenInField(QChar c);

// Upper case character by character, as Windows upper-cases: a character whose capital is not a
// single character of the code page (ß, µ, ł) stays as it is, so the text keeps its length.
QString upper(const QString &text);

} // namespace codepage
