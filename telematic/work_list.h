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

// The rows the run writes, by the fiscal code that certifies each in the file and with the figures
// the file carries of each, so that the run can name what its files carry more than once from what
// they carry, not from what the archive holds.
// Forgets the rows noted for any declaration of the run (a run's start).
void beginWrittenRows();
// Forgets the rows noted for the declaration staged last, which no file holds.
void beginDeclarationRows();
// A row written for the declaration being staged: its kind ("Lav.Dip.", "Lav.Aut.", "Quadro ST"),
// what it names (the payee, the period), the payee's name as its block gives it (none for a
// period), its CFS (the code that certifies it, as the module key reads it), its company code and,
// for an employee certification, the module of the file it goes into: the file carries a payee's
// module whole (its figures of the first certification alone), so a module is what two places
// are compared by. The fields the record engine adds while a CarriedFields stands are the row's.
void noteWritten(const QString &kind, const QString &item, const QString &name, const QString &cfs,
                 const QString &codazi, double module = -1);
// While one stands, the fields added to the record (CAMPOCOMPOSTO, by carryField) are figures of
// the row noted last: the writers hold one around the columns of a row's own figures, never
// around the agent field or the payee's block, which tell where the row stands and whose it is.
class CarriedFields
{
public:
    CarriedFields();
    ~CarriedFields();
    CarriedFields(const CarriedFields &) = delete;
    CarriedFields &operator=(const CarriedFields &) = delete;
};
// A field composed as the record engine adds it (quadro, row, column, value).
void carryField(QStringView composed);
// The declaration being staged goes into a file, with the rows noted for it.
void keepDeclarationRows();
// Names in CERTIFICATIDUEVOLTE what the kept rows carry more than once, from the figures the
// records carry: the same figures of a payee (a module of an employee's, a fee) or of a section
// ST line twice under one certifying code, in one place or two, a copy's or not; the same figures
// under two certifying codes; and a payee's or period's rows that differ under one certifying code
// in two places (a declaration, the company code the row stands under).
void recordFiledTwice();

// Shows what the run left out (the certifications and section ST lines, the declarations with an
// amount too wide or a fiscal code already in the run), when there is any, with what to do about
// it, under `caption`. Without a summary to follow (`summaryFollows` false: no file is written),
// the box names every row itself.
void reportLeftOut(const QString &caption, bool summaryFollows = true);
