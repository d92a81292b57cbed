#pragma once

// An office with two declarations for txsend to write: the company "Alfa Srl" (002) and the
// person Mario Rossi (001), the producer's fiscal code set, and the pages printed to a recording
// printer.

#include "database_access.h"
#include "platform/printer.h"
#include "telematic_records.h"
#include "tests/support/temp_archive.h"

#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace txtest {

inline const QString PERSON = QStringLiteral("RSSMRA80A01H501U");
inline const QString COMPANY = QStringLiteral("01234567890");

class SendOffice : public ::testing::Test
{
protected:
    // Makes the office and leaves its year database open with the two cover pages, each with the
    // fields given beside its own.
    void openOffice(const QMap<QString, QVariant> &company = {},
                    const QMap<QString, QVariant> &person = {})
    {
        office = std::make_unique<TempArchive>();
        office->setSetting(QStringLiteral("CODICEFISCALEPRODUTTORE"),
                           QStringLiteral("11122233344"));
        platform::setPrinter(&printer);
        office->openYearDatabase();
        QMap<QString, QVariant> companyCover{
            {"CODAZI", "002"}, {"CFD", cf16(COMPANY)}, {"FR_3", "Alfa Srl"}, {"FR_14", ""}};
        companyCover.insert(company);
        addRow(QStringLiteral("FRONTESPIZIO"), companyCover);
        QMap<QString, QVariant> personCover{{"CODAZI", "001"},
                                            {"CFD", cf16(PERSON)},
                                            {"FR_3", "Rossi"},
                                            {"FR_2", "Mario"},
                                            {"FR_14", "M"}};
        personCover.insert(person);
        addRow(QStringLiteral("FRONTESPIZIO"), personCover);
    }

    void TearDown() override
    {
        platform::setPrinter(nullptr);
        office.reset();
    }

    // The n-th file txsend writes in the archive folder.
    QString file(int n) const
    {
        return office->archive() + QStringLiteral("/MOD77007.%1").arg(n, 3, 10, QLatin1Char('0'));
    }

    std::unique_ptr<TempArchive> office;
    platform::RecordingPrinter printer;
};

} // namespace txtest
