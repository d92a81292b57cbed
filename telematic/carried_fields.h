#pragma once

// What the telematic file carries of one row of the archive, read from the database through the
// very column maps the writer walks (record_g_maps.h, record_h_maps.h, section_maps.h): an
// employee's certification (its four parts), a fee, a section ST line. Two rows are compared box
// by box on these, so that nothing the file carries of a row goes unseen beside another.

#include <QList>
#include <QString>

namespace db {
class Database;
}

namespace carried {

// One box the file carries of the row: the field it comes from and its value as the clerk reads it
// ("95,00", "si'", a text, "-" for none), with `same`, the value as two boxes are compared (an
// amount to the cent, an empty amount as 0, a tick, a text trimmed and without regard to case).
struct Box
{
    QString field;
    QString shown;
    QString same;
};

// The boxes of the row of `table` (QUADROLDIP1 with its three other parts, QUADROLAUT, QUADROST)
// keyed by company code, declarant, agent fiscal code and SEQ, in the maps' order, each field
// once; none for another table or a row that is gone. Reads only.
QList<Box> boxesOf(db::Database &database, const QString &table, const QString &codazi,
                   const QString &cfd, const QString &cfs, qint64 seq);

// The fields the file carries of a row of `table`, in the maps' order, each once.
QList<QString> fieldsOf(const QString &table);

} // namespace carried
