#pragma once

#include <QByteArray>
#include <QString>

// Files in fixed-length records (payroll exports, telematic files) are bytes in the Windows code
// page 1252. A record is read as bytes and decoded before its fields are cut by character; an
// output record is built by characters and encoded at the end, a character the code page lacks
// becoming "?", so the record always has its exact length in bytes.
namespace codepage {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

} // namespace codepage
