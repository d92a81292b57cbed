#include "record_engine.h"

#include "codepage.h"
#include "db/prepared.h"
#include "shared_state.h"
#include "telematic_state.h"
#include "vb.h"
#include "work_list.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>

namespace {

const QString STAGING_INSERT =
    QStringLiteral("INSERT INTO SUPPMAGNETICO (CODAZI, CFD, CAMPO, SERVIZIO) VALUES (?, ?, ?, ?)");

struct TextHash
{
    size_t operator()(const QString &text) const { return qHash(text); }
};

// The statements of a staging run, each prepared once for its thousands of rows, with the
// connection they were prepared on: a database opened anew meanwhile gets statements of its own.
struct RunStatements
{
    sqlite3 *connection = nullptr;
    std::unordered_map<QString, std::unique_ptr<db::Prepared>, TextHash> statements;
};
std::unique_ptr<RunStatements> runStatements;

// The record CHIUDIRECORD stages, kept so that each record reuses the room of the last.
QString closedRecord;

// `text` cut or blank-filled to `width` characters.
void appendFitted(QString &out, QStringView text, qsizetype width)
{
    text = text.left(width);
    out += text;
    for (qsizetype i = text.size(); i < width; ++i)
        out += QLatin1Char(' ');
}

// vb::Right(String(width, "0") & number, width), without the texts in between.
void appendRightOfZeros(QString &out, qint64 number, int width)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const int length = int(end - digits);
    for (int i = length; i < width; ++i)
        out += QLatin1Char('0');
    const int kept = std::min(length, width);
    out += QLatin1StringView(end - kept, kept);
}

QString header(bool withPayee)
{
    // Room for the whole record: the slots follow.
    QString h;
    h.reserve(RECORD_LENGTH);
    h += TIPORECORD;
    appendFitted(h, vb::TrimView(CFDCORRENTE), 16);
    appendRightOfZeros(h, qint64(PROGRESSIVOMODULO), 8);
    h += QLatin1StringView("   ");
    h += SWPROTOCOLLO != 0 ? QLatin1Char('A') : QLatin1Char(' ');
    if (withPayee) {
        appendFitted(h, SWSENZACFP != 0 ? QStringView() : vb::TrimView(CFPCORRENTE), 16);
        appendFitted(h, QStringView(), 28);
    } else {
        appendFitted(h, QStringView(), 44);
    }
    h += producerTaxCode();
    return h;
}

// A slot: the field code, then `lead` when there is one and the value, blank-filled to 16
// characters.
void appendSlot(QStringView code, QChar lead, QStringView value)
{
    if (NCAMPI > MAX_SLOTS)
        CHIUDIRECORD();
    if (RECORDCORRENTE.capacity() < RECORD_LENGTH)
        RECORDCORRENTE.reserve(RECORD_LENGTH);
    // Written in place: a record takes tens of slots and a run hundreds of thousands.
    const qsizetype at = RECORDCORRENTE.size();
    RECORDCORRENTE.resize(at + code.size() + 16);
    QChar *out = RECORDCORRENTE.data() + at;
    out = std::copy(code.begin(), code.end(), out);
    QChar *const slotEnd = out + 16;
    if (!lead.isNull())
        *out++ = lead;
    value = value.left(slotEnd - out);
    out = std::copy(value.begin(), value.end(), out);
    std::fill(out, slotEnd, QLatin1Char(' '));
    ++NCAMPI;
}

// vb::Right("000" & text, 3).
void appendThreeDigits(QString &out, QStringView text)
{
    for (qsizetype i = text.size(); i < 3; ++i)
        out += QLatin1Char('0');
    out += text.right(3);
}

int flagOfType(const QString &type)
{
    if (type == QLatin1String("G"))
        return 2;
    if (type == QLatin1String("H"))
        return 3;
    if (type == QLatin1String("E"))
        return 4;
    if (type == QLatin1String("F"))
        return 5;
    return 0;
}

bool printableAscii(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7e;
}

QChar asciiUpper(QChar c)
{
    return c.unicode() >= 'a' && c.unicode() <= 'z' ? QChar(c.unicode() - 'a' + 'A') : c;
}

// The code page's conversions go character by character, so only the characters outside
// printable ASCII need them.
QChar upperChar(QChar c)
{
    return printableAscii(c) ? asciiUpper(c) : codepage::upper(QString(c)).at(0);
}

} // namespace

QString upperCase(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = upperChar(c);
    return out;
}

QByteArray recordBytes(const QString &line)
{
    QByteArray bytes(line.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (QChar c : line) {
        if (printableAscii(c))
            *out++ = char(asciiUpper(c).unicode());
        else
            *out++ = codepage::encodeRecord(codepage::upper(QString(c))).at(0);
    }
    return bytes;
}

void APRIRECORDPERC()
{
    RECORDCORRENTE = header(true);
    NCAMPI = 1;
}

void APRIRECORDQUADRO()
{
    RECORDCORRENTE = header(false);
    NCAMPI = 1;
}

void COMPONICAMPO(const QString &value, double row, const QString &column)
{
    QString &out = CAMPOCOMPOSTO;
    out.resize(0);
    out.reserve(QUADRO.size() + 6 + value.size());
    out += QUADRO;
    appendRightOfZeros(out, qint64(row), 3);
    appendThreeDigits(out, vb::TrimView(column));
    const qsizetype from = out.size();
    out += value;
    for (QChar *c = out.data() + from, *end = out.data() + out.size(); c != end; ++c)
        *c = upperChar(*c);
}

void AGGIUNGICAMPO()
{
    const QStringView composed(CAMPOCOMPOSTO);
    carryField(composed);
    const QStringView code = composed.left(8);
    const QStringView value = composed.size() > 8 ? composed.mid(8) : QStringView();
    appendSlot(code, QChar(), value.left(16));
    for (qsizetype start = 16; start < value.size(); start += 15)
        appendSlot(code, QLatin1Char('+'), value.mid(start, 15));
}

void prepareStaging()
{
    runStatements = std::make_unique<RunStatements>();
    runStatements->connection = DATABASE.handle();
}

void releaseStaging()
{
    runStatements.reset();
}

db::Prepared *runStatement(const QString &sql)
{
    if (!runStatements || runStatements->connection != DATABASE.handle())
        return nullptr;
    std::unique_ptr<db::Prepared> &statement = runStatements->statements[sql];
    if (!statement)
        statement = std::make_unique<db::Prepared>(DATABASE, sql);
    return statement.get();
}

void stageRecord(const QString &record, int flagPosition)
{
    // The rows go into the table the run opened; without it the staging fails as a new row of
    // a closed recordset does.
    if (!RSSUPPMAGNETICO.isOpen())
        RSSUPPMAGNETICO.addNew();
    NSERVIZIO += 1;
    const QString servizio =
        QString::number(qint64(NSERVIZIO)).rightJustified(20, QLatin1Char('0'));
    if (db::Prepared *insert = runStatement(STAGING_INSERT)) {
        insert->bind(1, CODAZICORRENTE);
        insert->bind(2, CFDCORRENTE);
        insert->bind(3, record);
        insert->bind(4, servizio);
        insert->execute();
    } else {
        DATABASE.execute(STAGING_INSERT, {CODAZICORRENTE, CFDCORRENTE, record, servizio});
    }
    NRECORDAZIENDA.at(size_t(NAZIENDA)) += 1;
    if (flagPosition > 0) {
        QString &flags = MODULIAZIENDA[NAZIENDA];
        flags[flagPosition - 1] = QLatin1Char('S');
    }
}

void CHIUDIRECORD()
{
    if (RECORDCORRENTE.size() >= HEADER_LENGTH + 1) {
        // Blank-filled to its last place, which holds "A"; a longer text is kept whole.
        closedRecord.resize(0);
        closedRecord.reserve(std::max(RECORDCORRENTE.size(), qsizetype(RECORD_LENGTH - 1)) + 1);
        closedRecord += RECORDCORRENTE;
        static const QString blanks(RECORD_LENGTH, QLatin1Char(' '));
        if (closedRecord.size() < RECORD_LENGTH - 1)
            closedRecord.append(QStringView(blanks).left(RECORD_LENGTH - 1 - closedRecord.size()));
        closedRecord += QLatin1Char('A');
        stageRecord(closedRecord, flagOfType(TIPORECORD));
    }
    if (TIPORECORD == QLatin1String("E") || TIPORECORD == QLatin1String("F"))
        APRIRECORDQUADRO();
    else
        APRIRECORDPERC();
}
