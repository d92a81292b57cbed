#pragma once

#include "db/db_error.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

struct RecordsetImpl;

// The column that keeps a row's lasting identity (Recordset::identity) in the tables whose key is
// no number the database gives: an INTEGER PRIMARY KEY AUTOINCREMENT, which never gives a number
// twice. It is the layer's, not a field of the programs: no recordset shows it, a "*" of a query
// included, and a new row gets it on insert.
inline constexpr const char *IDENTITY_COLUMN = "IDENTITA";

enum class EditMode { None, Edit, AddNew };

// The DAO operations the programs use, on a table (walked in the order of its current index, live:
// rows added or changed by anyone are seen as the walk reaches them) or on a query (rows fixed
// when it opens). A default-constructed handle holds nothing and raises 91; a closed one 3420.
class Recordset
{
public:
    Recordset() = default;

    bool isNothing() const { return !d; }
    bool isOpen() const;
    void close();

    // Table recordsets: the named index ("CHIAVE", "CHIAVE2", ...), empty for stored order.
    void setIndex(const QString &name);
    QString index() const;
    // Exact match on the leading parts of the current index; NoMatch tells a miss.
    void seek(const QVariantList &key);
    bool noMatch() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool eof() const;
    bool bof() const;
    int recordCount() const;
    // Makes the row last added or changed through this recordset the current one.
    void moveToLastModified();
    // The current row's identity in its table (its rowid): a row keeps it through every change of
    // its fields, and no other row is ever given it, also after the row is deleted: a row deleted
    // and made again under the same key (typed anew, brought again by an import or a reload) is
    // another row with another identity. The database keeps that promise where the rowid is an
    // AUTOINCREMENT key: SEQ of the certifications and section ST lines, IDENTITY_COLUMN of the
    // other tables a page loads a row of (cover pages, registries, section SX). A page that finds
    // its loaded row again by its key tells them apart by it.
    qint64 identity() const;

    QStringList fieldNames() const;
    bool hasField(const QString &name) const;
    // Null is an invalid QVariant, distinct from the empty text.
    QVariant value(const QString &field) const;
    // Null reads as "".
    QString text(const QString &field) const;
    // Null is an error here (94), as it is for the engine.
    double number(const QString &field) const;
    // The same three for a field named by a constant text, found without building a string.
    QVariant value(const char *field) const;
    QString text(const char *field) const;
    double number(const char *field) const;
    // Where a field lies among fieldNames(), found as the readings by name find it (3265 when
    // there is none), and the same three readings by that place: a walk that reads the same
    // fields of many rows finds each name once.
    int fieldIndex(const char *field) const;
    QVariant fieldValue(int index) const;
    QString fieldText(int index) const;
    double fieldNumber(int index) const;
    // The bytes of a field that the current row holds as text, as the database keeps them
    // (UTF-8), valid until the recordset moves or changes; a reading like the others. False for
    // any other value, and while an edit is pending: fieldText reads those.
    bool fieldUtf8(int index, QByteArrayView &out) const;
    void setValue(const QString &field, const QVariant &value);

    void addNew();
    void edit();
    // An edit that would write over a field another program changed since this program read it
    // (or came onto the row) is refused with 3197, one over a row deleted meanwhile, by anyone,
    // with 3167; nothing is written and the edit stays pending.
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const;

private:
    explicit Recordset(std::shared_ptr<RecordsetImpl> impl) : d(std::move(impl)) {}
    RecordsetImpl &impl() const;
    std::shared_ptr<RecordsetImpl> d;
    friend class Database;
};

// Cancels the edit or new row still pending on a recordset when it goes out of scope, so that an
// update that failed (a duplicate key, a locked table) leaves no half-made row behind to block the
// next edit; an update that went through leaves nothing to cancel.
class PendingEditGuard
{
public:
    explicit PendingEditGuard(Recordset &rs) : rs(rs) {}
    ~PendingEditGuard()
    {
        try {
            if (rs.isOpen() && rs.editMode() != EditMode::None)
                rs.cancelUpdate();
        } catch (...) {
        }
    }
    PendingEditGuard(const PendingEditGuard &) = delete;
    PendingEditGuard &operator=(const PendingEditGuard &) = delete;

private:
    Recordset &rs;
};

// A stored value as a recordset gives a field as text: Null as the empty text, a real number as
// the Italian settings write it.
QString textOf(const QVariant &v);

// What a number field stores for `value`: a text that reads as a number with the Italian settings
// ("1.234,5") becomes that number, as the engine took it; anything else is kept as it is.
QVariant numberFieldValue(const QVariant &value);

// A text as the tables' keys compare it (the engine's NOCASE): the letters of plain ASCII in lower
// case, every other character as it stands.
QString foldedNoCase(const QString &text);

} // namespace db
