// The loaders of sections ST and SX: the staged slots of records E and F turned back into rows of
// QUADROST and QUADROSX through the writer's own field maps.

#include "declaration_list.h"
#include "load.h"
#include "load_statements.h"
#include "reload_values.h"
#include "replaced_rows.h"
#include "section_maps.h"
#include "staged_copy.h"
#include "vb.h"

#include "db/prepared.h"

#include <QMap>
#include <QStringList>
#include <cmath>
#include <optional>

namespace reload {

namespace {

int leadingNumber(const QString &text)
{
    return int(val(text));
}

// The column of a code written with a letter, which names the part of a box that a file splits:
// no line of sections ST and SX has one.
constexpr int LETTERED_COLUMN = -1;

double amountOf(const QString &code, const QString &value)
{
    return fileAmount(code, value);
}

// ---- section ST -----------------------------------------------------------------------------

// The field a column of an ST line fills, read back by the form the writer gave it.
const Column *stColumn(int column)
{
    for (const Column &c : ST_LINE)
        if (QByteArray(c.column).toInt() == column)
            return &c;
    return nullptr;
}

QString stField(const Column &c)
{
    return QString::fromLatin1(c.field ? c.field : c.condField);
}

class StLoader
{
public:
    StLoader(db::Database &database, LoadContext &context) : database(database), context(context) {}

    void run()
    {
        progress(context, QStringLiteral("Quadro ST in caricamento - "));
        const QList<StagedSlot> staged = stagedSlots(database, context, QLatin1Char('E'));
        context.CODAZICORRENTE = context.CODAZICARICO;
        context.CFDCORRENTE = context.CFDCARICO;
        context.CFSCORRENTE = context.CFDCARICO;
        QString CFSLETTO;
        if (staged.isEmpty())
            return;
        context.SWCARICATO = 1;
        clear();
        for (const StagedSlot &row : staged) {
            // The slot without its type letter, a value continued over several slots whole.
            const QString slot = row.campo.mid(1);
            context.RECORDLETTO = slot;
            const QString code = slot.left(8);
            const QString rowText = slot.mid(2, 3);
            const QString value = slot.mid(8);
            if (code == QLatin1String(ST_AGENT_FIELD)) {
                if (open && holdsData())
                    write();
                clear();
                const QString agent = agentOfSlot(row);
                if (agent != CFSLETTO) {
                    CFSLETTO = agent;
                    CERCA_SOSTITUTO(database, context, agent);
                }
                openRow.clear();
                open = false;
                inAgentBlock = true;
                continue;
            }
            // A column holding a letter names the part of a box that another producer's file
            // splits: no box of this section has parts.
            const int column = digitColumn(QStringView(slot).mid(5, 3))
                                   ? leadingNumber(slot.mid(5, 3))
                                   : LETTERED_COLUMN;
            // Named only when a code is told or refused.
            const auto record = [&] {
                return sectionRecord(context, QLatin1Char('E'), context.CFSCORRENTE, row.servizio);
            };
            // Column 000 and a lettered column name no field of a line: passed over, and told.
            if (column == 0 || column == LETTERED_COLUMN) {
                skipCode(context, record(), code, value);
                continue;
            }
            // The writer puts the agent's exceptional-events code beside the agent field: it
            // belongs to the agent, not to a line of payments.
            if (inAgentBlock && rowText == QLatin1String("001") && column == 2 && !open) {
                database.execute(QStringLiteral("UPDATE ANAGSOSTITUTI SET ASOST_11 = ? WHERE "
                                                "CODAZI = ? AND CFS = ?"),
                                 {vb::Trim(value), context.CODAZICORRENTE, context.CFSCORRENTE});
                continue;
            }
            // A line ends where its row changes, and where a module of the file ends: every
            // module starts on a line of its own, even when its first row is the last row of the
            // module before. Files of earlier releases wrote the lines of an agent filed under
            // the declarant's own fiscal code, which no agent field names, in modules of their
            // own after the declarant's.
            const ModuleMark *mark = markOf(context.modules, row.servizio);
            const qint64 module = mark ? mark->module : 0;
            if (rowText != openRow || module != openModule) {
                if (open)
                    write();
                openRow = rowText;
                openModule = module;
                clear();
                open = true;
            }
            if (column > 12)
                refuseCode(record(), code, value);
            const Column *c = stColumn(column);
            if (c && slot.size() > 8 && slot.at(8) == QLatin1Char('+'))
                refuseStrayPlus(record(), slot, c->writer);
            if (c && c->form == Form::Amount)
                amountOf(code, value);
            elements[column] = vb::Trim(value);
            codes[column] = code;
        }
        if (open && holdsData())
            write();
        AGGIORNAFRONTESPIZIO(database, context, QStringLiteral("ST"));
    }

private:
    void clear()
    {
        for (int i = 1; i <= 12; ++i)
            elements[i] = (i >= 2 && i <= 6) ? QStringLiteral("0") : QString();
    }

    bool holdsData() const
    {
        if (!elements[1].isEmpty())
            return true;
        for (int i = 7; i <= 12; ++i)
            if (!elements[i].isEmpty())
                return true;
        // An amount of a few cents is data too: it is read as the number it is.
        for (int i = 2; i <= 6; ++i)
            if (amountOf(codes[i], elements[i]) != 0)
                return true;
        return false;
    }

    void write()
    {
        db::Prepared &insert = lineInsert();
        insert.bind(1, context.CODAZICORRENTE);
        insert.bind(2, context.CFDCORRENTE);
        insert.bind(3, context.CFSCORRENTE);
        int pos = 4;
        for (const Column &c : ST_LINE) {
            const int n = QByteArray(c.column).toInt();
            const QString &e = elements[n];
            QVariant value;
            switch (c.form) {
            case Form::MonthYear:
                value = vb::Right(QStringLiteral("0000") + vb::Mid(e, 3, 4), 4) +
                        vb::Right(QStringLiteral("00") + vb::Mid(e, 1, 2), 2);
                break;
            case Form::Amount:
                value = amountOf(codes[n], e);
                break;
            case Form::One:
                value = leadingNumber(vb::Trim(e)) != 0 ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case Form::Date:
                value = e.isEmpty() ? QStringLiteral("00000000")
                                    : vb::Mid(e, 5, 4) + vb::Mid(e, 3, 2) + vb::Mid(e, 1, 2);
                break;
            default:
                value = vb::Trim(e);
                break;
            }
            insert.bind(pos++, value);
        }
        insert.execute();
    }

    // The insert of a line, always of the same fields: prepared once for the load.
    db::Prepared &lineInsert()
    {
        if (!lineStatement.isPrepared()) {
            QStringList names{QStringLiteral("CODAZI"), QStringLiteral("CFD"),
                              QStringLiteral("CFS")};
            for (const Column &c : ST_LINE)
                names << QLatin1Char('"') + stField(c) + QLatin1Char('"');
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            lineStatement = db::Prepared(
                database, QStringLiteral("INSERT INTO QUADROST (%1) VALUES (%2)")
                              .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        }
        return lineStatement;
    }

    db::Database &database;
    LoadContext &context;
    QString elements[13];
    QString codes[13];
    QString openRow;
    qint64 openModule = 0;
    bool open = false;
    bool inAgentBlock = false;
    db::Prepared &lineStatement = loadStatements(database, context).stLine;
};

// ---- section SX -----------------------------------------------------------------------------

struct SxPlace
{
    int seq = 0; // 1 to 31
    const char *field = nullptr;
};

const char *columnField(std::span<const Column> map, int column)
{
    for (const Column &c : map)
        if (QByteArray(c.column).toInt() == column)
            return c.field;
    return nullptr;
}

const char *keptField(std::span<const KeptBox> boxes, int row, int column)
{
    for (const KeptBox &b : boxes)
        if (b.row == row && QByteArray(b.column).toInt() == column)
            return b.field;
    return nullptr;
}

bool isFlag(const QString &field)
{
    for (const KeptBox &b : FLAGS)
        if (field == QLatin1String(b.field))
            return true;
    return false;
}

// A code of section SX that names no box and no other box's place: row 3, which the section does
// not have, and the columns of lines SX1 and SX41 that the lines do not have. It is passed over.
bool sxWithoutBox(int row, int column)
{
    if (row == 3)
        return true;
    if (row == 1)
        return !columnField(SX1, column);
    if (row == 41)
        return !keptField(FLAGS, row, column) && !keptField(AMOUNTS, row, column);
    return false;
}

// Where a code of section SX lands: the writer's maps read backwards. Any other code, a line the
// section does not have or a column that would reach into another line's boxes, refuses the
// declaration, rather than its value being lost.
std::optional<SxPlace> sxPlace(int row, int column)
{
    if (row == 1) {
        if (const char *field = columnField(SX1, column))
            return SxPlace{1, field};
        return std::nullopt;
    }
    if (row >= 4 && row <= 34) {
        if (const char *field = columnField(SIX_AMOUNTS, column))
            return SxPlace{row - 3, field};
        return std::nullopt;
    }
    if (const char *flag = keptField(FLAGS, row, column))
        return SxPlace{1, flag};
    if (const char *amount = keptField(AMOUNTS, row, column))
        return SxPlace{1, amount};
    return std::nullopt;
}

void loadSectionSx(db::Database &database, LoadContext &context)
{
    progress(context, QStringLiteral("Quadro SX in caricamento - "));
    const QList<StagedSlot> staged = stagedSlots(database, context, QLatin1Char('F'));
    if (staged.isEmpty())
        return;
    database.execute(QStringLiteral("DELETE FROM QUADROSX WHERE CFD = ? AND CODAZI = ?"),
                     {context.CFDCARICO, context.CODAZICARICO});
    context.SWCARICATO = 1;
    QMap<int, QMap<QString, QVariant>> RIGHISX;
    for (const StagedSlot &staging : staged) {
        const QString slot = staging.campo.mid(1);
        context.RECORDLETTO = slot;
        // The section is the declarant's own: it has no rows of agents.
        const auto record = [&] {
            return sectionRecord(context, QLatin1Char('F'), context.CFDCARICO, staging.servizio);
        };
        const QString code = slot.left(8);
        const QString value = slot.mid(8);
        // No box of the section has parts that a letter of the column would name: such a
        // column is one no line has.
        const int row = leadingNumber(slot.mid(2, 3));
        const int column = digitColumn(QStringView(slot).mid(5, 3)) ? leadingNumber(slot.mid(5, 3))
                                                                    : LETTERED_COLUMN;
        if (sxWithoutBox(row, column)) {
            skipCode(context, record(), code, value);
            continue;
        }
        const std::optional<SxPlace> place = sxPlace(row, column);
        if (!place)
            refuseCode(record(), code, value);
        // Every box of the section is an amount or a flag, written as a number.
        if (slot.size() > 8 && slot.at(8) == QLatin1Char('+'))
            refuseStrayPlus(record(), slot, SCRIVICAMPONUM);
        const QString field = QString::fromLatin1(place->field);
        RIGHISX[place->seq][field] =
            isFlag(field) ? QVariant(vb::Trim(value) != QLatin1String("0") ? QStringLiteral("1")
                                                                           : QStringLiteral("0"))
                          : QVariant(amountOf(code, value));
    }
    // The 31 rows of the section, all of the same fields: one statement for them.
    QStringList fields,
        names{QStringLiteral("CODAZI"), QStringLiteral("CFD"), QStringLiteral("SEQ")};
    for (int n = 1; n <= 26; ++n)
        fields << QStringLiteral("SX_%1").arg(n);
    names << fields;
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    db::Prepared &insert = loadStatements(database, context).sxRow;
    if (!insert.isPrepared())
        insert = db::Prepared(database,
                              QStringLiteral("INSERT INTO QUADROSX (%1) VALUES (%2)")
                                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    // What a field the file leaves out holds, told once for the 31 rows.
    QList<QVariant> missing;
    for (const QString &field : std::as_const(fields))
        missing << (isFlag(field) ? QVariant(QStringLiteral("0")) : QVariant(0.0));
    insert.bind(1, context.CODAZICARICO);
    insert.bind(2, context.CFDCARICO);
    for (int seq = 1; seq <= 31; ++seq) {
        insert.bind(3, vb::Right(QStringLiteral("000") + QString::number(seq), 3));
        const auto row = RIGHISX.constFind(seq);
        int pos = 4;
        for (qsizetype i = 0; i < fields.size(); ++i)
            insert.bind(pos++,
                        row == RIGHISX.cend() ? missing[i] : row->value(fields[i], missing[i]));
        insert.execute();
    }
    AGGIORNAFRONTESPIZIO(database, context, QStringLiteral("SX"));
}

} // namespace

void RICARICAQUADROST(db::Database &database, LoadContext &context)
{
    StLoader(database, context).run();
}

void RICARICAQUADROSX(db::Database &database, LoadContext &context)
{
    loadSectionSx(database, context);
}

} // namespace reload
