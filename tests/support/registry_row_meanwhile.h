#pragma once

// Another program writing a registry row while its page is open, and what the page's store then
// tells the clerk.

#include "db/database.h"
#include "db/recordset.h"
#include "platform/dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace txtest {

// The store refused over a row that stands, changed: its load is offered.
inline const QString changedRefusal =
    QStringLiteral("Attenzione !!!!\rI dati sono stati modificati da un altro utente dopo essere "
                   "stati letti:\rle variazioni non sono state memorizzate.\r\rVuoi ricaricare i "
                   "dati memorizzati ?\r(le variazioni digitate andranno perse)");
// The store refused over a row gone from under the page's key: there is nothing to load.
inline const QString goneRefusal =
    QStringLiteral("Attenzione !!!!\rI dati sono stati cancellati da un altro utente dopo essere "
                   "stati letti:\rle variazioni non sono state memorizzate.");

// The store refused over a row another program moved to another company code: the box says
// where it went, and there is nothing to load under the page's key.
inline QString movedRefusal(const QString &companyCode)
{
    return QStringLiteral("Attenzione !!!!\rI dati sono stati spostati al codice ditta ") +
           companyCode +
           QStringLiteral(" da un altro utente dopo essere stati letti:\rle variazioni non sono "
                          "state memorizzate.");
}

// `movedTo`, where given, is the company code the row was moved to.
inline void expectRefusal(const Box &box, const QString &caption, bool rowStands,
                          const QString &movedTo = {})
{
    EXPECT_EQ(box.text.toStdString(),
              (rowStands            ? changedRefusal
               : movedTo.isEmpty() ? goneRefusal
                                   : movedRefusal(movedTo))
                  .toStdString());
    EXPECT_EQ(box.title, caption);
    EXPECT_EQ(box.icon, platform::vbExclamation);
    EXPECT_EQ(box.buttons, rowStands ? platform::vbYesNo : platform::vbOKOnly);
}

// How another program writes a row: in place, as another workstation's store does, or deleted and
// inserted again, as the full import writes the rows an export brings.
enum class Written { InPlace, Again };

// The store refused over a row deleted and made again under the page's key: the row that stands
// now is offered.
inline const QString madeAgainRefusal =
    QStringLiteral("Attenzione !!!!\rI dati sono stati cancellati e creati di nuovo da un altro "
                   "utente dopo essere stati letti:\rle variazioni non sono state memorizzate."
                   "\r\rVuoi ricaricare i dati memorizzati ?\r(le variazioni digitate andranno "
                   "perse)");

// The refusal of a store over a row another program wrote `how`: written in place, the row stands
// changed; written again, the row under the page's key is another one, made again.
inline void expectRefusalOver(const Box &box, const QString &caption, Written how)
{
    if (how == Written::InPlace) {
        expectRefusal(box, caption, true);
        return;
    }
    EXPECT_EQ(box.text.toStdString(), madeAgainRefusal.toStdString());
    EXPECT_EQ(box.title, caption);
    EXPECT_EQ(box.icon, platform::vbExclamation);
    EXPECT_EQ(box.buttons, platform::vbYesNo);
}

// Sets `field` to `value` in the rows of `table` that `where` chooses, through a connection of its
// own.
inline void writeElsewhere(const QString &yearDatabase, Written how, const QString &table,
                           const QString &where, const QVariantList &params, const QString &field,
                           const QVariant &value)
{
    db::Database db = db::Database::open(yearDatabase);
    db::Transaction transaction(db);
    if (how == Written::InPlace) {
        db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, field, where),
                   QVariantList{value} + params);
    } else {
        db.execute(QStringLiteral("CREATE TEMP TABLE written AS SELECT * FROM %1 WHERE %2")
                       .arg(table, where),
                   params);
        db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where), params);
        db.execute(QStringLiteral("UPDATE written SET %1 = ?").arg(field), {value});
        // Made again, the row is another, with an identity of its own.
        if (db.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"),
                      {table, QString::fromLatin1(db::IDENTITY_COLUMN)})
                .isValid())
            db.execute(QStringLiteral("UPDATE written SET %1 = NULL")
                           .arg(QString::fromLatin1(db::IDENTITY_COLUMN)));
        db.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM written").arg(table));
        db.execute(QStringLiteral("DROP TABLE written"));
    }
    transaction.commit();
    db.close();
}

} // namespace txtest
