#include "intake.h"

#include "codepage.h"
#include "platform/dialogs.h"
#include "reload_values.h"
#include "vb.h"

#include "db/prepared.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace reload {

namespace {

const QString KNOWN_TYPES = QStringLiteral("ABEFGHZ");
const QByteArray BLANK_SLOT(SLOT_CHARS, ' ');
const QString NO_DECLARATION =
    QStringLiteral("nessuna dichiarazione nel file: contiene soltanto i record A e Z");

QChar typeOf(QByteArrayView chunk)
{
    return QChar::fromLatin1(chunk.at(0)).toUpper();
}

bool carriesSlots(QChar type)
{
    return type != QLatin1Char('A') && type != QLatin1Char('B') && type != QLatin1Char('Z');
}

// The quadri whose fields a record type carries.
QLatin1StringView quadriOf(QChar type)
{
    switch (type.unicode()) {
    case 'E':
        return QLatin1StringView("ST");
    case 'F':
        return QLatin1StringView("SX");
    case 'G':
        return QLatin1StringView("DADBDCDD");
    case 'H':
        return QLatin1StringView("AU");
    default:
        return {};
    }
}

// What is wrong with a slot's code, empty when nothing is. A code is the quadro in two capital
// letters, the row in three digits, then the column in three digits or a capital letter and two
// digits (the letter names the part of a box that the file splits); the quadro is one that the
// record type carries. The file's code page keeps ASCII where it is, so the bytes tell what the
// characters would.
QString codeFault(QByteArrayView code, QChar type)
{
    const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (code.size() != 8 || !letter(code[0]) || !letter(code[1]) || !digit(code[2]) ||
        !digit(code[3]) || !digit(code[4]) || !(letter(code[5]) || digit(code[5])) ||
        !digit(code[6]) || !digit(code[7]))
        return QStringLiteral("ha un codice non valido");
    const QLatin1StringView quadri = quadriOf(type);
    for (qsizetype i = 0; i + 1 < quadri.size(); i += 2)
        if (quadri[i] == QLatin1Char(code[0]) && quadri[i + 1] == QLatin1Char(code[1]))
            return {};
    return QStringLiteral("e' del quadro %1, che un record %2 non porta")
        .arg(QLatin1StringView(code.first(2)))
        .arg(type);
}

QStringView slotAt(QStringView record, int k)
{
    return record.mid(FIRST_SLOT - 1 + SLOT_CHARS * k, SLOT_CHARS);
}

bool isBlank(QStringView text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// A running number as its zero-padded text, written into `out` (`width` characters, at most 20):
// the numbers of a staging run are never negative.
QStringView zeroPadded(qint64 number, int width, char16_t *out)
{
    if (number < 0) {
        const QString text = reload::zeroPadded(number, width);
        std::copy(text.utf16(), text.utf16() + width, out);
        return QStringView(out, width);
    }
    int i = width - 1;
    for (; i >= 0 && number != 0; --i) {
        out[i] = char16_t(u'0' + number % 10);
        number /= 10;
    }
    std::fill(out, out + i + 1, u'0');
    return QStringView(out, width);
}

// A row being built: kept back until the next row begins, so that continuation chunks join it
// before it is written. Its texts keep their storage from row to row.
struct PendingRow
{
    bool present = false;
    QString campo, cfd;
    // A row of a record G or H also has its agent, payee and certification counter; the others
    // leave them Null.
    bool keyed = false;
    QString cfs, cfp;
    qint64 seq = 0;
    qint64 serviz = 0;
    bool continued = false;
    // Where the text after the type lies, and in which file of the load, for the copy.
    qsizetype file = 0;
    qint64 at = 0;
    qsizetype length = 0;
};

// A row ready to be written, in the batch.
struct StagedRow
{
    QString campo, cfd, cfs, cfp;
    qsizetype length = 0; // of the text of CAMPO
    bool keyed = false;
    qint64 seq = 0;
    qint64 serviz = 0;
};

class Stager
{
public:
    // With a copy, every row staged is added to it too; a row the copy could not tell as the
    // table holds it drops the copy.
    Stager(db::Database &database, IntakeState &state, std::shared_ptr<StagedCopy> copy = {})
        : database(database), whole(insertOf(BATCH_ROWS)), s(state), copy(std::move(copy))
    {}

    // The next file of the load, whose records follow.
    void beginFile(const QByteArray &bytes)
    {
        ++diskette;
        if (!copy)
            return;
        copy->files.append(bytes);
        file = copy->files.size() - 1;
        if (file > std::numeric_limits<quint8>::max())
            copy.reset();
    }

    // The copy of what was staged, unless something dropped it.
    std::shared_ptr<StagedCopy> staged() const { return copy; }

    // A record of the file: `start` is where its bytes begin.
    void record(const QString &rec, qint64 start)
    {
        recordText = rec.constData();
        recordStart = start;
        const QChar type = rec.at(0).toUpper();
        if (QStringView(&type, 1) != s.ULTIMOTIPO) {
            s.declarant.clear();
            s.agent.clear();
            s.payee.clear();
            s.RIGOCORRENTE.clear();
            s.lastModule.clear();
            s.ULTIMOTIPO = type;
            lastCode.clear();
        }
        if (type == QLatin1Char('A') || type == QLatin1Char('Z'))
            return;
        s.SWRECORDLETTI = 1;
        if (type == QLatin1Char('B')) {
            add(rec.at(0), QStringView(rec).left(RECORD_CHARS).mid(1), QStringView(rec).mid(1, 16));
            return;
        }
        const bool certification = type == QLatin1Char('G') || type == QLatin1Char('H');
        if (certification)
            header(rec, type);
        markModule(rec, certification);
        // The record's module as its header names it: a value goes on in the next record only
        // when that record carries the same header.
        previousModule.swap(module);
        module.resize(0);
        module.append(type)
            .append(QStringView(rec).mid(1, 24))
            .append(QStringView(rec).mid(29, 16));
        for (int k = 0; k < SLOTS; ++k) {
            const QStringView slot = slotAt(rec, k);
            if (isBlank(slot))
                break;
            if (!certification) {
                if (continues(slot, k))
                    join(slot);
                else
                    add(rec.at(0), slot, QStringView(rec).mid(1, 16));
                continue;
            }
            certificationSlot(rec.at(0), type, slot, k);
        }
    }

    void finish()
    {
        flush();
        write();
    }

private:
    void header(const QString &rec, QChar type)
    {
        const QString cfd = rec.mid(1, 16);
        const QString cfp = rec.mid(29, 16);
        const QString module = QString(type) + cfd + rec.mid(17, 8);
        const bool sameModule = module == s.lastModule;
        s.lastModule = module;
        if (cfd != s.declarant) {
            s.declarant = cfd;
            s.agent = cfd;
        }
        if (cfp != s.payee) {
            if (isBlank(cfp)) {
                // A module that goes on in a second record is the same payee's, not a new one.
                if (!sameModule || s.payee.isEmpty()) {
                    s.payee = QStringLiteral("*STRANIERO") + reload::zeroPadded(s.NSTRANIERO, 6);
                    s.NSTRANIERO += 1;
                }
            } else {
                s.payee = cfp;
            }
        }
    }

    // The module the rows of this record belong to, so that a load can name it.
    void markModule(const QString &rec, bool certification)
    {
        const ModuleMark mark{s.CONTASERVIZIO + 1, qint64(val(QStringView(rec).mid(17, 8))),
                              certification && isBlank(QStringView(rec).mid(29, 16))};
        ModuleMarks &marks = s.modules;
        if (!marks.isEmpty() && marks.constLast().servizio == mark.servizio)
            marks.last() = mark;
        else if (marks.isEmpty() || marks.constLast().module != mark.module ||
                 marks.constLast().noPayeeCode != mark.noPayeeCode)
            marks.append(mark);
    }

    // Whether a slot goes on with the value of the slot before it, and the slot's code kept for
    // the next. A value beginning "+" continues only right after a slot of its own code, in the
    // same record or at the start of the next record of the same module: anywhere else it is a
    // value of its own, such as a note "+ravv.". A diskette that opens with what would continue
    // the last text of the diskette before, in a record of another declaration, module or
    // payee, is not the next diskette of that file.
    bool continues(QStringView slot, int k)
    {
        const QStringView code = slot.left(8);
        bool continued = slot.at(8) == QLatin1Char('+') && code == lastCode;
        if (continued && k == 0 && module != previousModule) {
            // The first record of a later diskette: its record A, at the start, is passed over.
            if (diskette > 1 && recordStart == RECORD_BYTES)
                throw FramingError(
                    int(recordStart / RECORD_BYTES) + 1,
                    QStringLiteral("il campo n. 1 ('%1') continua il testo con cui termina il "
                                   "floppy precedente, ma il record non prosegue la "
                                   "dichiarazione, il modulo e il percipiente di quel testo")
                        .arg(code),
                    diskette);
            continued = false;
        }
        lastCode.resize(0);
        lastCode += code;
        return continued;
    }

    // The continuation's piece joins the row being built.
    void join(QStringView slot)
    {
        if (pending.present) {
            pending.campo += slot.mid(9, 15);
            pending.continued = true;
        }
    }

    void certificationSlot(QChar typeRead, QChar type, QStringView slot, int k)
    {
        const QStringView code = slot.left(8);
        const bool continued = continues(slot, k);
        const bool g = type == QLatin1Char('G');
        if (code == (g ? u"DA000000" : u"AU000000")) {
            s.agent = slot.mid(8, 16).toString();
            const qint64 row = s.RIGOCORRENTE.isEmpty() ? 0 : qint64(vb::Val(s.RIGOCORRENTE));
            addKeyed(typeRead, slot, row);
            return;
        }
        if (code == (g ? u"DA001001" : u"AU001001")) {
            if (!g)
                s.CONTASEQ = 1;
            return;
        }
        if (continued) {
            join(slot);
            return;
        }
        const QStringView rowText = code.mid(2, 3);
        const QStringView row = vb::TrimView(rowText);
        if (g) {
            const QStringView head = code.left(5);
            if (head == u"DA001" || head == u"DB001" || head == u"DC001" || head == u"DD001") {
                s.CONTASEQ = 1;
            } else if (int(val(rowText)) != s.CONTASEQ) {
                // The rows of every quadro, DC026 to DC034 included, are numbered by the
                // certification they belong to, as this suite's writer numbers them.
                s.CONTASEQ += 1;
            }
            if (row != s.RIGOCORRENTE)
                s.RIGOCORRENTE = row.toString();
        } else if (row != s.RIGOCORRENTE) {
            s.RIGOCORRENTE = row.toString();
            s.CONTASEQ += 1;
        }
        addKeyed(typeRead, slot, s.CONTASEQ);
    }

    // A row of a record B, E or F: the declarant alone.
    void add(QChar typeRead, QStringView rest, QStringView cfd)
    {
        begin(typeRead, rest);
        pending.cfd.resize(0);
        pending.cfd += cfd;
        pending.keyed = false;
    }

    // A row of a certification: the declarant, agent and payee read so far and the counter.
    void addKeyed(QChar typeRead, QStringView slot, qint64 seq)
    {
        begin(typeRead, slot);
        pending.cfd = s.declarant;
        pending.keyed = true;
        pending.cfs = s.agent;
        pending.cfp = s.payee;
        pending.seq = seq;
    }

    void begin(QChar typeRead, QStringView rest)
    {
        flush();
        s.CONTASERVIZIO += 1;
        pending.present = true;
        pending.campo.resize(0);
        pending.campo += typeRead;
        pending.campo += rest;
        pending.serviz = s.CONTASERVIZIO;
        pending.continued = false;
        pending.file = file;
        pending.at = recordStart + (rest.data() - recordText);
        pending.length = rest.size();
    }

    // The row built so far joins the batch; a full batch is written.
    void flush()
    {
        if (!pending.present)
            return;
        pending.present = false;
        StagedRow &row = batch[std::size_t(count)];
        // The texts change places rather than being copied, so that each keeps its storage.
        row.campo.swap(pending.campo);
        row.cfd.swap(pending.cfd);
        // A joined text loses the blanks at its end only: those inside it are the text's own.
        row.length = row.campo.size();
        while (pending.continued && row.length > 0 && row.campo.at(row.length - 1) == u' ')
            --row.length;
        row.keyed = pending.keyed;
        row.cfs = pending.cfs;
        row.cfp = pending.cfp;
        row.seq = pending.seq;
        row.serviz = pending.serviz;
        if (copy)
            keep(row);
        if (++count == BATCH_ROWS)
            write();
    }

    void keep(const StagedRow &row)
    {
        StagedCopy &c = *copy;
        const char type = char(row.campo.at(0).unicode());
        const char upper = upperType(type);
        // The copy holds rows numbered in the order staged, of a letter's type, from files it can
        // address; anything else is left to the table.
        if (row.serviz <= c.lastServizio || upper < 'A' || upper > 'Z' ||
            pending.at + pending.length >= std::numeric_limits<quint32>::max() ||
            row.seq < std::numeric_limits<qint32>::min() ||
            row.seq > std::numeric_limits<qint32>::max()) {
            copy.reset();
            return;
        }
        c.lastServizio = row.serviz;
        StagedCopy::Row kept;
        kept.file = quint8(pending.file);
        kept.type = type;
        if (pending.continued) {
            kept.at = quint32(c.joined.size());
            kept.length = StagedCopy::Row::JOINED;
            c.joined.append(row.campo.first(row.length));
        } else {
            kept.at = quint32(pending.at);
            kept.length = quint16(pending.length);
        }
        if (row.keyed) {
            if (c.payees.isEmpty() || c.payees.constLast() != row.cfp)
                c.payees.append(row.cfp);
            kept.payee = qint32(c.payees.size() - 1);
            kept.seq = qint32(row.seq);
        }
        // A record B opens a run of its own: a second one of a declarant's code opens a second
        // declaration of that code, which the list offers apart.
        if (c.runs.empty() || c.runs.back().cfd != row.cfd || upper == 'B')
            c.runs.push_back({c.rows.size(), row.cfd});
        StagedCopy::Run &run = c.runs.back();
        run.types |= 1u << (upper - 'A');
        if (upper == 'B' && run.firstB < 0)
            run.firstB = std::ptrdiff_t(c.rows.size());
        c.rows.push_back(kept);
    }

    // The rows are inserted a batch at a time, in file order.
    void write()
    {
        if (count == 0)
            return;
        db::Prepared &insert = count == BATCH_ROWS ? whole : (part = insertOf(count));
        for (int i = 0; i < count; ++i) {
            const StagedRow &row = batch[std::size_t(i)];
            const int at = i * COLUMNS;
            insert.bind(at + 1, QStringView(row.campo).first(row.length));
            insert.bind(at + 2, row.cfd);
            char16_t seq[16], serviz[20];
            if (row.keyed) {
                insert.bind(at + 3, row.cfs);
                insert.bind(at + 4, row.cfp);
                insert.bind(at + 5, zeroPadded(row.seq, 16, seq));
            } else {
                insert.bindNull(at + 3);
                insert.bindNull(at + 4);
                insert.bindNull(at + 5);
            }
            insert.bind(at + 6, zeroPadded(row.serviz, 20, serviz));
        }
        insert.execute();
        if (copy) {
            // The rows take the numbers after the last one, in order: the copy says where they
            // lie only while the table numbered them so.
            const qint64 last = insert.lastInsertRowid();
            if (copy->rows.size() == std::size_t(count))
                copy->firstRowid = last - count + 1;
            else if (last != copy->lastRowid())
                copy.reset();
        }
        count = 0;
    }

    db::Prepared insertOf(int rows)
    {
        QString sql = QStringLiteral(
            "INSERT INTO SUPPMAGNETICO (CAMPO, CFD, CFS, CFP, SEQ, SERVIZIO) VALUES ");
        for (int i = 0; i < rows; ++i)
            sql += i ? QStringLiteral(",(?,?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?,?)");
        return db::Prepared(database, sql);
    }

    static constexpr int BATCH_ROWS = 32;
    static constexpr int COLUMNS = 6;

    db::Database &database;
    db::Prepared whole, part;
    IntakeState &s;
    PendingRow pending;
    std::array<StagedRow, BATCH_ROWS> batch;
    int count = 0;
    std::shared_ptr<StagedCopy> copy;
    qsizetype file = 0; // the place in the copy of the file being read
    const QChar *recordText = nullptr;
    qint64 recordStart = 0;
    // The code of the last slot of the current type, in this load.
    QString lastCode;
    // The header of the record being read and of the one before it (type, declarant, module
    // number, payee).
    QString module, previousModule;
    // The diskette being read, 1 for the first.
    int diskette = 0;
};

// The bytes that no value may hold: the payroll import's rule for the characters of a field.
const std::array<bool, 256> &forbiddenBytes()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] =
                codepage::forbiddenInField(codepage::decode(QByteArray(1, char(b))).at(0));
        return t;
    }();
    return table;
}

// Where the first byte that no value may hold lies in a value; -1 when there is none.
qsizetype forbiddenAt(QByteArrayView value)
{
    const std::array<bool, 256> &forbidden = forbiddenBytes();
    for (qsizetype i = 0; i < value.size(); ++i)
        if (forbidden[uchar(value[i])])
            return i;
    return -1;
}

FramingError forbiddenByte(int record, char byte, const QString &where)
{
    return FramingError(
        record, QStringLiteral("carattere non ammesso (codice ") +
                    QString::number(uchar(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper() +
                    QStringLiteral(") ") + where);
}

// Refuses a value at a fixed place of a record, named by its position.
void checkPlaced(int record, QByteArrayView chunk, int position, int length)
{
    const QByteArrayView value = chunk.sliced(position - 1, length);
    if (const qsizetype at = forbiddenAt(value); at >= 0)
        throw forbiddenByte(record, value[at],
                            QStringLiteral("alla posizione ") + QString::number(position + at));
}

// Refuses a record in which a slot after the blank slot `blank` (0-based) is filled: the intake
// stages the slots up to the first blank one, and the rest would be lost without a word.
void checkNothingAfter(int record, QByteArrayView chunk, int blank)
{
    for (int k = blank + 1; k < SLOTS; ++k) {
        const QByteArrayView slot = chunk.sliced(FIRST_SLOT - 1 + SLOT_CHARS * k, SLOT_CHARS);
        if (slot != QByteArrayView(BLANK_SLOT))
            throw FramingError(record, QStringLiteral("il campo n. %1 ('%2') segue il campo "
                                                      "n. %3, vuoto")
                                           .arg(k + 1)
                                           .arg(codepage::decode(slot.first(8).toByteArray()))
                                           .arg(blank + 1));
    }
}

// The record types that record Z counts, in the order of its counts.
const QString COUNTED_TYPES = QStringLiteral("BEFGH");
constexpr int Z_COUNTS = 16; // position of the first count
constexpr int Z_COUNT_DIGITS = 9;

// What another system adds at the end of a file it copies: line ends and the end-of-file byte.
bool lineEnd(char byte)
{
    return byte == '\r' || byte == '\n' || byte == '\x1A';
}

// Refuses what follows the first record Z (`count` records) unless it is made only of line ends:
// the writer ends a file with record Z, and anything else after it was added or joined by another
// hand, its content lost without a word.
void checkTail(const QByteArray &bytes, qsizetype count)
{
    const QByteArrayView tail = QByteArrayView(bytes).sliced(count * RECORD_BYTES);
    if (std::all_of(tail.begin(), tail.end(), lineEnd))
        return;
    const int next = int(count + 1);
    // A whole record after record Z names its type: a second record Z, or the records A and Z of
    // another file joined to this one.
    if (tail.size() >= RECORD_BYTES && tail.at(RECORD_BYTES - 2) == '\r' &&
        tail.at(RECORD_BYTES - 1) == '\n' && KNOWN_TYPES.contains(typeOf(tail)))
        throw FramingError(next, QStringLiteral("un record di tipo %1 dopo il record Z (record "
                                                "n. %2), che chiude il file")
                                     .arg(typeOf(tail))
                                     .arg(count));
    throw FramingError(int(count), QStringLiteral("dopo il record Z il file contiene ancora %1 "
                                                  "byte, non soltanto caratteri di fine riga")
                                       .arg(tail.size()));
}

} // namespace

qsizetype checkFraming(const QByteArray &bytes)
{
    // A file without one whole record holds nothing to read: it is no telematic file, and taking
    // it would leave the clerk with an empty list and not a word.
    if (bytes.isEmpty())
        throw FramingError(0, QStringLiteral("il file e' vuoto"));
    if (bytes.size() < RECORD_BYTES)
        throw FramingError(0, QStringLiteral("il file e' di %1 byte, meno di un record (%2 byte)")
                                  .arg(bytes.size())
                                  .arg(RECORD_BYTES));
    const qsizetype whole = bytes.size() / RECORD_BYTES;
    // The records up to the first record Z: the writer closes a file with it.
    qsizetype count = 0;
    std::array<qint64, 5> counted{};
    for (qsizetype i = 0; i < whole && count == 0; ++i) {
        const int n = int(i + 1);
        const QByteArrayView chunk(bytes.constData() + i * RECORD_BYTES, RECORD_BYTES);
        if (chunk.at(RECORD_BYTES - 2) != '\r' || chunk.at(RECORD_BYTES - 1) != '\n')
            throw FramingError(n, QStringLiteral("il record non termina con CR LF"));
        const QChar type = typeOf(chunk);
        if (!KNOWN_TYPES.contains(type))
            throw FramingError(n, QStringLiteral("tipo record '") + QChar::fromLatin1(chunk.at(0)) +
                                      QStringLiteral("' non previsto"));
        if (i == 0 && type != QLatin1Char('A'))
            throw FramingError(n, QStringLiteral("il primo record non e' di tipo A"));
        // A record A opens a file: one further on was joined from another file, and its
        // declarations would be taken as this file's.
        if (i > 0 && type == QLatin1Char('A'))
            throw FramingError(n, QStringLiteral("un record di tipo A dopo il primo record: il "
                                                 "record A apre il file"));
        if (type == QLatin1Char('Z'))
            count = i + 1;
        if (const qsizetype t = COUNTED_TYPES.indexOf(type); t >= 0)
            ++counted[std::size_t(t)];
        // What the intake stages is checked: record B whole, the declarant and the payee of the
        // other records, and the slots up to the first blank one.
        if (type == QLatin1Char('B'))
            checkPlaced(n, chunk, 2, RECORD_CHARS - 1);
        if (!carriesSlots(type))
            continue;
        checkPlaced(n, chunk, 2, 16);
        if (type == QLatin1Char('G') || type == QLatin1Char('H'))
            checkPlaced(n, chunk, 30, 16);
        // The slots are checked on the record's bytes: only the code of a fault is decoded.
        for (int k = 0; k < SLOTS; ++k) {
            const QByteArrayView slot = chunk.sliced(FIRST_SLOT - 1 + SLOT_CHARS * k, SLOT_CHARS);
            if (slot == QByteArrayView(BLANK_SLOT)) {
                // The slots end at the first blank one: one filled after it would be lost.
                checkNothingAfter(n, chunk, k);
                break;
            }
            const QByteArrayView code = slot.first(8);
            if (const QString fault = codeFault(code, type); !fault.isEmpty())
                throw FramingError(n, QStringLiteral("il campo n. %1 ('%2') ")
                                              .arg(k + 1)
                                              .arg(codepage::decode(code.toByteArray())) +
                                          fault);
            if (const qsizetype at = forbiddenAt(slot.sliced(8)); at >= 0)
                throw forbiddenByte(n, slot[8 + at],
                                    QStringLiteral("nel campo '") +
                                        codepage::decode(code.toByteArray()) + QStringLiteral("'"));
        }
    }
    if (count == 0) {
        // A piece shorter than a record after the last whole one: the file was cut while it was
        // copied or written, and its end, record Z with it, is missing.
        if (const qsizetype piece = bytes.size() - whole * RECORD_BYTES; piece > 0)
            throw FramingError(int(whole + 1),
                               QStringLiteral("il file e' interrotto: del record sono presenti "
                                              "solo %1 byte dei %2")
                                   .arg(piece)
                                   .arg(RECORD_BYTES));
        throw FramingError(int(whole), QStringLiteral("l'ultimo record non e' di tipo Z"));
    }
    checkTail(bytes, count);
    const QByteArrayView last(bytes.constData() + (count - 1) * RECORD_BYTES, RECORD_BYTES);
    // A record lost, repeated or turned into another type shows in the counts the writer closed
    // the file with.
    for (qsizetype t = 0; t < COUNTED_TYPES.size(); ++t) {
        const QByteArrayView digits =
            last.sliced(Z_COUNTS - 1 + Z_COUNT_DIGITS * t, Z_COUNT_DIGITS);
        const bool number =
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        const QString letter = COUNTED_TYPES.at(t);
        if (!number)
            throw FramingError(int(count), QStringLiteral("il numero dei record di tipo ") +
                                               letter + QStringLiteral(" non e' valido ('") +
                                               codepage::decode(digits.toByteArray()) +
                                               QStringLiteral("')"));
        const qint64 announced = digits.toByteArray().toLongLong();
        if (announced != counted[std::size_t(t)])
            throw FramingError(int(count), QStringLiteral("il record Z riporta %1 record di tipo "
                                                          "%2, il file ne contiene %3")
                                               .arg(announced)
                                               .arg(letter)
                                               .arg(counted[std::size_t(t)]));
    }
    return count * RECORD_BYTES;
}

void checkDeclarations(const QList<QByteArray> &files)
{
    for (const QByteArray &bytes : files)
        for (qsizetype at = 0; at + RECORD_BYTES <= bytes.size(); at += RECORD_BYTES)
            if (const char type = upperType(bytes.at(at)); type != 'A' && type != 'Z')
                return;
    throw FramingError(0, NO_DECLARATION);
}

QString framingMessage(const QString &fileName, const FramingError &error, int earlier)
{
    using platform::CR;
    if (error.diskette > 0)
        earlier = error.diskette - 1;
    const QString diskette = earlier > 0 ? QStringLiteral(" (floppy n. ") +
                                               QString::number(earlier + 1) + QStringLiteral(")")
                                         : QString();
    // A fault of the file as a whole (record 0) names no record.
    const QString fault = error.record > 0
                              ? QStringLiteral("Record n. ") + QString::number(error.record) +
                                    QStringLiteral(": ") + error.reason
                              : error.reason.left(1).toUpper() + error.reason.mid(1);
    return QStringLiteral("Il file ") + fileName + diskette +
           QStringLiteral(" non e' un file telematico valido") + CR + CR + fault + CR + CR +
           nothingLoaded(earlier);
}

QString nothingLoaded(int earlier)
{
    return earlier > 0 ? QStringLiteral("Nessun dato del file e' stato caricato, neanche dai "
                                        "floppy precedenti")
                       : QStringLiteral("Nessun dato e' stato caricato");
}

IntakeState beginLoad(db::Database &database)
{
    IntakeState state;
    // The highest placeholder in use: the selection is ordered, so its last row is that one.
    db::Recordset rs = database.openQuery(
        QStringLiteral("SELECT CFP FROM PERCPARCELLE WHERE substr(CFP, 1, 10) = ? ORDER BY CFP"),
        {QStringLiteral("*STRANIERO")});
    if (rs.recordCount() > 0) {
        rs.moveLast();
        state.NSTRANIERO = qint64(vb::Val(vb::Mid(rs.text(QStringLiteral("CFP")), 11, 6))) + 1;
    }
    rs.close();
    return state;
}

namespace {

// Stages the records of the files of a load, the diskettes of one file in the order read; gives
// the copy, with their rows added, unless it was dropped.
std::shared_ptr<StagedCopy> stage(db::Database &database, const QList<QByteArray> &files,
                                  IntakeState &state, std::shared_ptr<StagedCopy> copy)
{
    state.declarant.clear();
    state.agent.clear();
    state.payee.clear();
    state.RIGOCORRENTE.clear();
    state.lastModule.clear();
    Stager stager(database, state, std::move(copy));
    for (qsizetype f = 0; f < files.size(); ++f) {
        const QByteArray &bytes = files[f];
        stager.beginFile(bytes);
        const qsizetype count = bytes.size() / RECORD_BYTES;
        for (qsizetype i = 0; i < count; ++i) {
            const char *record = bytes.constData() + i * RECORD_BYTES;
            // The writer cuts a file between diskettes wherever a diskette is full, within a
            // module or a text: the record Z that closes a diskette and the record A that opens
            // the next are no break, and the records run on as in one file.
            const char type = upperType(record[0]);
            if ((type == 'Z' && i == count - 1 && f + 1 < files.size()) ||
                (type == 'A' && i == 0 && f > 0))
                continue;
            stager.record(codepage::decode(QByteArray::fromRawData(record, RECORD_CHARS)),
                          i * RECORD_BYTES);
        }
    }
    stager.finish();
    return stager.staged();
}

} // namespace

void stageRecords(db::Database &database, const QByteArray &bytes, IntakeState &state)
{
    state.staged.reset();
    stage(database, {bytes}, state, nullptr);
}

QByteArray readChecked(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (QStringLiteral("Impossibile leggere il file ") + path).toStdString());
    QByteArray bytes = file.readAll();
    file.close();
    // The line ends another system may add after record Z are no part of the file.
    bytes.truncate(checkFraming(bytes));
    return bytes;
}

void stageFiles(db::Database &database, const QList<QByteArray> &files, IntakeState &state,
                bool emptyFirst)
{
    // The state is changed only once the rows are in: a failed write leaves it for a retry.
    IntakeState next = state;
    next.staged.reset();
    // A copy kept inside a caller's transaction could outlive the rows it tells of.
    const bool outermost = !database.inTransaction();
    db::Transaction transaction(database);
    // The table is looked at under the transaction's lock: no other program writes it from here
    // to the commit.
    std::shared_ptr<StagedCopy> copy;
    if (emptyFirst) {
        database.execute(QStringLiteral("DELETE FROM SUPPMAGNETICO"));
        next.modules.clear();
        copy = std::make_shared<StagedCopy>();
    } else if (state.staged && state.staged->current(database)) {
        copy = std::make_shared<StagedCopy>(*state.staged);
    }
    if (!outermost)
        copy.reset();
    copy = stage(database, files, next, std::move(copy));
    if (copy) {
        copy->rows.shrink_to_fit();
        copy->stamp = database.tableStamp(QStringLiteral("SUPPMAGNETICO"));
    }
    transaction.commit();
    next.staged = std::move(copy);
    state = next;
}

void RICARICA(db::Database &database, const QString &path, IntakeState &state, bool emptyFirst)
{
    stageFiles(database, {readChecked(path)}, state, emptyFirst);
}

} // namespace reload
