#include "codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace codepage {

QString decode(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encode(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    QByteArray out;
    out.reserve(text.size());
    // One character at a time, so that a character the code page lacks takes exactly one byte.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        QByteArray one = encoder.isValid() ? QByteArray(encoder.encode(QString(c))) : QByteArray();
        if (!encoder.isValid() && c.unicode() <= 0xFF)
            one = QByteArray(1, char(c.unicode()));
        if (encoder.hasError() || one.size() != 1) {
            encoder.resetState();
            out.append('?');
        } else {
            out.append(one);
        }
    }
    return out;
}

} // namespace codepage
