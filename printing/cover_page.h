#pragma once

#include "page_items.h"

#include <QImage>
#include <array>

// The three printed pages of a declaration's cover page, over their images, into the printer's
// current job. Pages 1 and 2 are followed by a new page; the third is left open for the caller,
// who ends the job. Errors (the printer's above all) reach the caller.
struct CoverOptions
{
    bool identification = false; // the declaration's identification on the first sheet
    int section = 0;             // 0 to 3: Sez. I to Sez. IV
};

void printCoverPage(const layout::FieldReader &read, const CoverOptions &options,
                    const std::array<const QImage *, 3> &images);

// The declarant signs when its tick is set and the counters of the chosen section are not zero.
bool declarantSigns(const layout::FieldReader &read, int section);
