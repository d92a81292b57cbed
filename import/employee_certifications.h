#pragma once

// The employee certifications of the payroll export: record i of QUADIP1.T07 to QUADIP4.T07 is
// one certification, stored as one row in each of QUADROLDIP1 to QUADROLDIP4 under the key of
// its first record and the SEQ the database gives the first row. The full import stores them
// all; the selective import stores those of the payees it is given.

#include "export_reader.h"

#include "db/database.h"

#include <array>
#include <functional>

namespace payroll {

struct CertificationKey
{
    QString codazi, cfd, cfs, cfp;
    qint64 record = -1; // its place in the files, from 0
};

class EmployeeCertificationFiles
{
public:
    explicit EmployeeCertificationFiles(const QString &folder);
    // Each of the four files as it stands now (ExportFile::lookAgain()).
    void lookAgain();

    bool allPresent() const;
    bool nonePresent() const;
    // What makes the four files unusable together (one missing while others are there, a
    // number of records that differs from QUADIP1.T07); empty when they can be read.
    QStringList problems() const;
    qint64 certificationCount() const { return parts[0].recordCount(); }
    std::array<ExportFile, 4> &files() { return parts; }

private:
    std::array<ExportFile, 4> parts;
};

// Stores every certification whose key `accept` takes (all when it is empty); returns how many.
// `stored` is called after each one, as the full import counts its outcome. `kept` holds the four
// files' records when they were read beforehand; otherwise each certification is read as it
// comes.
int importEmployeeCertifications(db::Database &database, EmployeeCertificationFiles &files,
                                 const std::function<bool(const CertificationKey &)> &accept = {},
                                 const std::function<void()> &stored = {},
                                 const std::array<ExportRecords, 4> *kept = nullptr);

} // namespace payroll
