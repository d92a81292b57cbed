// The window as the user sees it in each of its states: the declaration list, the payee list,
// the entry page of a new and of a stored certification, and the look-up pop-up of the page.
// Nothing overlaps, no caption is cut.
#include "freel_fixture.h"
#include "tests/support/layout_check.h"

namespace txtest {
namespace {

using FreelLayoutTest = FreelTest;

TEST_F(FreelLayoutTest, EveryStateShowsWhole)
{
    const auto expectWhole = [&](const char *state) {
        const QStringList faults = layoutFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << state << ":\n" << faults.join(u'\n').toStdString();
        screenshot(window.get(), QStringLiteral("freel_") + QString::fromLatin1(state));
    };
    seedOffice();
    open();
    expectWhole("declarations");
    chooseCompany(QStringLiteral("001"));
    ASSERT_TRUE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    expectWhole("payees");
    choosePayee(QStringLiteral("001"), ROSSI);
    expectWhole("certifications");
    openCertification(2);
    ASSERT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
    expectWhole("stored");
    click(QStringLiteral("CMDAPRILIST_0"));
    ASSERT_TRUE(popUp()->isVisible());
    expectWhole("lookup");
    EXPECT_EQ(txtest::halfCovered(popUp()).join(u'\n').toStdString(), "");
    QTest::keyClick(list(QStringLiteral("ListTabmin")), Qt::Key_Escape);
    ASSERT_FALSE(popUp()->isVisible());
}

TEST_F(FreelLayoutTest, ANewCertificationShowsWhole)
{
    seedOffice();
    open();
    chooseCompany(QStringLiteral("001"));
    choosePayee(QStringLiteral("001"), ROSSI);
    openCertification(0);
    ASSERT_TRUE(frame(QStringLiteral("Frmmoduli_0"))->isVisible());
    ASSERT_EQ(label(QStringLiteral("LabCertifDip")), QStringLiteral("NUOVA"));
    const QStringList faults = layoutFaults(window.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    screenshot(window.get(), QStringLiteral("freel_new"));
}

} // namespace
} // namespace txtest
