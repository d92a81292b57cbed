#include "export_reader.h"

#include "codepage.h"
#include "masks.h"
#include "platform/files.h"
#include "vb.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <string_view>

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
    // Most amounts have a few significant digits: they are read exactly without the library's
    // general parser, which gives the same number (see below).
    quint64 mantissa = 0;
    int significant = 0, whole = 0, decimals = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = t[i].unicode();
        if (n >= int(sizeof buffer) - 1)
            return false;
        if (c >= u'0' && c <= u'9') {
            buffer[n++] = char(c);
            digits = true;
            if (mantissa != 0 || c != u'0')
                ++significant;
            if (significant <= 15)
                mantissa = mantissa * 10 + (c - u'0');
            ++(comma ? decimals : whole);
        } else if (c == u',' && !comma) {
            buffer[n++] = '.';
            comma = true;
        } else {
            return false;
        }
    }
    if (!digits)
        return false;
    static constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (significant <= 15 && whole > 0 && (!comma || decimals > 0) &&
        decimals < int(std::size(POWERS))) {
        // Below 10^15 the digits are an exact double, as is a power of ten up to 10^22: one
        // division, rounded once, is the correctly rounded value from_chars gives.
        value = double(mantissa) / POWERS[decimals];
        if (negative)
            value = -value;
    } else {
        const auto result = std::from_chars(buffer, buffer + n, value);
        if (result.ec != std::errc() || result.ptr != buffer + n)
            return false;
    }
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

double amountValue(const ExportLayout &layout, const ExportField &field, QStringView raw,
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

// A stored date, year, month and day, names a day of the calendar as the entry windows accept it,
// or is all zeros: the blank date the layouts allow. Anything else would reach the windows, the
// printed forms and the telematic file as a day that does not exist.
bool isDateOrNone(std::string_view yyyymmdd)
{
    if (yyyymmdd.find_first_not_of('0') == std::string_view::npos)
        return true;
    const QString date = QString::fromUtf8(yyyymmdd.data(), qsizetype(yyyymmdd.size()));
    return date.size() == 8 &&
           !isWrongDate(date.mid(6, 2) + u'/' + date.mid(4, 2) + u'/' + date.left(4));
}

// Characters that no field of an export may hold.
using codepage::forbiddenInField;

void checkCharacters(const ExportLayout &layout, const ExportField &field, QStringView raw,
                     qint64 recordNumber)
{
    for (const QChar c : raw) {
        if (!forbiddenInField(c))
            continue;
        QString shown;
        for (const QChar v : raw)
            shown += forbiddenInField(v) ? QChar(u'?') : v;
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

// A field converted: a number, or a text appended to the caller's pool as UTF-8.
struct Converted
{
    FieldValue::Kind kind = FieldValue::Kind::Integer;
    qint64 integer = 0;
    double real = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

Converted integerOf(qint64 v)
{
    Converted c;
    c.integer = v;
    return c;
}

Converted realOf(double v)
{
    Converted c;
    c.kind = FieldValue::Kind::Real;
    c.real = v;
    return c;
}

// Plain ASCII, the bulk of every export, is copied as it stands; anything else goes through Qt's
// encoder.
void appendUtf8(std::string &pool, QStringView text)
{
    const std::size_t start = pool.size();
    pool.resize(start + std::size_t(text.size()));
    char *out = pool.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            pool.resize(start);
            const QByteArray utf8 = text.toUtf8();
            pool.append(utf8.constData(), std::size_t(utf8.size()));
            return;
        }
        out[i] = char(c);
    }
}

void appendLatin1(std::string &pool, const char *text)
{
    const std::size_t start = pool.size();
    for (const char *c = text; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80) {
            pool.resize(start);
            appendUtf8(pool, QString::fromLatin1(text));
            return;
        }
        pool.push_back(*c);
    }
}

// Where a text value begins in the pool, and its extent once written.
struct TextOut
{
    std::string &pool;
    std::size_t start = pool.size();
    Converted done() const
    {
        Converted c;
        c.kind = FieldValue::Kind::Text;
        c.offset = start;
        c.length = pool.size() - start;
        return c;
    }
};

Converted countValue(QStringView raw)
{
    // The shared test of what looks like a number; the number is then read as the Italian
    // settings read it.
    const QVariant checked = VALORENUMERICO(raw.toString());
    if (checked.typeId() != QMetaType::QString)
        return integerOf(0);
    const QString text = trimmed(raw).toString();
    if (!vb::IsNumeric(text))
        return integerOf(0);
    const double v = vb::CDbl(text);
    // A whole count is kept as an integer, so that a text column stores its digits alone.
    if (v == qint64(v))
        return integerOf(qint64(v));
    return realOf(v);
}

// The one conversion of a field, whichever form its value is wanted in.
Converted convert(const ExportLayout &layout, const ExportField &field, QStringView record,
                  qint64 recordNumber, std::string &pool)
{
    const QStringView raw =
        field.from > 0 ? record.mid(field.from - 1, field.length) : QStringView();
    checkCharacters(layout, field, raw, recordNumber);
    TextOut out{pool};
    switch (field.rule) {
    case Rule::Text:
        appendUtf8(pool, trimmed(raw));
        return out.done();
    case Rule::AsRead:
        appendUtf8(pool, raw);
        return out.done();
    case Rule::Code:
    case Rule::Date: {
        const QStringView t = trimmed(raw);
        if (t.size() >= field.length) {
            appendUtf8(pool, t.right(field.length));
        } else {
            pool.append(std::size_t(field.length - t.size()), '0');
            appendUtf8(pool, t);
        }
        const Converted c = out.done();
        if (field.rule == Rule::Date &&
            !isDateOrNone(std::string_view(pool).substr(c.offset, c.length)))
            throw ExportError(fieldFault(layout, field, recordNumber,
                                         QStringLiteral("una data non valida"), raw.toString()));
        return c;
    }
    case Rule::FiscalCode: {
        const QStringView t = trimmed(raw);
        appendUtf8(pool, t);
        if (t.size() < 16)
            pool.append(std::size_t(16 - t.size()), ' ');
        return out.done();
    }
    case Rule::Amount:
        return realOf(amountValue(layout, field, raw, recordNumber));
    case Rule::Count:
        return countValue(raw);
    case Rule::Zero:
        return integerOf(0);
    case Rule::Constant:
        appendLatin1(pool, field.constant);
        return out.done();
    }
    return integerOf(0);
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

ExportFile::ExportFile(const ExportLayout &layout, const QString &folder)
    : lay(&layout), folder(folder)
{
    lookAgain();
}

void ExportFile::lookAgain()
{
    file.close();
    chunk.clear();
    chunkFirst = -1;
    chunkCount = 0;
    filePath = platform::findFile(folder, QString::fromLatin1(lay->fileName));
    const QFileInfo info(filePath);
    present = info.exists() && info.isFile();
    bytes = present ? info.size() : 0;
    whole = true;
    if (!present)
        return;
    const qint64 tail = bytes % lay->recordLength;
    if (tail == 0)
        return;
    // A tail that cannot be read is taken for a cut record: the set is refused rather than
    // imported on a guess.
    QFile f(filePath);
    const QByteArray rest =
        f.open(QIODevice::ReadOnly) && f.seek(bytes - tail) ? f.read(tail) : QByteArray();
    whole = rest.size() == tail && std::all_of(rest.cbegin(), rest.cend(), [](char c) {
                return c == '\r' || c == '\n' || c == '\x1a';
            });
}

QByteArray ExportFile::recordBytes(qint64 first, qint64 count) const
{
    const int length = lay->recordLength;
    if (!file.isOpen()) {
        file.setFileName(filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw ExportError(QStringLiteral("Impossibile leggere il file %1: %2")
                                  .arg(filePath, file.errorString()));
    }
    if (!file.seek(first * length))
        throw ExportError(
            QStringLiteral("Impossibile leggere il file %1: %2").arg(filePath, file.errorString()));
    const QByteArray raw = file.read(count * length);
    if (raw.size() != count * length)
        throw ExportError(
            QStringLiteral("Il file %1 si e' accorciato durante la lettura.").arg(filePath));
    return raw;
}

qint64 ExportFile::recordsPerBlock() const
{
    return std::max<qint64>(1, CHUNK_BYTES / lay->recordLength);
}

std::size_t ExportFile::recordsHash() const
{
    const qint64 n = present ? recordCount() : 0;
    std::size_t hash = 0;
    for (qint64 first = 0; first < n; first += recordsPerBlock())
        hash =
            qHash(QByteArrayView(recordBytes(first, std::min(recordsPerBlock(), n - first))), hash);
    return hash;
}

QString ExportFile::decodeRecords(const QByteArray &raw)
{
    // Plain ASCII, as most blocks of the employee certifications are, is the same in the code page
    // and in Unicode: decoded and upper-cased in one pass.
    const char *bytes = raw.constData();
    const qsizetype size = raw.size();
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (ascii) {
        QString text(size, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = static_cast<unsigned char>(bytes[i]);
            out[i] = c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c;
        }
        return text;
    }
    QString text = codepage::decode(raw);
    if (text.size() != raw.size()) {
        // Every byte is one character of the code page; should a decoder see it otherwise, decode
        // byte by byte so that positions keep counting characters.
        text.clear();
        text.reserve(raw.size());
        for (char b : raw) {
            const QString one = codepage::decode(QByteArray(1, b));
            // A byte the decoder cannot place stays a mark the field check refuses, never a
            // plain character that would pass for data.
            text += one.size() == 1 ? one.at(0) : QChar(QChar::ReplacementCharacter);
        }
    }
    upperCaseInPlace(text);
    return text;
}

void ExportFile::load(qint64 first) const
{
    const qint64 count = std::min(recordsPerBlock(), recordCount() - first);
    chunk = decodeRecords(recordBytes(first, count));
    chunkFirst = first;
    chunkCount = count;
}

QString ExportFile::record(qint64 i) const
{
    return recordView(i).toString();
}

QStringView ExportFile::recordView(qint64 i) const
{
    if (i < 0 || i >= recordCount())
        throw ExportError(QStringLiteral("Il file %1 non contiene il record %2.")
                              .arg(QString::fromLatin1(lay->fileName))
                              .arg(i + 1));
    if (chunkFirst < 0 || i < chunkFirst || i >= chunkFirst + chunkCount)
        load(i);
    return QStringView(chunk).mid((i - chunkFirst) * lay->recordLength, lay->recordLength);
}

QVariant fieldValue(const ExportLayout &layout, const ExportField &field, QStringView record,
                    qint64 recordNumber)
{
    std::string pool;
    const Converted c = convert(layout, field, record, recordNumber, pool);
    switch (c.kind) {
    case FieldValue::Kind::Integer:
        return c.integer;
    case FieldValue::Kind::Real:
        return c.real;
    case FieldValue::Kind::Text:
        break;
    }
    return QString::fromUtf8(pool.data() + c.offset, qsizetype(c.length));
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

FieldValue FieldValue::ofInteger(qint64 v)
{
    FieldValue f;
    f.integer = v;
    return f;
}

FieldValue FieldValue::ofReal(double v)
{
    FieldValue f;
    f.kind = Kind::Real;
    f.real = v;
    return f;
}

FieldValue FieldValue::ofText(const char *utf8, qsizetype bytes)
{
    FieldValue f;
    f.kind = Kind::Text;
    f.text = utf8;
    f.length = quint32(bytes);
    return f;
}

QVariant FieldValue::toVariant() const
{
    switch (kind) {
    case Kind::Integer:
        return integer;
    case Kind::Real:
        return real;
    case Kind::Text:
        break;
    }
    return QString::fromUtf8(text, qsizetype(length));
}

QString FieldValue::toString() const
{
    return kind == Kind::Text ? QString::fromUtf8(text, qsizetype(length)) : toVariant().toString();
}

ExportRecords::ExportRecords(const ExportLayout &layout) : lay(&layout) {}

void ExportRecords::clear()
{
    whole = false;
    cells = {};
    kinds = {};
    bases = {};
    pool = {};
}

void ExportRecords::append(QStringView record, qint64 recordNumber)
{
    const std::size_t base = pool.size();
    const std::size_t first = cells.size();
    try {
        for (const ExportField &f : lay->fields) {
            const Converted c = convert(*lay, f, record, recordNumber, pool);
            Slot slot;
            switch (c.kind) {
            case FieldValue::Kind::Integer:
                slot.integer = c.integer;
                break;
            case FieldValue::Kind::Real:
                slot.real = c.real;
                break;
            case FieldValue::Kind::Text:
                // A record's texts are a few thousand bytes: offsets from its start fit.
                slot.text = {quint32(c.offset - base), quint32(c.length)};
                break;
            }
            cells.push_back(slot);
            kinds.push_back(c.kind);
        }
    } catch (...) {
        cells.resize(first);
        kinds.resize(first);
        pool.resize(base);
        throw;
    }
    bases.push_back(qint64(base));
}

void ExportRecords::readAll(const ExportFile &file)
{
    clear();
    const qint64 n = file.exists() ? file.recordCount() : 0;
    const int length = lay->recordLength;
    cells.reserve(std::size_t(n) * lay->fields.size());
    kinds.reserve(std::size_t(n) * lay->fields.size());
    bases.reserve(std::size_t(n));
    std::size_t hash = 0;
    try {
        for (qint64 first = 0; first < n; first += file.recordsPerBlock()) {
            const qint64 count = std::min(file.recordsPerBlock(), n - first);
            const QByteArray raw = file.recordBytes(first, count);
            hash = qHash(QByteArrayView(raw), hash);
            const QString text = ExportFile::decodeRecords(raw);
            for (qint64 j = 0; j < count; ++j)
                append(QStringView(text).mid(j * length, length), first + j + 1);
        }
    } catch (...) {
        clear();
        throw;
    }
    readHash = hash;
    readCount = n;
    whole = true;
}

void ExportRecords::refresh(const ExportFile &file)
{
    const qint64 n = file.exists() ? file.recordCount() : 0;
    if (whole && n == readCount && file.recordsHash() == readHash)
        return;
    readAll(file);
}

FieldValue ExportRecords::value(qint64 i, int field) const
{
    const std::size_t at = std::size_t(i) * lay->fields.size() + std::size_t(field);
    const Slot &slot = cells[at];
    switch (kinds[at]) {
    case FieldValue::Kind::Integer:
        return FieldValue::ofInteger(slot.integer);
    case FieldValue::Kind::Real:
        return FieldValue::ofReal(slot.real);
    case FieldValue::Kind::Text:
        break;
    }
    return FieldValue::ofText(pool.data() + bases[std::size_t(i)] + slot.text.offset,
                              slot.text.length);
}

void ExportRecords::values(qint64 i, FieldValues &out) const
{
    const int n = int(lay->fields.size());
    out.resize(std::size_t(n));
    for (int f = 0; f < n; ++f)
        out[std::size_t(f)] = value(i, f);
}

} // namespace payroll
