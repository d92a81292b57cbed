#pragma once

// The work lists of TABAPPOSTAMPA: the certifications of the declaration being generated, in the
// order in which they go into the file, one row each with the key that finds them again.

#include <QString>

// The employee certifications: the declarant's payees by fiscal code, each followed by its heirs,
// then the payees of each withholding agent of the declaration, agent by agent. Certifications of
// the declaration that the list cannot take (heir without a deceased payee, payee without a type
// or missing from the registry, a row under the declarant's company code or an agent's with
// another CFS) are recorded in CERTIFICATIESCLUSI.
void listEmployeeCertifications();

// The self-employment certifications: the declarant's, then each agent's, by payee. Rows under
// the declarant's company code or an agent's with another CFS are recorded in
// CERTIFICATIESCLUSI.
void listSelfEmploymentCertifications();

// The section ST lines of the declaration under its company code or an agent's with another CFS,
// which no walk of records E reaches, recorded in CERTIFICATIESCLUSI under kind "Quadro ST" with
// their period.
void recordUnreachedSectionStLines();

// A recorded copy the run leaves out (c, d: its company code, its fiscal code in 16 columns) is
// the only holder of the rows of other companies its fiscal code keeps where no declaration of
// that code is written: an agent's, left there when another declaration came to present it. They
// are recorded in CERTIFICATIESCLUSI under the copy, for the parts chosen, as its run would name
// them; the copy's own rows are named by its line.
void recordHeldByCopy(const QString &c, const QString &d, bool employee, bool selfEmployed,
                      bool sectionSt);

// Records a certification left out of the file: kind "Lav.Dip." or "Lav.Aut.", under the company
// code `codazi` (the declaration's or an agent's).
void recordLeftOut(const QString &codazi, const QString &kind, const QString &cfp,
                   const QString &reason);

// Records in CONTATORIDIFFORMI that record B of the current declaration announces `announced`
// payees of the kind ("Lav.Dip." or "Lav.Aut.") while the run wrote `written` modules for it;
// nothing when the two agree.
void recordCounterMismatch(const QString &kind, qint64 announced, qint64 written);

// The rows the run writes, by the fiscal code that certifies each in the file, so that the run can
// name what its files carry twice from what they carry, not from what the archive holds.
// Forgets the rows noted for any declaration of the run (a run's start).
void beginWrittenRows();
// Forgets the rows noted for the declaration staged last, which no file holds.
void beginDeclarationRows();
// A row written for the declaration being staged: its kind ("Lav.Dip.", "Lav.Aut.", "Quadro ST"),
// what it names (the payee, the period), its CFS (the code that certifies it, as the module key
// reads it) and its company code.
void noteWritten(const QString &kind, const QString &item, const QString &cfs,
                 const QString &codazi);
// The declaration being staged goes into a file, with the rows noted for it.
void keepDeclarationRows();
// Names in CERTIFICATIDUEVOLTE every payee's certification or fee and every section ST period the
// kept rows carry twice: from two places (a declaration, the company code the row stands under)
// under one certifying code, under a declaration's fiscal code of before a correction and its new
// one (the code a reloaded copy of it keeps), or once from a recorded copy and once from the
// declaration holding its original's rows.
void recordFiledTwice();

// Shows what the run left out (the certifications and section ST lines, the declarations with an
// amount too wide or a fiscal code already in the run), when there is any, with what to do about
// it, under `caption`. Without a summary to follow (`summaryFollows` false: no file is written),
// the box names every row itself.
void reportLeftOut(const QString &caption, bool summaryFollows = true);
