#include "payees_fixture.h"

#include "tests/registries/registry_layout.h"

namespace txtest {
namespace {

// Every state of the window shows whole: the company list, the payee list, the code-change and
// insert frames laid over it, the record page, and each look-up pop-up.
TEST_F(PayeeWindowTest, EveryStateOfTheWindowIsLaidOutWhole)
{
    seedOffice();
    open();
    expectWhole(window.get(), QStringLiteral("payees_companies"));

    chooseCompany(QStringLiteral("001"));
    ASSERT_TRUE(frame(QStringLiteral("FrmSelezione_1"))->isVisible());
    expectWhole(window.get(), QStringLiteral("payees_list"));

    clickLine(list(2), payeeLine(QStringLiteral("001"), ROSSI));
    click(QStringLiteral("CmdCambia"));
    ASSERT_TRUE(window->codeChangeFrame()->isVisible());
    expectWhole(window.get(), QStringLiteral("payees_code_change"));
    click(QStringLiteral("CmdAnnullaCF"));
    ASSERT_FALSE(window->codeChangeFrame()->isVisible());

    doubleClickLine(list(2), 0);
    ASSERT_TRUE(window->insertFrame()->isVisible());
    expectWhole(window.get(), QStringLiteral("payees_insert"));
    expectLookUpsWhole(window.get(), QStringLiteral("payees_insert"));
    click(QStringLiteral("CmdInserimento_1"));
    ASSERT_FALSE(window->insertFrame()->isVisible());

    openPayee(QStringLiteral("001"), ROSSI);
    ASSERT_TRUE(window->recordPage()->isVisible());
    expectWhole(window.get(), QStringLiteral("payees_record"));
    // The deceased look-up opens for an heir alone; otherwise it only tells so.
    expectLookUpsWhole(window.get(), QStringLiteral("payees_record"),
                       {QStringLiteral("CMDAPRILIST_4")});
}

} // namespace
} // namespace txtest
