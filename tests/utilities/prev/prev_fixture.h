#pragma once

// An office with last year's database beside this year's, and the two recovery windows driven as
// a user drives them: clicks on the lines and the buttons, answers to the boxes.

#include "common.h"
#include "platform/printer.h"
#include "prev/recovery_window.h"
#include "tests/support/child_process.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"
#include "ui/check_box.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace txtest {

// A row as the tests write it: field name to value, an invalid QVariant for Null.
using Row = std::map<QString, QVariant>;

inline void insertRows(db::Database &database, const QString &table, const QList<Row> &rows)
{
    for (const Row &row : rows) {
        QStringList columns, marks;
        QVariantList values;
        for (const auto &[field, value] : row) {
            columns << field;
            marks << QStringLiteral("?");
            values << value;
        }
        database.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    }
}

// Every row of a table, each field as text and Null as "<null>", by key.
inline std::map<QString, std::map<QString, QString>>
readRows(const QString &path, const QString &table, const QString &keyField)
{
    std::map<QString, std::map<QString, QString>> rows;
    db::Database database = db::Database::open(path);
    db::Recordset rs = database.openQuery(QStringLiteral("SELECT * FROM %1").arg(table));
    if (rs.recordCount() > 0)
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            std::map<QString, QString> row;
            for (const QString &f : rs.fieldNames()) {
                const QVariant v = rs.value(f);
                row[f.toUpper()] = v.isNull() ? QStringLiteral("<null>") : v.toString();
            }
            rows[rs.text(keyField)] = row;
        }
    rs.close();
    database.close();
    return rows;
}

inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A recording printer that also writes the lines of every ended job to a file, so that a test can
// read what a child process printed before the program ended.
class FilePrinter : public platform::RecordingPrinter
{
public:
    explicit FilePrinter(QString path) : path(std::move(path)) {}
    void endDoc() override
    {
        const int before = int(jobs.size());
        RecordingPrinter::endDoc();
        if (jobs.size() == before)
            return;
        QFile f(path);
        if (f.open(QIODevice::Append)) {
            for (const QString &line : jobs.last().lines())
                f.write(line.toUtf8() + "\n");
            f.write("<end>\n");
        }
    }

private:
    QString path;
};

inline QStringList printedLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline const QString DASHES = QString(80, QLatin1Char('-'));
inline const QString PRINT_TITLE =
    QStringLiteral("Lista Anagrafiche non importate nel 770/2007 in quanto gi\u00e0 esistenti");
inline const QString ANNOUNCES_PRINT = QStringLiteral(
    "Importazione Completata. Verr\u00e0 stampata una lista delle Anagrafiche non importate");

// The printout of the rows not copied, as the lines that reach the printer.
inline QStringList expectedPrintout(const QStringList &lines)
{
    return QStringList{DASHES, PRINT_TITLE, DASHES, QString()} + lines +
           QStringList{DASHES, QStringLiteral("<end>")};
}

class RecoveryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        office.reset();
    }

    QString previousPath() const { return office->archive() + QStringLiteral("/Z7702006.MDB"); }
    QString printPath() const { return office->root() + QStringLiteral("/printed.txt"); }

    // Last year's database from the template, holding the rows given.
    void makePrevious(const QString &table, const QList<Row> &rows)
    {
        ASSERT_TRUE(QFile::copy(office->templatePath(), previousPath()));
        QFile::setPermissions(previousPath(),
                              QFile::permissions(previousPath()) | QFileDevice::WriteOwner);
        db::Database database = db::Database::open(previousPath());
        insertRows(database, table, rows);
        database.close();
    }

    // This year's database with the rows given, closed again.
    void makeYear(const QString &table, const QList<Row> &rows, const QString &extraSql = {})
    {
        office->openYearDatabase();
        insertRows(DATABASE, table, rows);
        if (!extraSql.isEmpty())
            DATABASE.execute(extraSql);
        CHIUDIDATABASE();
        resetSharedState();
    }

    template <class W> void open()
    {
        window = std::make_unique<W>();
        window->load();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <class T = QWidget> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QListWidget *list() const { return find<QListWidget>(QStringLiteral("List1")); }
    QString label(const QString &name) const { return find<QLabel>(name)->text(); }
    void click(const QString &name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void tick() { QTest::mouseClick(find<CheckBox>(QStringLiteral("Check1")), Qt::LeftButton); }

    QStringList lines() const { return txtest::listLines(list()); }
    QStringList selectedLines() const
    {
        QStringList result;
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->isSelected())
                result << list()->item(i)->text();
        return result;
    }
    void clickLine(int row) { txtest::clickLine(list(), row); }
    // Clicks the lines that begin with each prefix.
    void selectStarting(const QStringList &prefixes)
    {
        for (const QString &prefix : prefixes) {
            bool found = false;
            for (int i = 0; i < list()->count() && !found; ++i)
                if (list()->item(i)->text().startsWith(prefix)) {
                    clickLine(i);
                    found = true;
                }
            EXPECT_TRUE(found) << "no line " << prefix.toStdString();
        }
    }

    std::unique_ptr<TempArchive> office = std::make_unique<TempArchive>();
    std::unique_ptr<utilities::RecoveryWindow> window;
};

} // namespace txtest
