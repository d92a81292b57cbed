#include "sender_fixture.h"

#include "tests/registries/registry_layout.h"

#include <QRadioButton>

namespace txtest {
namespace {

// Every state of the window shows whole: the list page, the insert frame laid over it, the
// record page with the block of each kind of sender, and each look-up pop-up.
TEST_F(SenderWindowTest, EveryStateOfTheWindowIsLaidOutWhole)
{
    seed({caf, legalPerson, naturalPerson});
    open();
    expectWhole(window.get(), QStringLiteral("sender_list"));

    doubleClickLine(0);
    ASSERT_TRUE(window->insertFrame()->isVisible());
    expectWhole(window.get(), QStringLiteral("sender_insert"));
    click(QStringLiteral("CmdInserimento_1"));
    ASSERT_FALSE(window->insertFrame()->isVisible());

    for (const SenderRow *row : {&naturalPerson, &legalPerson, &caf}) {
        const QString state = QStringLiteral("sender_record_") + row->code;
        if (!window->selectionPage()->isVisible()) {
            click(QStringLiteral("cmdselprec"));
        }
        openSender(row->code);
        ASSERT_TRUE(window->recordPage()->isVisible());
        expectWhole(window.get(), state);
        expectLookUpsWhole(window.get(), state);
    }
}

} // namespace
} // namespace txtest
