#include "ui/row_choice_window.h"

namespace kit {

bool chooseRows(QWidget *, const QString &, rowchoice::Choice &)
{
    return true;
}

} // namespace kit
