/*
 * Prints the three pages of a cover page, each an image with the declaration's fields laid over
 * it. The options decide whether the first page carries the identification and which section the
 * third one shows. That same section also picks the counters that declarantSigns adds up, so the
 * signature follows the section printed above it.
 */
#include "cover_page.h"

#include "placement.h"
#include "platform/printer.h"
#include "vb.h"

#include <algorithm>

using namespace layout;

bool declarantSigns(const FieldReader &read, int section)
{
    // Without a tick of exactly 1, once trimmed, the counters are not read at all.
    if (vb::Trim(fieldText(read, "FR_62")) != u"1")
        return false;
    // One row per section, with a null where a section has a single counter. Section 1 with FR_64
    // at 0 and FR_65 at 3 sums to 3, so the declarant signs.
    static const char *const counters[4][2] = {
        {"FR_43", "FR_44"}, {"FR_64", "FR_65"}, {"FR_71", nullptr}, {"FR_73", nullptr}};
    double sum = 0;
    for (const char *field : counters[std::clamp(section, 0, 3)]) {
        if (!field)
            continue;
        const QVariant v = read(QString::fromLatin1(field));
        if (!v.isValid() || v.isNull())
            return false; // a counter with no value makes the test fail
        sum += vb::Val(v.toString());
    }
    return sum != 0;
}

void printCoverPage(const FieldReader &read, const CoverOptions &options,
                    const std::array<const QImage *, 3> &images)
{
    platform::Printer &p = platform::printer();
    // Takes the place of a null entry in images, which must not be dereferenced.
    static const QImage none;
    for (int page = 0; page < 3; ++page) {
        STAMPAIMMAGINE(images[page] ? *images[page] : none, 0.1, 0.1, 20, 28);
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(10);
        p.setFontBold(false);
        if (page == 0) {
            if (options.identification)
                printItems(cover::header(), read);
        } else if (page == 1) {
            printItems(cover::page2Head(), read);
            // A natural person has a sex; a company or other legal person none.
            const bool person = !fieldText(read, "FR_14").isEmpty();
            printItems(person ? cover::page2Person() : cover::page2Company(), read);
            printItems(cover::page2Tail(), read);
        } else {
            printItems(cover::page3Representative(), read);
            printItems(cover::page3Section(options.section), read);
            printItems(cover::page3Signature(), read, declarantSigns(read, options.section));
            printItems(cover::page3Tail(), read);
        }
        if (page < 2)
            p.newPage();
    }
}
