#pragma once

#include <QString>

namespace platform {

// The names the suite uses are not case-sensitive, as on Windows ("ANAGPARC.T07" and
// "anagpArc.T07" are one file). Files written by other programs are found by a case-insensitive
// match in their folder; the path of the match is returned, or the name as given when none is
// there.
QString findFile(const QString &folder, const QString &name);

// The hidden name beside a file, in its folder, under which the file is written or held until it
// is complete: a half-done file never bears its own name, and the rename that completes it stays
// within the folder.
QString temporaryBeside(const QString &path);

} // namespace platform
