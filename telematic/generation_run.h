#pragma once

// The staging of the chosen declarations: for each, in the order of the list, its records B, E,
// F, G and H as the module boxes say, each staged in SUPPMAGNETICO with its running number.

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
// Stages one declaration, the line at position `index` of the chosen declarations.
void stageDeclaration(int index, const QString &line, const PartChoices &parts,
                      const StagingHooks &hooks);
// Closes RSSUPPMAGNETICO.
void endStaging();

// The sum that decides whether section SX is written, over the rows of RSSQL1.
double sectionSxTestSum();
