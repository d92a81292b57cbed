#pragma once

// A staging run opened by hand for one declaration of a person, so that a test composes records
// field by field as the writers do, and reads back what was staged.

#include "record_engine.h"
#include "staging_fixture.h"

#include <gtest/gtest.h>

namespace txtest {

class RecordTest : public ::testing::Test
{
protected:
    static inline const QString CFD = QStringLiteral("RSSMRA80A01H501U");

    void SetUp() override
    {
        office.setSetting(QStringLiteral("CODICEFISCALEPRODUTTORE"), QStringLiteral("12345678901"));
        office.openYearDatabase();
        resetTelematicState();
        beginStaging(2);
        NAZIENDA = 0;
        CODAZICORRENTE = QStringLiteral("001");
        CFDCORRENTE = CFD;
    }
    void TearDown() override
    {
        if (RSSUPPMAGNETICO.isOpen())
            endStaging();
    }

    // Opens a record E of section ST for the module given.
    void startE(double module = 1)
    {
        TIPORECORD = QStringLiteral("E");
        QUADRO = QStringLiteral("ST");
        PROGRESSIVOMODULO = module;
        APRIRECORDQUADRO();
    }

    static QStringList staged() { return stagedRecords(); }

    TempArchive office;
};

} // namespace txtest
