#pragma once

#include "db/database.h"
#include "db/recordset.h"
#include "ui/task_window.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class CheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace utilities {

// What tells the two recovery programs apart, as data: the registry table they copy, its key and
// the fields a copied row takes from last year, and the window's texts.
struct RecoveryDesign
{
    const char *windowName;
    const char *ownTitle;
    const char *table;
    const char *keyField;
    db::Recordset *yearRecordset;
    // Fields copied unchanged from last year's row, in the order they are set.
    const char *fieldPrefix;
    int firstField;
    int lastField;
    // Label1(3), Label1(2), Label1(0), Label1(4), Label1(5), in the order they are set.
    const char *hints[5];
    const char *columnHeading;
    const char *progressCaption;
    const char *checkDesign;
    const char *checkTicked;
    const char *checkUnticked;
    const char *nothingSelected;
    int importLeft;
};

// The path of last year's database in the archive folder.
QString previousYearDatabasePath();

// The window both programs are built on: last year's registry in a list, lines picked by the user
// copied into this year's registry when their key is not there yet, those already there printed.
// Last year's database is only read. The copy of a run is written all or nothing.
class RecoveryWindow : public TaskWindow
{
    Q_OBJECT

public:
    explicit RecoveryWindow(const RecoveryDesign &design, QWidget *parent = nullptr);

    // The load: start-up, the check of last year's database, both databases, the first list.
    void load();

    bool controllo770AAPREC();
    void APRIDB770AAPREC();
    void CHIUDIDB770AAPREC();
    void APRITAB();
    void CHIUDITAB();
    void IMPOSTAFRAME();

    db::Database DATABASE770AAPREC;
    db::Recordset RS770AAPREC;

    QString caption() const { return windowTitle(); }

protected:
    // Fills List1 with last year's rows; each line keeps its key as its data.
    virtual void listRows() = 0;
    virtual void afterTables() {}
    // Adds one line to List1 for a row of last year.
    void addLine(const QString &text, const QString &key);
    // The seek forms of a line's key: the first that finds a row is used.
    virtual QStringList keyForms(const QString &key) const { return {key}; }
    // The key a copied row is stored under.
    virtual QString storedKey(const QString &key) const = 0;
    // The row in hand and the line of a row not copied, from last year's row.
    virtual QString rowInHand(const db::Recordset &rs) const = 0;
    virtual QString notCopiedLine(const QString &key, const db::Recordset &rs) const = 0;
    // Called inside the run's transaction once its rows are added, with their stored keys.
    virtual void afterCopying(const QStringList & /*storedKeys*/) {}

    void closeTables() override;
    void checkClicked();
    // Runs a handler step; a database failure is reported and the window closes.
    void guarded(const std::function<void()> &step);

    const RecoveryDesign &plan;
    QGroupBox *FrmSelezione = nullptr;
    QLabel *Label1[6] = {};
    QListWidget *List1 = nullptr;
    QListWidget *List2 = nullptr;
    QGroupBox *FrmAvanzamento = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    CheckBox *Check1 = nullptr;
    QPushButton *cmduscita = nullptr;
    QPushButton *CmdImporta = nullptr;

private:
    void buildWindow();
    void copyRun();
    // Adds one to a counter read back from its caption.
    static void raise(QLabel *counter);
    // True when a row of the table holds one of the key's forms; the recordset stays on it.
    static bool seekAny(db::Recordset &rs, const QStringList &forms);
    void printNotCopied();
};

// txsendprev: the senders of the telematic file.
class RECMAGN : public RecoveryWindow
{
    Q_OBJECT

public:
    explicit RECMAGN(QWidget *parent = nullptr);
    void LISTAFORNITORI();

protected:
    void listRows() override { LISTAFORNITORI(); }
    QString storedKey(const QString &key) const override;
    QString rowInHand(const db::Recordset &rs) const override;
    QString notCopiedLine(const QString &key, const db::Recordset &rs) const override;
};

// txfeesprev: the self-employed payees, listed by fiscal code or by name.
class RECPARC : public RecoveryWindow
{
    Q_OBJECT

public:
    explicit RECPARC(QWidget *parent = nullptr);
    void LISTAPERCETTORI();
    int SWLISTA = 0;

protected:
    void listRows() override { LISTAPERCETTORI(); }
    void afterTables() override;
    QStringList keyForms(const QString &key) const override;
    QString storedKey(const QString &key) const override;
    QString rowInHand(const db::Recordset &rs) const override;
    QString notCopiedLine(const QString &key, const db::Recordset &rs) const override;
    void afterCopying(const QStringList &storedKeys) override;

private:
    void orderClicked(int index);
    QGroupBox *Frame2 = nullptr;
    QRadioButton *Option1[2] = {};
};

} // namespace utilities
