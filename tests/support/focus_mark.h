#pragma once

#include <QRect>

class QAbstractScrollArea;
class QWidget;

namespace txtest {

// The frame a control draws to show it holds the focus, as painted now: the colour most of what
// the focus changes in its picture takes on draws a solid frame two pixels wide, standing out
// from what lies under it by 3:1 at least, as plainly as a button's mark. Its outer edge, in the
// control's (a list's: its viewport's, where its lines lie) coordinates; an empty rectangle when
// the control shows no such frame (no focus, or a faint mark only).
QRect plainFocusFrame(QWidget *control);

// Whether the control shows its focus by such a frame.
bool framesFocusPlainly(QWidget *control);

// Whether a list marks its focus as a whole by such a frame: round the whole of the area its lines
// lie in, a blank pixel clear of it, so that it covers no letter of a line.
bool framesTheWholeList(QAbstractScrollArea *list);

// The pixels of the caption of a tick box or option, given the focus, that its frame covers or
// touches, or leaves outside: every letter lies inside the frame with a blank pixel at least
// between them. What lies beside the frame, left or right, is the box, which the frame leaves out.
// -1 when the control shows no plain frame.
int lettersNotClearOfFrame(QWidget *choice);

// The pixels of the letters in `area` of a control holding the focus (a list's line, in its
// viewport's coordinates; the text of a drive list) that the frame marking its focus, as painted
// now, covers or touches: every letter stands a blank pixel at least clear of it. The frame is
// what the focus paints in the colour most of what it changes takes on, as for plainFocusFrame;
// told from the control's picture with the focus and without.
int lettersTouchedByFocusFrame(QWidget *control, const QRect &area);

} // namespace txtest
