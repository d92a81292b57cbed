#pragma once

class QObject;
class QEvent;

namespace platform {

// What every program of the suite sets on its application object (setAppTitle does it, once):
// Qt's own texts in Italian, and Enter pressing the focused command button as it did on the
// Windows version.
void applyApplicationDefaults();

// True when the event, sent to watched, is Enter on a focused command button; the button has
// then been pressed.
bool pressFocusedButton(QObject *watched, QEvent *event);

} // namespace platform
