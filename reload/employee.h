#pragma once

// The employee certifications read back from records G: the values of one certification gathered
// by their keys, and the fields of its four rows as the loader stores them.

#include <QList>
#include <QString>
#include <QVariant>
#include <array>

namespace reload {

// The values of one certification, by element (column); element 0 is never used. The joined
// boxes hold their parts side by side.
struct EmployeeCertification
{
    std::array<QString, 17> CERTDA;
    std::array<QString, 69> CERTDB1;
    QString CERTDBA07, CERTDBA10;
    std::array<QString, 184> CERTDB2;
    std::array<QString, 85> CERTDC;
    std::array<QString, 74> CERTDD;

    // Payee data: any of elements 1 to 12 of CERTDA.
    bool holdsPayee() const;
    // Certification data: any element of CERTDB1, CERTDB2 from 69, CERTDC or CERTDD.
    bool holdsCertification() const;
};

void PULISCICAS_LAVDIP(EmployeeCertification &certification);

// Puts the value of a key (quadro and column, "DB012", "DBA80") where it belongs; false for a
// key that has no place.
bool gatherKey(EmployeeCertification &certification, const QString &key, const QString &value);
// Whether a key that gatherKey could not place names a box all the same: it falls among the keys
// read (a lettered column slipped into a range as a text), or it is a box read in parts written
// whole in digits (DB080, DC022, DC036). Such a value would be lost, so it refuses the
// declaration; any other key (DA001, DD074, a key of another quadro) has no box and is passed
// over.
bool keyNamesABox(const QString &key);

struct CertificationField
{
    QString field;
    QVariant value;
};

// The fields of the row of QUADROLDIP1 (table 1) to QUADROLDIP4 (table 4) that the certification
// gives, in the order they are set; a field it leaves unassigned is not listed. An amount that is
// not a number refuses the declaration (error 13).
QList<CertificationField> certificationFields(const EmployeeCertification &certification,
                                              int table);

} // namespace reload
