// The link of an agent to the declaration that presents it is set when the agent is inserted and
// kept by every store, so its box on the record page takes no input. It must look so, greyed,
// or a clerk clicks it believing to type there; and what the programs advise about the rows they
// leave out must never send the office to a box that this page keeps disabled.

#include "agents_fixture.h"

#include "left_out.h"
#include "tests/support/layout_check.h"
#include "ui/kit.h"
#include "work_list_queries.h"

#include <QImage>

namespace txtest {
namespace {

// The darkest and the lightest grey inside a box, its frame left out.
struct Shades
{
    int darkest = 255, lightest = 0;
};

Shades shadesOf(QWidget *box)
{
    const QImage shot = box->grab().toImage();
    Shades s;
    for (int y = 3; y < shot.height() - 3; ++y)
        for (int x = 3; x < shot.width() - 3; ++x) {
            const int grey = qGray(shot.pixel(x, y));
            s.darkest = std::min(s.darkest, grey);
            s.lightest = std::max(s.lightest, grey);
        }
    return s;
}

TEST_F(AgentsTest, TheLinkBoxLooksDisabled)
{
    seedOffice();
    open();
    openAgent(QStringLiteral("010"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    EntryBox *link = box(10);
    EntryBox *address = box(8);
    ASSERT_FALSE(link->isEnabled());
    ASSERT_TRUE(address->isEnabled());
    ASSERT_EQ(link->text(), QStringLiteral("001"));
    ASSERT_EQ(address->text(), QStringLiteral("MI"));
    screenshot(window.get(), QStringLiteral("agents_record_link_disabled"));

    // Black on white where the clerk types; grey on grey where he cannot.
    const Shades typed = shadesOf(address);
    EXPECT_LT(typed.darkest, 64);
    EXPECT_EQ(typed.lightest, 255);
    const Shades kept = shadesOf(link);
    EXPECT_GT(kept.darkest, 64) << "the code shows in grey";
    EXPECT_LT(kept.lightest, 240) << "on a grey ground";

    // The look survives the window's colouring of its boxes, which it does on every change; a box
    // marked black on yellow keeps its mark, in grey.
    const int yellow = qGray(QColor(Qt::yellow).rgb());
    kit::paint(link, kit::colour::black, kit::colour::yellow);
    EXPECT_EQ(shadesOf(link).lightest, yellow);
    EXPECT_GT(shadesOf(link).darkest, 64);
    kit::paint(link, kit::colour::black, kit::colour::white);
    EXPECT_EQ(shadesOf(link).lightest, kept.lightest);
    link->setEnabled(true);
    EXPECT_EQ(shadesOf(link).lightest, 255);
    EXPECT_LT(shadesOf(link).darkest, 64);
}

TEST_F(AgentsTest, NoAdviceAboutLeftOutRowsNamesABoxThisPageKeepsDisabled)
{
    seedOffice();
    open();
    openAgent(QStringLiteral("010"));
    ASSERT_TRUE(window->recordPage()->isVisible());
    // The captions of the boxes that take no input here, by their last two words, so that a
    // shortened form ("Cod. Azienda collegata") is caught as well.
    QStringList disabled;
    for (EntryBox *b : window->recordPage()->findChildren<EntryBox *>()) {
        if (b->isEnabled() || !b->isVisible())
            continue;
        const QString n = b->objectName().section(u'_', 1);
        auto *caption = window->recordPage()->findChild<QLabel *>(QStringLiteral("testate1_") + n);
        ASSERT_NE(caption, nullptr) << b->objectName().toStdString();
        const QStringList words = caption->text().split(u' ', Qt::SkipEmptyParts);
        disabled << words.mid(words.size() - 2).join(u' ');
    }
    ASSERT_EQ(disabled, QStringList{QStringLiteral("azienda collegata")});

    const QString cfd = cfdAlfa, cfs = cfsBeta, item = QStringLiteral("PAYEE0101");
    const auto line = [&](const QString &kind, const QString &reason) {
        return worklistsql::leftOutLine(QStringLiteral("001"), cfd, kind, item, reason,
                                        QStringLiteral("010"));
    };
    const QStringList lines = {
        line(worklistsql::EMPLOYEE, QString::fromLatin1(leftout::NO_PAYEE)),
        line(worklistsql::SELF_EMPLOYED, QString::fromLatin1(leftout::NO_PAYEE)),
        line(worklistsql::EMPLOYEE, QString::fromLatin1(leftout::NO_TYPE)),
        line(worklistsql::EMPLOYEE, leftout::orphanHeirReason(QString())),
        line(worklistsql::EMPLOYEE, leftout::orphanHeirReason(QStringLiteral("VRDGPP40C03L219Y"))),
        line(worklistsql::EMPLOYEE, QString::fromLatin1(leftout::INCOMPLETE)),
        line(worklistsql::SELF_EMPLOYED, QString::fromLatin1(leftout::MISSING)),
        line(worklistsql::SECTION_ST, leftout::otherCfsReason(cfs, true)),
        line(worklistsql::EMPLOYEE, leftout::presentedElsewhereReason(cfs, QStringLiteral("002"))),
    };
    for (leftout::Run run : {leftout::Run::Send, leftout::Run::Print, leftout::Run::Total}) {
        const QString box = leftout::boxText(run, lines, {QStringLiteral("troppo lungo")});
        for (const QString &caption : disabled)
            EXPECT_FALSE(box.contains(caption, Qt::CaseInsensitive)) << box.toStdString();
    }
}

} // namespace
} // namespace txtest
