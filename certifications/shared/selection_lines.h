#pragma once

// The fixed-column lines the certification programs choose a declaration, a payee and a
// certification from. The keys at the ends of the lines are cut back by position, so every line
// is built here, once.

#include <QString>
#include <QStringList>

class QListWidget;

namespace certif {

// The text cut to n characters or padded with blanks to n.
QString cutOrPad(const QString &text, int n);
// A fiscal code trimmed and padded with blanks to 16.
QString fiscal16(const QString &code);
// A company code trimmed and zero-filled to 3.
QString code3(const QString &code);

// The declaration list: each declaration of FRONTESPIZIO, then each withholding agent it presents
// with the line that names the presenting declarant. order: 0 by company code, 1 by fiscal code,
// 2 by name; the agents follow the same order. Added to `list`, emptied first, where a copy the
// reload recorded shows its mark on its line and on the lines that name it as presenting
// (loadedcopy::addLine): the window reads the lines as built (loadedcopy::lineOf).
void listDeclarations(QListWidget *list, int order);

// A payee or heir line: code as stored, fiscal code, "SURNAME N.", then " - S" or " - N".
QString payeeLine(const QString &codazi, const QString &cfp, const QString &surname,
                  const QString &name, bool hasCertifications);
// The line after an heir's place: whose heir, and the heir's key at its end.
QString heirLine(const QString &deceasedSurname, const QString &deceasedName,
                 const QString &heirCfp, const QString &heirCodazi);
// "Certificazione numero " + ordinal of 8, 30 blanks, SEQ of 8.
QString certificationLine(int ordinal, qlonglong seq);

inline const QString NEW_CERTIFICATION_BANNER =
    QStringLiteral("------- INSERIMENTO NUOVA CERTIFICAZIONE -------");

// What the user chose on the declaration list, cut from its line.
struct DeclarationKey
{
    QString codazi;  // columns 1 to 3
    QString cfs;     // columns 5 to 20
    QString name;    // columns 22 to 81, trimmed
    QString dichsel; // last 19: declarant's fiscal code of 16 and its code of 3
    QString cfd() const { return dichsel.left(16); }
    QString declarantCode() const { return dichsel.mid(16, 3); }
};
DeclarationKey declarationKey(const QString &line);
// A line that names the presenting declarant starts with 21 blanks.
bool isPresentingLine(const QString &line);

// What a click on a payee line chooses: the payee's own key, or for the line that follows an
// heir, the heir's key at its end.
struct PayeeKey
{
    QString codazi;
    QString cfp;
};
PayeeKey payeeKey(const QString &line);

// The SEQ at the end of a certification line.
qlonglong certificationSeq(const QString &line);

} // namespace certif
