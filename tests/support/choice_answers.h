#pragma once

#include "declaration_rows.h"

#include <QList>
#include <QStringList>

namespace txtest {

// The clerk's answers to the window of rows of one key under two company codes: the ticks as it
// opens (every row kept, but a reloaded copy's beside its original), "Restano le nuove" (section
// SX the branches'), "Restano le esistenti" (section SX kept), each then confirmed, or a stop; or
// every row ticked by hand and section SX added, then confirmed. The buttons' own ticks: a key
// only one side has stays.
enum class Pick { All, New, Existing, Stop, Every };

// A step's question answered with `pick`; counts the times asked and keeps each choice shown.
inline declrows::ChoiceAsk picking(Pick pick, int *asked = nullptr,
                                   QList<rowchoice::Choice> *shown = nullptr)
{
    return [=](rowchoice::Choice &c) {
        if (asked)
            ++*asked;
        if (shown)
            *shown << c;
        if (pick == Pick::Every)
            c.keepAll();
        else if (pick == Pick::New)
            c.untick(rowchoice::Row::Side::Held);
        else if (pick == Pick::Existing)
            c.untick(rowchoice::Row::Side::Brought);
        return pick != Pick::Stop;
    };
}

// Section SX's lines by company code, each with its tick, as the window lists them:
// "001+ 005+ 009-".
inline QString sxTicks(const rowchoice::Sx &sx)
{
    QStringList ticks;
    for (const rowchoice::SxLine &line : sx.lines)
        ticks << line.declaration + (line.stays ? u'+' : u'-');
    return ticks.join(u' ');
}

// Unticks the rows of the choice that `who` names, as a clerk unticks them by hand.
inline void untickWho(rowchoice::Choice &c, const QStringList &who)
{
    for (rowchoice::Group &g : c.groups)
        for (rowchoice::Row &r : g.rows)
            if (who.contains(r.who))
                r.stays = false;
}

} // namespace txtest
