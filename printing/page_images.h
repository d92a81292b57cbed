#pragma once

#include "page_layout.h"

#include <QImage>

// Our own stand-in for the image of an official page: the 20 x 28 cm area the pages are painted
// into, with the page's title and a labelled box wherever a value of its tables prints.
QImage drawPageImage(const layout::Page &page, int dotsPerInch = 100);
