#pragma once

#include <QRect>

class QWidget;

namespace txtest {

// The frame a control draws to show it holds the focus, as painted now: the colour most of what
// the focus changes in its picture (a list's: in its lines) takes on draws a solid frame two
// pixels wide, standing out from what lies under it by 3:1 at least, as plainly as a button's
// mark. Its outer edge, in the control's (a list's: its viewport's) coordinates; an empty
// rectangle when the control shows no such frame (no focus, or a faint mark only).
QRect plainFocusFrame(QWidget *control);

// Whether the control shows its focus by such a frame.
bool framesFocusPlainly(QWidget *control);

// The pixels of the caption of a tick box or option, given the focus, that its frame covers or
// touches, or leaves outside: every letter lies inside the frame with a blank pixel at least
// between them. What lies beside the frame, left or right, is the box, which the frame leaves out.
// -1 when the control shows no plain frame.
int lettersNotClearOfFrame(QWidget *choice);

} // namespace txtest
