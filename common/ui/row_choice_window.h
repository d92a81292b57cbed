#pragma once

#include "row_choice.h"

#include <QString>

class QWidget;

namespace kit {

// The window where the clerk ticks which rows of one key stay, shown once by a step before it
// changes anything. Returns false when the clerk stops (Annulla, Esc): `choice` is then as it was.
bool chooseRows(QWidget *parent, const QString &title, rowchoice::Choice &choice);

} // namespace kit
