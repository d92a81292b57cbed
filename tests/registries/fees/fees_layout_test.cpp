#include "fees_fixture.h"

#include "tests/registries/registry_layout.h"

namespace txtest {
namespace {

// Every state of the window shows whole: the list page, the code-change and insert frames laid
// over it, the record page, and each look-up pop-up.
TEST_F(FeesWindowTest, EveryStateOfTheWindowIsLaidOutWhole)
{
    seed({rossi, bianchi, alfa});
    open();
    expectWhole(window.get(), QStringLiteral("fees_list"));

    clickLine(lineStarting(rossiCode));
    click("CmdCambia");
    ASSERT_TRUE(window->codeChangeFrame()->isVisible());
    expectWhole(window.get(), QStringLiteral("fees_code_change"));
    click("CmdAnnullaCF");
    ASSERT_FALSE(window->codeChangeFrame()->isVisible());

    doubleClickLine(0);
    ASSERT_TRUE(window->insertFrame()->isVisible());
    expectWhole(window.get(), QStringLiteral("fees_insert"));
    click("CmdInserimento_1");
    ASSERT_FALSE(window->insertFrame()->isVisible());

    openPayee(rossiCode);
    ASSERT_TRUE(window->recordPage()->isVisible());
    expectWhole(window.get(), QStringLiteral("fees_record"));
    expectLookUpsWhole(window.get(), QStringLiteral("fees_record"));
}

} // namespace
} // namespace txtest
