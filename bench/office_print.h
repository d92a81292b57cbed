#pragma once

#include <QString>

namespace bench {

struct PrintRun
{
    double seconds = 0;   // the print window's run, from "Stampa" to its final message
    double floor = 0;     // the same pages written with bare QPdfWriter calls, page images included
    double textFloor = 0; // the same, text only
    int declarations = 0;
    int pages = 0;
    int files = 0;
    qint64 bytes = 0;     // of the PDF files the print wrote
    bool ok = false;
};

// Prints the declarations of the year database at `yearDatabase` (the first `declarations` of
// them in key order, all when negative) as the office prints them: the print window offscreen,
// several declarations, every section ticked, amounts as the window proposes them, to the PDF
// printer in a folder under `folder`. The database itself is left as it is: the window prints
// from a copy. The floor writes the pages the window printed, the same strings at the same places
// in the same fonts over the same page images, with bare QPdfWriter and QPainter calls. The
// declarations go a few at a time, each batch picked in the window and printed as a user would
// print them; the times are the sums over the batches.
PrintRun printOffice(const QString &yearDatabase, const QString &folder, int declarations = -1);

} // namespace bench
