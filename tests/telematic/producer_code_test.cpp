// A staging run reads the producer's code from the settings once and keeps it to its end; the next
// run, and any call outside a run, reads the settings again.

#include "staging_fixture.h"

using namespace txtest;

namespace {

TEST_F(StagingTest, ProducerCodeIsReadOncePerStagingRun)
{
    const QString setting = QString::fromLatin1(PRODUCER_SETTING);
    office.setSetting(setting, QStringLiteral("11111111111"));
    beginStaging(1);
    EXPECT_EQ(producerTaxCode(), QStringLiteral("11111111111     "));
    office.setSetting(setting, QStringLiteral("22222222222"));
    EXPECT_EQ(producerTaxCode(), QStringLiteral("11111111111     ")) << "kept for the whole run";
    endStaging();
    EXPECT_EQ(producerTaxCode(), QStringLiteral("22222222222     "));
    beginStaging(1);
    EXPECT_EQ(producerTaxCode(), QStringLiteral("22222222222     "));
    office.setSetting(setting, QStringLiteral("33333333333"));
    // A run that ends without its close (an error half-way) keeps nothing past the next reset.
    resetTelematicState();
    EXPECT_EQ(producerTaxCode(), QStringLiteral("33333333333     "));
}

} // namespace
