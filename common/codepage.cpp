#include "codepage.h"

#include <array>

namespace codepage {

namespace {

// Bytes 0x80 to 0x9F; 0 where the code page defines no character.
constexpr std::array<char16_t, 32> HIGH_CONTROLS = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a character, or -1 when the code page has none.
int byteOf(char16_t c)
{
    if (c < 0x80 || c >= 0xA0) {
        if (c <= 0xFF)
            return c;
    } else if (HIGH_CONTROLS[c - 0x80] == 0) {
        return c; // an undefined byte read back as its control character
    }
    for (std::size_t i = 0; i < HIGH_CONTROLS.size(); ++i)
        if (HIGH_CONTROLS[i] != 0 && HIGH_CONTROLS[i] == c)
            return int(0x80 + i);
    return -1;
}

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

bool forbiddenInField(QChar c)
{
    return isControl(c.unicode()) || c.unicode() == 0xFFFD;
}

QString decode(const QByteArray &bytes)
{
    // Written in place: an import decodes every byte of the export, and appending a character at
    // a time costs more than the rest of the decoding.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char b : bytes) {
        const uchar u = uchar(b);
        const char16_t high = u >= 0x80 && u < 0xA0 ? HIGH_CONTROLS[u - 0x80] : 0;
        *out++ = high != 0 ? high : char16_t(u);
    }
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // A character outside the basic plane is two code units and becomes "??", keeping the record
    // as long in bytes as it is in characters.
    for (const QChar c : text) {
        const int b = byteOf(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QByteArray encodeRecord(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = isControl(c.unicode()) ? -1 : byteOf(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString upper(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QString capital = QString(c).toUpper();
        if (capital.size() == 1 && byteOf(capital.at(0).unicode()) >= 0)
            c = capital.at(0);
    }
    return out;
}

} // namespace codepage
