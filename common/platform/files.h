#pragma once

#include <QString>

namespace platform {

// The names the suite uses are not case-sensitive, as on Windows ("ANAGPARC.T07" and
// "anagpArc.T07" are one file). Files written by other programs are found by a case-insensitive
// match in their folder; the path of the match is returned, or the name as given when none is
// there.
QString findFile(const QString &folder, const QString &name);

} // namespace platform
