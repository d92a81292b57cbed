#pragma once

// The selective import of txpickin: from the same export files as the full import, one chosen
// declaration (or one agent it presents), one section and, for the two certification sections,
// some of that company's payees. Only the rows of that choice are replaced; the cover page is
// added when missing and overwritten only on request. The whole run is one transaction.

#include "declaration_rows.h"
#include "employee_certifications.h"
#include "export_reader.h"

#include "db/database.h"

#include <QStringList>
#include <memory>

namespace payroll {

enum class Section {
    Employees,    // "Lavoro dipendente": employee payees and their certifications
    SelfEmployed, // "Lavoro autonomo": self-employed payees and their certifications
    SectionST,    // "Quadro ST": the company's section ST lines
};

// What the user chose in the window: the codes as the company and payee lists show them.
struct Selection
{
    QString CODAZISEL;    // company code of the chosen row: the declarant's or the agent's
    QString CODAZIDICH;   // company code of the declarant (of the agent's declarant)
    QString CFDDICH;      // fiscal code of the declarant
    QString COGNODENDICH; // name of the declarant
    QString CODAZISOST;   // company code of the chosen agent (the declarant's when none)
    QString CFSSOST;      // fiscal code of the chosen agent, CFDDICH when the declarant was chosen
    QString COGNODENSOST; // name of the chosen agent
    Section section = Section::Employees;
    bool overwriteCoverPage = false; // CheckFronte
    QStringList payees;              // fiscal codes of the selected payee rows, in list order

    bool agentChosen() const { return CFSSOST != CFDDICH; }
};

// The message of a choice that cannot run (a certification section without payees); empty when
// the choice can run.
QString selectionProblem(const Selection &selection);

// The closing message of a run, worded from the choice alone.
QString reportText(const Selection &selection);

class SelectiveImport
{
public:
    SelectiveImport(db::Database &database, const QString &folder);
    ~SelectiveImport();

    // What is wrong with the files the chosen section reads (records cut short, employee
    // certification files that do not match, the chosen declarant's cover-page record with a
    // field that cannot be read when the run writes it, company codes held by another fiscal
    // code); empty when they can be imported.
    QStringList problems(const Selection &selection) const;

    // Imports the choice in one transaction; for the two certification sections it then recounts
    // the section's payee counter family of the chosen declaration and of every declaration
    // holding certifications of the payees it wrote. An agent the run registers, or moves to
    // another presenting declaration, has both families and the section marks of the
    // declarations under the company code it left and the one it joins set from the rows their
    // walks reach. Throws ExportError (a refused choice or damaged files, before anything is
    // written) or ExportError / db::DbError on a fault met while writing, after the transaction
    // has been rolled back. Where the declaration presents the chosen agent's fiscal code under
    // another company code with rows of the keys the run brings (of every section, when the run
    // moves the agent to the declaration), the clerk ticks which rows stay first (setChoiceAsk;
    // with none every row stays): an unticked row held goes, an unticked export record is not
    // imported. The chosen company's rows of those keys, which the run replaces, are listed held
    // beside the records: where the clerk unticks every record of a key, they stay or go by their
    // own ticks. An agent's rows that the run brings within the declaration's reach are held
    // too. A stop changes nothing and the run returns false; so does a change of those rows by
    // another program while the clerk chose (changed() names it).
    bool run(const Selection &selection);
    void setChoiceAsk(declrows::ChoiceAsk ask) { choiceAsk = std::move(ask); }
    // The rows of one key met under two company codes in the last run, as the clerk left them.
    const rowchoice::Choice &choice() const { return chosen; }
    // What another program changed in the rows shown while the clerk chose; empty otherwise.
    const QStringList &changed() const { return changedRows; }
    // The payees the declaration holds, after the run, with two or more certifications whose
    // later ones hold amounts the file does not carry (once_per_payee.h), as lines.
    const QStringList &oncePerPayee() const { return repeatedPayees; }

    // The importers, in the order of the run; they work on the selection given to run().
    void ACQFRONTESPIZIO();
    void ACQSOSTITUTI();
    void ACQANAGPERC();
    void ACQANAGPARC();
    void ACQLAVDIP();
    void ACQLAVAUT();
    void ACQQUADST();

private:
    // The statement that deletes what the run replaces in a table, and its bound key: the chosen
    // company's rows under the declarant, of one payee when `byPayee` (whose code the caller
    // binds after the key): those of the chosen fiscal code and those of a code no registry row or
    // cover page of the company code holds any more (a change of the agent's code made while
    // another declaration presented it reached only its rows under that one, and those it left
    // here, brought again by the run, would stay beside the new ones under the old code). Another
    // company code's rows are never the run's, even of the same agent fiscal code: where they hold
    // what the run brings, the clerk is asked first.
    QString deletion(const QString &table, bool byPayee) const;
    QVariantList replacedKey() const;
    // The section's rows the export brings for the chosen company, of the chosen payees for the
    // certification sections, each by its record and with its figures.
    QList<declrows::RowGroup> broughtRows(Section section) const;
    // The run registers the chosen agent as presented by the chosen declaration, which did not
    // present it before.
    bool movesAgentHere() const;
    // The rows of one key the run makes meet under two company codes. Reads only.
    rowchoice::Choice choiceOf(Section section) const;
    // The chosen company code is an agent's, not the declarant's.
    bool agentCompany() const { return codaziSel != codaziDich; }

    db::Database database;
    QString folder;
    declrows::ChoiceAsk choiceAsk;
    rowchoice::Choice chosen;
    QStringList changedRows;
    QStringList repeatedPayees;
    QSet<qint64> skipped; // the section's export records the clerk unticked
    // The keys whose records the clerk unticked all: the chosen company's rows of them stay.
    declrows::BroughtKeys withheld;
    ExportFile fronte, sostitut, anagperc, anagparc, parcelle, quadst;
    std::unique_ptr<EmployeeCertificationFiles> certifications;

    // The selection in the one form the keys of the export records are cut in.
    QString codaziSel, codaziDich, cfdDich, cfsSost;
    QStringList payees; // each once, in list order
    // The employee payees the payee step wrote, or the self-employed payees it added to the
    // registry, in the run's order.
    QStringList registered;
    bool overwriteCoverPage = false;
};

} // namespace payroll
