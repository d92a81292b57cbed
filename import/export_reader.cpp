#include "export_reader.h"

#include "codepage.h"
#include "masks.h"
#include "platform/files.h"
#include "vb.h"

#include <QFileInfo>
#include <charconv>

namespace payroll {

namespace {

constexpr qint64 CHUNK_BYTES = 256 * 1024;

QStringView trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

QString zeroFilled(QStringView text, int width)
{
    const QStringView t = trimmed(text);
    if (t.size() >= width)
        return t.right(width).toString();
    return QString(width - t.size(), u'0') + t.toString();
}

// The one form the payroll program writes an amount in: digits, an optional sign before or after
// them and at most one decimal comma. A dot is refused rather than read as a thousands separator,
// which would store "12.50" a hundred times too large.
bool readPlainAmount(QStringView t, double &value)
{
    char buffer[64];
    int n = 0;
    qsizetype b = 0, e = t.size();
    bool negative = false;
    if (b < e && (t[b] == u'-' || t[b] == u'+')) {
        negative = t[b] == u'-';
        ++b;
    } else if (e > b && (t[e - 1] == u'-' || t[e - 1] == u'+')) {
        negative = t[e - 1] == u'-';
        --e;
    }
    if (negative)
        buffer[n++] = '-';
    bool digits = false, comma = false;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = t[i].unicode();
        if (n >= int(sizeof buffer) - 1)
            return false;
        if (c >= u'0' && c <= u'9') {
            buffer[n++] = char(c);
            digits = true;
        } else if (c == u',' && !comma) {
            buffer[n++] = '.';
            comma = true;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    const auto result = std::from_chars(buffer, buffer + n, value);
    if (result.ec != std::errc() || result.ptr != buffer + n)
        return false;
    if (value == 0)
        value = 0; // no negative zero
    return true;
}

QString fieldFault(const ExportLayout &layout, const ExportField &field, qint64 recordNumber,
                   const QString &what, const QString &value)
{
    return QStringLiteral("Il file %1 contiene al record %2 %3 nel campo %4 (posizione %5): "
                          "\"%6\"")
        .arg(QString::fromLatin1(layout.fileName))
        .arg(recordNumber)
        .arg(what, QString::fromLatin1(field.name))
        .arg(field.from)
        .arg(value);
}

QVariant amountValue(const ExportLayout &layout, const ExportField &field, QStringView raw,
                     qint64 recordNumber)
{
    const QStringView t = trimmed(raw);
    // The payroll program writes every amount as a number; a blank one is taken as nothing paid.
    if (t.isEmpty())
        return 0.0;
    double value = 0;
    if (readPlainAmount(t, value))
        return value;
    throw ExportError(fieldFault(layout, field, recordNumber,
                                 QStringLiteral("un importo non valido"), raw.toString()));
}

// Characters that no field of an export may hold: the control characters, and what the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D decode to C1 controls or to the replacement
// character). They would reach the printed forms and the telematic file as they stand.
bool forbidden(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F) || u == 0xFFFD;
}

void checkCharacters(const ExportLayout &layout, const ExportField &field, QStringView raw,
                     qint64 recordNumber)
{
    for (const QChar c : raw) {
        if (!forbidden(c))
            continue;
        QString shown;
        for (const QChar v : raw)
            shown += forbidden(v) ? QChar(u'?') : v;
        // A byte the code page leaves undefined may come back as the replacement character,
        // whose own code says nothing of the file.
        const QString what =
            c.unicode() <= 0xFF
                ? QStringLiteral("un carattere non ammesso (codice %1)")
                      .arg(QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper())
                : QStringLiteral("un carattere non ammesso");
        throw ExportError(fieldFault(layout, field, recordNumber, what, shown));
    }
}

QVariant countValue(QStringView raw)
{
    // The shared test of what looks like a number; the number is then read as the Italian
    // settings read it.
    const QVariant checked = VALORENUMERICO(raw.toString());
    if (checked.typeId() != QMetaType::QString)
        return 0;
    const QString text = trimmed(raw).toString();
    if (!vb::IsNumeric(text))
        return 0;
    const double v = vb::CDbl(text);
    // A whole count is kept as an integer, so that a text column stores its digits alone.
    if (v == qint64(v))
        return qint64(v);
    return v;
}

} // namespace

QString fiscalCodeKey(QStringView text)
{
    QString t = trimmed(text).toString();
    if (t.size() < 16)
        t += QString(16 - t.size(), u' ');
    return t;
}

QString companyCodeKey(QStringView text)
{
    return zeroFilled(text, 3);
}

void upperCaseInPlace(QString &text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                c = QChar(char16_t(u - 0x20));
            continue;
        }
        const QChar up = c.toUpper();
        // Capitals the code page has: the Latin-1 ones and Š, Œ, Ž, Ÿ.
        const char16_t v = up.unicode();
        if (v <= 0xFF || v == 0x160 || v == 0x152 || v == 0x17D || v == 0x178)
            c = up;
    }
}

ExportFile::ExportFile(const ExportLayout &layout, const QString &folder) : lay(&layout)
{
    filePath = platform::findFile(folder, QString::fromLatin1(layout.fileName));
    const QFileInfo info(filePath);
    present = info.exists() && info.isFile();
    if (present)
        bytes = info.size();
}

void ExportFile::load(qint64 first) const
{
    const int length = lay->recordLength;
    if (!file.isOpen()) {
        file.setFileName(filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw ExportError(QStringLiteral("Impossibile leggere il file %1: %2")
                                  .arg(filePath, file.errorString()));
    }
    const qint64 perChunk = std::max<qint64>(1, CHUNK_BYTES / length);
    const qint64 count = std::min(perChunk, recordCount() - first);
    if (!file.seek(first * length))
        throw ExportError(
            QStringLiteral("Impossibile leggere il file %1: %2").arg(filePath, file.errorString()));
    const QByteArray raw = file.read(count * length);
    if (raw.size() != count * length)
        throw ExportError(
            QStringLiteral("Il file %1 si e' accorciato durante la lettura.").arg(filePath));
    chunk = codepage::decode(raw);
    if (chunk.size() != raw.size()) {
        // Every byte is one character of the code page; should a decoder see it otherwise, decode
        // byte by byte so that positions keep counting characters.
        chunk.clear();
        chunk.reserve(raw.size());
        for (char b : raw) {
            const QString one = codepage::decode(QByteArray(1, b));
            // A byte the decoder cannot place stays a mark the field check refuses, never a
            // plain character that would pass for data.
            chunk += one.size() == 1 ? one.at(0) : QChar(QChar::ReplacementCharacter);
        }
    }
    upperCaseInPlace(chunk);
    chunkFirst = first;
    chunkCount = count;
}

QString ExportFile::record(qint64 i) const
{
    if (i < 0 || i >= recordCount())
        throw ExportError(QStringLiteral("Il file %1 non contiene il record %2.")
                              .arg(QString::fromLatin1(lay->fileName))
                              .arg(i + 1));
    if (chunkFirst < 0 || i < chunkFirst || i >= chunkFirst + chunkCount)
        load(i);
    return chunk.mid((i - chunkFirst) * lay->recordLength, lay->recordLength);
}

QVariant fieldValue(const ExportLayout &layout, const ExportField &field, QStringView record,
                    qint64 recordNumber)
{
    const QStringView raw =
        field.from > 0 ? record.mid(field.from - 1, field.length) : QStringView();
    checkCharacters(layout, field, raw, recordNumber);
    switch (field.rule) {
    case Rule::Text:
        return trimmed(raw).toString();
    case Rule::AsRead:
        return raw.toString();
    case Rule::Code:
        return zeroFilled(raw, field.length);
    case Rule::FiscalCode:
        return fiscalCodeKey(raw);
    case Rule::Amount:
        return amountValue(layout, field, raw, recordNumber);
    case Rule::Count:
        return countValue(raw);
    case Rule::Zero:
        return 0;
    case Rule::Constant:
        return QString::fromLatin1(field.constant);
    }
    return {};
}

void readFields(const ExportLayout &layout, QStringView record, qint64 recordNumber,
                QVariantList &values)
{
    values.clear();
    // Room for the key and number the importer appends to a certification's later parts.
    values.reserve(layout.fields.size() + 8);
    for (const ExportField &f : layout.fields)
        values.append(fieldValue(layout, f, record, recordNumber));
}

} // namespace payroll
