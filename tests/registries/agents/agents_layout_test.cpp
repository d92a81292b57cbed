#include "agents_fixture.h"

#include "tests/registries/registry_layout.h"

namespace txtest {
namespace {

// Every state of the window shows whole: the list page, the code-change and insert frames laid
// over it, the record page, and each look-up pop-up.
TEST_F(AgentsTest, EveryStateOfTheWindowIsLaidOutWhole)
{
    seedOffice();
    open();
    expectWhole(window.get(), QStringLiteral("agents_list"));

    clickLine(lineStarting(QStringLiteral("010 ")));
    click(QStringLiteral("CmdCambia"));
    ASSERT_TRUE(window->codeChangeFrame()->isVisible());
    expectWhole(window.get(), QStringLiteral("agents_code_change"));
    click(QStringLiteral("CmdAnnullaCF"));
    ASSERT_FALSE(window->codeChangeFrame()->isVisible());

    doubleClickLine(0);
    ASSERT_TRUE(window->insertFrame()->isVisible());
    expectWhole(window.get(), QStringLiteral("agents_insert"));
    expectLookUpsWhole(window.get(), QStringLiteral("agents_insert"));
    click(QStringLiteral("CmdInserimento_1"));
    ASSERT_FALSE(window->insertFrame()->isVisible());

    openAgent(QStringLiteral("010"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    expectWhole(window.get(), QStringLiteral("agents_record"));
    expectLookUpsWhole(window.get(), QStringLiteral("agents_record"));
}

} // namespace
} // namespace txtest
