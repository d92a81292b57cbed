#pragma once

// The labels of the utility windows, built from the rows of their design tables: place, caption,
// colours as the designs give them (&H00BBGGRR&), bold font, an optional frame, left-aligned and
// vertically centred or centred both ways. A caption taller than one line wraps.

#include "ui/kit.h"

class QLabel;
class QWidget;

namespace utilities {

// The background of a label that has none of its own: what lies under it shows through.
inline constexpr unsigned NO_BACKGROUND = 0xFFFFFFFF;

QLabel *makeLabel(QWidget *parent, const char *name, const char *text, const kit::Twips &place,
                  unsigned foreground, unsigned background, const char *font, double size,
                  bool border, bool centred);

// The same from a row of a window's design table (any struct with these members).
template <class Design> QLabel *makeLabel(QWidget *parent, const Design &d)
{
    return makeLabel(parent, d.name, d.text, d.place, d.foreground, d.background, d.font, d.size,
                     d.border, d.centred);
}

} // namespace utilities
