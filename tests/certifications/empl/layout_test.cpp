// The window as the user sees it: on every page no control covers another and every one lies
// inside the page, and no caption of a page, list view, header or button bar is cut.
#include "empl_fixture.h"
#include "tests/support/layout_check.h"

#include <QCheckBox>
#include <QRegularExpression>

using namespace empltest;

namespace {

using LayoutTest = EmplTest;

// Captions that do not fit their control, among the direct children of a container.
QStringList cutCaptions(QWidget *container)
{
    QStringList cut;
    for (QWidget *c : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden())
            continue;
        if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty()) {
            const bool fits = l->wordWrap()
                                  ? l->heightForWidth(l->width()) <= l->height() + 2
                                  : l->fontMetrics().horizontalAdvance(l->text()) <= l->width() + 2;
            if (!fits)
                cut << l->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->text().isEmpty()) {
            if (b->sizeHint().width() > b->width() + 4 &&
                b->fontMetrics().horizontalAdvance(b->text()) > b->width() - 8)
                cut << b->text();
        }
    }
    return cut;
}

} // namespace

TEST_F(LayoutTest, NoControlOfAPageCoversAnotherOrLeavesItsPage)
{
    seedOffice();
    open();
    chooseCompany("001 ");
    choosePayee("001 " + NERI);
    openCertification(0);
    for (int page = 0; page < 14; ++page) {
        QWidget *content = find<QWidget>(QString("content_%1").arg(page));
        QList<QWidget *> controls;
        for (QWidget *c : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden())
                controls << c;
        ASSERT_GT(controls.size(), 10) << page;
        for (QWidget *c : controls)
            EXPECT_TRUE(content->rect().contains(c->geometry()))
                << "page " << page + 1 << ": " << c->objectName().toStdString() << " lies outside";
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << "page " << page + 1 << ": " << controls[i]->objectName().toStdString()
                    << " \"" << controls[i]->property("text").toString().toStdString()
                    << "\" overlaps " << controls[j]->objectName().toStdString() << " \""
                    << controls[j]->property("text").toString().toStdString() << "\"";
        EXPECT_EQ(cutCaptions(content), QStringList()) << "page " << page + 1;
    }
    for (const char *frame : {"Frmtestata", "Frmbottoni"})
        EXPECT_EQ(cutCaptions(find<QWidget>(frame)), QStringList()) << frame;
}

TEST_F(LayoutTest, ListViewsCutNoCaption)
{
    seedOffice();
    open();
    EXPECT_EQ(cutCaptions(find<QWidget>("FrmSelezione_0")), QStringList());
    chooseCompany("001 ");
    EXPECT_EQ(cutCaptions(find<QWidget>("FrmSelezione_1")), QStringList());
}

TEST_F(LayoutTest, EveryStatePassesTheLayoutCheck)
{
    seedOffice();
    open();
    const auto expectWhole = [&](const QString &state) {
        EXPECT_EQ(txtest::layoutFaults(window.get()).join(u'\n').toStdString(), "")
            << state.toStdString();
        txtest::screenshot(window.get(), QStringLiteral("empl_") + state);
    };
    expectWhole(QStringLiteral("companies"));
    chooseCompany("001 ");
    expectWhole(QStringLiteral("payees"));
    choosePayee("001 " + NERI);
    openCertification(0);
    for (int page = 0; page < 14; ++page) {
        ASSERT_EQ(window->visiblePage(), page);
        expectWhole(QStringLiteral("page%1").arg(page + 1));
        if (page < 13)
            click("cmdavanti");
    }
    // Every look-up pop-up over its page.
    for (QPushButton *open :
         window->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^CMDAPRILIST_")))) {
        const QString index = open->objectName();
        while (!open->isVisible() && window->visiblePage() > 0)
            click("cmdindietro");
        for (int i = 0; i < 14 && !open->isVisible(); ++i)
            click("cmdavanti");
        ASSERT_TRUE(open->isVisible()) << index.toStdString();
        QTest::mouseClick(open, Qt::LeftButton);
        if (!find<QWidget>("Framecodif")->isVisible())
            continue;
        expectWhole(index);
        QTest::keyClick(find<QWidget>("ListTabmin"), Qt::Key_Escape);
    }
}
