#pragma once

// The staging of the chosen declarations: for each, in the order of the list, its records B, E,
// F, G and H as the module boxes say, each staged in SUPPMAGNETICO with its running number; one
// declaration for each declarant's fiscal code.

#include "record_b.h"

#include <QString>
#include <QStringList>
#include <functional>

struct PartChoices
{
    bool cover = false;        // record B
    bool employee = false;     // records G
    bool selfEmployed = false; // records H
    bool sectionSt = false;    // records E
    bool sectionSx = false;    // record F
    int sendType = 0;          // 1 to 4, 0 when none is chosen
    RecordBChoices recordB() const
    {
        return {sendType, employee, selfEmployed, sectionSt, sectionSx};
    }
    // Records G or H: the run fills the certifications' work list.
    bool listsCertifications() const { return employee || selfEmployed; }
};

struct StagingHooks
{
    QString caption;
    // The declaration being worked on (code and fiscal code, name), and the step.
    std::function<void(const QString &, const QString &)> declaration;
    std::function<void(const QString &)> step;
    // Makes the declaration of position `index` the selected line of the list.
    std::function<void(int index)> select;
};

// Empties SUPPMAGNETICO, opens RSSUPPMAGNETICO and sizes the per-declaration counters.
void beginStaging(int declarations);
// Stages one declaration, the line at position `index` of the chosen declarations. True when the
// declaration is written, which files its fiscal code: not left out, and with its record B when
// the cover page is asked for (otherwise with some record).
bool stageDeclaration(int index, const QString &line, const PartChoices &parts,
                      const StagingHooks &hooks);
// Stages the chosen declarations, the lines of the list, one for each declarant's fiscal code (a
// file carries one declaration for each declarant): those of one fiscal code one after the other
// where the first of them stands in the list, by company code, until one is written, so that the
// same declaration is written whatever the order of choice; the others are left out whole, named
// with the one written and with the cover pages of the code for their merge.
void stageDeclarations(const QStringList &lines, const PartChoices &parts,
                       const StagingHooks &hooks);
// Closes RSSUPPMAGNETICO.
void endStaging();
