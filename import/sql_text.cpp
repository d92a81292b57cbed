/*
 * Builds INSERT and UPDATE texts from an export layout and runs them through statements that are
 * prepared once and reused for many records. The order of the placeholders is the contract between
 * the parts: insertSql follows the layout's field order, while updateSql puts the keys last and
 * updateParams rearranges the values to match. PreparedStatement then resets, checks the number of
 * values, binds and steps on each run, and turns engine errors into exceptions through one
 * function.
 */
#include "sql_text.h"

#include <sqlite3.h>

namespace payroll {

namespace {

QString quoted(const char *name)
{
    return QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
}

} // namespace

QString insertSql(const ExportLayout &layout, const QStringList &extra, const QString &returning)
{
    QStringList columns;
    for (const ExportField &f : layout.fields)
        columns << quoted(f.name);
    // Extra columns come after the layout's fields, so their values must be appended in the same
    // order.
    for (const QString &e : extra)
        columns << QLatin1Char('"') + e + QLatin1Char('"');
    QString sql = QStringLiteral("INSERT INTO ") + quoted(layout.table) + QStringLiteral(" (") +
                  columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                  QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                  QLatin1Char(')');
    if (!returning.isEmpty())
        sql += QStringLiteral(" RETURNING \"") + returning + QLatin1Char('"');
    return sql;
}

QString updateSql(const ExportLayout &layout)
{
    // With fields A (key), B, C (key), D the text sets B and D where A and C match, so the
    // parameters run B, D, A, C. The layout needs at least one key and one other field for the SQL
    // to be valid.
    QStringList sets, keys;
    for (const ExportField &f : layout.fields)
        (f.key ? keys : sets) << quoted(f.name) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + quoted(layout.table) + QStringLiteral(" SET ") +
           sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
           keys.join(QStringLiteral(" AND "));
}

QVariantList updateParams(const ExportLayout &layout, const QVariantList &values)
{
    QVariantList params, keys;
    params.reserve(values.size());
    // The values must stand in layout order, as each one is sorted by the key mark of the field at
    // its own index.
    for (qsizetype i = 0; i < values.size(); ++i)
        (layout.fields[i].key ? keys : params) << values[i];
    params << keys;
    return params;
}

void updateParams(const ExportLayout &layout, const FieldValues &values, FieldValues &params)
{
    // `params` must be another object than `values`, which this would empty. Clearing keeps the
    // capacity, so a vector reused for each record need not allocate again.
    params.clear();
    params.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!layout.fields[i].key)
            params.push_back(values[i]);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (layout.fields[i].key)
            params.push_back(values[i]);
}

PreparedStatement::PreparedStatement(db::Database &db, const QString &sql) : database(db)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(database.handle(), text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    // A failed prepare leaves stmt null, so nothing is left to finalize when the constructor
    // throws and the destructor does not run.
    if (rc != SQLITE_OK)
        fail(rc);
}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(stmt);
}

void PreparedStatement::fail(int rc)
{
    // After a failed prepare there is no statement, and the error is raised as not reading. Since
    // this function is declared noreturn, raiseEngine has to throw.
    const bool reading = stmt && sqlite3_stmt_readonly(stmt);
    if (stmt)
        sqlite3_reset(stmt);
    // The layer's numbers and Italian texts, as for every other statement of the programs.
    db::raiseEngine(database.handle(), rc, reading);
}

QVariant PreparedStatement::run(const QVariantList &values)
{
    // SQLite refuses to bind to a statement that has been stepped and not reset. A reset keeps the
    // old bindings, so the count check below also stops a value of the previous record from being
    // reused.
    sqlite3_reset(stmt);
    if (values.size() != sqlite3_bind_parameter_count(stmt))
        throw db::DbError(db::ErrEngine, QStringLiteral("Numero di parametri errato."));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        int rc;
        switch (v.typeId()) {
        // Only an invalid QVariant becomes Null; a null QString has a type, takes the default
        // branch and is stored as an empty text.
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(stmt, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
            break;
        default: {
            // Encoded into one buffer kept between rows; SQLite takes its own copy.
            const QString text = v.toString();
            // UTF-8 needs at most 3 bytes for each UTF-16 unit: "è" is one unit and takes 2 bytes
            // out of the 4 reserved.
            buffer.resize(text.size() * 3 + 1);
            char *end = utf8.appendToBuffer(buffer.data(), text);
            rc = sqlite3_bind_text(stmt, i + 1, buffer.constData(), int(end - buffer.constData()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
    return step();
}

QVariant PreparedStatement::run(const FieldValues &values)
{
    sqlite3_reset(stmt);
    if (int(values.size()) != sqlite3_bind_parameter_count(stmt))
        throw db::DbError(db::ErrEngine, QStringLiteral("Numero di parametri errato."));
    for (int i = 0; i < int(values.size()); ++i) {
        const FieldValue &v = values[std::size_t(i)];
        int rc = SQLITE_OK;
        switch (v.kind) {
        case FieldValue::Kind::Integer:
            rc = sqlite3_bind_int64(stmt, i + 1, v.integer);
            break;
        case FieldValue::Kind::Real:
            rc = sqlite3_bind_double(stmt, i + 1, v.real);
            break;
        case FieldValue::Kind::Text:
            // The texts outlive the step; an empty one stays a text, never a Null.
            rc = sqlite3_bind_text(stmt, i + 1, v.length ? v.text : "", int(v.length),
                                   SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
    return step();
}

QVariant PreparedStatement::step()
{
    QVariant result;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
            result = qlonglong(sqlite3_column_int64(stmt, 0));
        // The row of a RETURNING is followed by a second step that completes the statement. A
        // statement giving two rows would answer SQLITE_ROW here and end in fail().
        rc = sqlite3_step(stmt);
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    // SQLite counts the changes of a RETURNING statement only once it has run to its end, and the
    // next write on the connection replaces the count, so it is saved here.
    changed = sqlite3_changes(database.handle());
    sqlite3_reset(stmt);
    return result;
}

bool coverPageStored(db::Database &database, const QString &codazi, const QString &cfd)
{
    return database
               .scalar(QStringLiteral("SELECT count(*) FROM FRONTESPIZIO WHERE CODAZI = ? AND "
                                      "CFD = ?"),
                       {codazi, cfd})
               .toLongLong() > 0;
}

} // namespace payroll
