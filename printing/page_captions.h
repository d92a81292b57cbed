#pragma once

#include "page_layout.h"

namespace layout {

// The words a page image writes above a box: the caption the entry window gives the box's field,
// UTF-8; nullptr for an item that is no box of its own (a printed heading).
const char *captionOf(const Item &item);

} // namespace layout
