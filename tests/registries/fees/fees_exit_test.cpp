#include "fees_fixture.h"

#include "platform/dialogs.h"
#include "tests/support/child_process.h"

#include <QThreadPool>

using namespace platform;

namespace txtest {
namespace {

// The ways out end the program: they run in a child process and the parent reads the database.
struct Exit
{
    const char *name;
    bool viaTitleBar;
    QList<int> answers;
    int boxes;
    QString street; // APARC_10 afterwards
};

TEST_F(FeesWindowTest, LeavingTheProgramStoresOnlyWhenAskedToAndAnswered)
{
    const Exit cases[] = {
        {"record page exit, Yes", false, {vbYes}, 1, QStringLiteral("CORSO PO 7")},
        {"record page exit, No", false, {vbNo}, 1, QStringLiteral("VIA VERDI 1")},
        {"title bar", true, {}, 0, QStringLiteral("VIA VERDI 1")},
    };
    for (const Exit &c : cases) {
        SCOPED_TRACE(c.name);
        office.reset();
        office = std::make_unique<TempArchive>();
        seed({rossi});
        // The painting of earlier windows leaves pool threads behind that a forked child would
        // wait for in vain: let them go first.
        QThreadPool::globalInstance()->waitForDone();
        const ChildResult r = runInChild(
            [&] {
                open();
                openPayee(rossiCode);
                type(10, QStringLiteral("corso po 7"));
                if (c.viaTitleBar)
                    window->close();
                else
                    click("cmduscita_0");
            },
            c.answers);
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.exitCode, 0);
        ASSERT_EQ(r.boxes.size(), c.boxes);
        EXPECT_EQ(stored(rossiCode)[QStringLiteral("APARC_10")], c.street);
    }
}

} // namespace
} // namespace txtest
