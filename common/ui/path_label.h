#pragma once

// A label that shows a folder or a file by its path, which may be far wider than the label.

#include <QString>

class QLabel;

namespace kit {

// Shows `path` after `lead` on one line of the label: whole where it fits, otherwise shortened in
// the middle so that its beginning and its last name (a file's, or the folder's own) stay in
// sight. The whole path is in the tooltip. The label keeps its size; one whose size its layout
// settles later gives the `width` it is sure to have.
void showPath(QLabel *label, const QString &lead, const QString &path, int width = -1);

} // namespace kit
