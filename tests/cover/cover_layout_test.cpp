// The pages as the user sees them: no control covers another, every control lies inside its
// page, and captions fit. A run with TX_SCREENSHOT_DIR set also saves a picture of each page.

#include "cover_lookups.h"
#include "cover_window_fixture.h"
#include "tests/support/layout_check.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace covertest {
namespace {

using CoverLayoutTest = CoverWindowTest;

// Checks the geometry of the window's widgets rather than their data: which frames show, whether
// controls overlap or leave their page, and whether captions fit. The tests start from an empty
// table; some enter a new declaration, and the last one adds a company and a person and walks
// through the states of the window. The page checks use the list built here, while the last test
// hands the whole window to txtest::layoutFaults. Pictures are a by-product and the checks do not
// depend on them.
QList<QWidget *> pageControls(QGroupBox *page)
{
    QList<QWidget *> out;
    for (QWidget *c : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isHidden() tells only whether the control itself was hidden. With isVisible() the
        // controls of a page not on show would drop out too, and the loop over the four frames,
        // which turns no page, would find nothing there.
        if (!c->isHidden() && c->objectName() != QStringLiteral("Label3"))
            out << c;
    }
    return out;
}

TEST_F(CoverLayoutTest, LoadShowsTheListAloneOnAnEmptyTable)
{
    EXPECT_EQ(w().windowTitle(),
              QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - Gestione frontespizio"));
    // With no rows in the table, the entry line for a new declaration is the whole list.
    EXPECT_EQ(lines(w().List1()),
              QStringList{
                  QStringLiteral("-------------- INSERIMENTO NUOVO FRONTESPIZIO --------------")});
    EXPECT_TRUE(control<QWidget>(QStringLiteral("FrmSelezione"))->isVisible());
    for (const char *hidden :
         {"FrmInserimento", "FrameCambiaCf", "Frmbottoni", "Frmtestata", "Framecodif",
          "Frmmoduli_0", "Frmmoduli_1", "Frmmoduli_2", "Frmmoduli_3"})
        EXPECT_FALSE(control<QWidget>(QString::fromLatin1(hidden))->isVisible()) << hidden;
    EXPECT_EQ(w().Frmmoduli(2)->title(), QStringLiteral(" Pagina (3 di 4) "));
    EXPECT_TRUE(control<QRadioButton>(QStringLiteral("Option2_0"))->isChecked());
    EXPECT_EQ(w().panel1()->text(), QStringLiteral("Release ") + TaskWindow::releaseLabel());
    EXPECT_EQ(SWVARIAZ, 0);
}

TEST_F(CoverLayoutTest, NoControlOfAPageCoversAnotherAndAllFitTheirPage)
{
    newDeclaration(QStringLiteral("1"), QStringLiteral("01234567897"), QStringLiteral("ACME SPA"));
    for (int page = 1; page <= 4; ++page) {
        QGroupBox *frame = w().Frmmoduli(page - 1);
        const QList<QWidget *> controls = pageControls(frame);
        ASSERT_GT(controls.size(), 10);
        for (QWidget *c : controls) {
            // Both rectangles are in the frame's coordinates, which holds because pageControls
            // returns direct children only.
            EXPECT_TRUE(frame->contentsRect().contains(c->geometry()))
                << "page " << page << ": " << c->objectName().toStdString() << " lies outside";
            // A wrapping label is left out, since the width of its text on one line says nothing
            // about the fit. Two pixels of excess are tolerated: a 102-pixel text passes in a
            // 100-pixel label, a 103-pixel one fails.
            if (auto *l = qobject_cast<QLabel *>(c); l && !l->wordWrap() && !l->text().isEmpty()) {
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width() + 2)
                    << "caption cut: " << l->objectName().toStdString();
            }
        }
        for (int i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 compares each pair once and no control with itself. Controls that
            // merely touch pass: x 0 to 9 and x 10 to 19 share no pixel.
            for (int j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << "page " << page << ": " << controls[i]->objectName().toStdString()
                    << " overlaps " << controls[j]->objectName().toStdString();
            }
        }
    }
}

// Each signature takes two lines under one caption: the second box stands right under the first,
// nothing between them, and the caption over the first names both.
TEST_F(CoverLayoutTest, TheSecondLineOfASignatureStandsUnderItsFirst)
{
    newDeclaration(QStringLiteral("1"), QStringLiteral("01234567897"), QStringLiteral("ACME SPA"));
    // Two steps from page 1 bring up page 3; the visibility check below needs the signatures' page
    // on show.
    click(QStringLiteral("cmdavanti"));
    click(QStringLiteral("cmdavanti"));
    const struct
    {
        const char *first, *second, *caption;
    } signatures[] = {
        {"Text1_57", "Text1_58", "Il dichiarante"},
        {"Text1_59", "Text1_60", "Firma dell'incaricato del controllo contabile"},
    };
    for (const auto &s : signatures) {
        const QRect first = control<QWidget>(QString::fromLatin1(s.first))->geometry();
        auto *second = control<QWidget>(QString::fromLatin1(s.second));
        ASSERT_TRUE(second->isVisible()) << s.second;
        EXPECT_EQ(second->x(), first.x()) << s.second;
        // QRect::bottom() is the last row inside the rectangle. A first box at y 100 with height
        // 20 has bottom 119, so the second may start anywhere from 119 to 125.
        EXPECT_GE(second->y(), first.bottom()) << s.second;
        EXPECT_LE(second->y() - first.bottom(), 6) << s.second;
        auto *caption = control<QLabel>(QStringLiteral("Label_") + QString::fromLatin1(s.first));
        EXPECT_EQ(caption->text(), QString::fromUtf8(s.caption));
        EXPECT_EQ(caption->x(), first.x());
        EXPECT_LE(caption->geometry().bottom(), first.top());
    }
}

TEST_F(CoverLayoutTest, PicturesOfTheFourPages)
{
    const QString folder = qEnvironmentVariable("TX_SCREENSHOT_DIR");
    newDeclaration(QStringLiteral("1"), QStringLiteral("01234567897"), QStringLiteral("ACME SPA"));
    for (int page = 1; page <= 4; ++page) {
        const QPixmap picture = w().grab();
        // Checked even without a folder, so an ordinary run still proves that the four pages can
        // be drawn.
        EXPECT_FALSE(picture.isNull());
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            picture.save(QDir(folder).filePath(QStringLiteral("cover_page_%1.png").arg(page)));
        }
        click(QStringLiteral("cmdavanti"));
    }
    if (!folder.isEmpty()) {
        // The loop turns the page after each picture, the fourth included, so the list has to be
        // brought back before it is taken.
        click(QStringLiteral("cmdselprec"));
        w().grab().save(QDir(folder).filePath(QStringLiteral("cover_list.png")));
    }
}

// Every state the window has shows whole: the list, the new-declaration frame for a company and
// for a person, the code-change frame, the four pages of both kinds of declaration and each
// look-up pop-up open on its page.
TEST_F(CoverLayoutTest, EveryStateShowsWhole)
{
    const auto expectWhole = [&](const QString &state) {
        // The faults are joined into one text and compared with an empty one, so a failure prints
        // them all. EXPECT does not stop the test, so the picture below is taken for a faulty
        // state as well.
        EXPECT_EQ(txtest::layoutFaults(window.get()).join(u'\n').toStdString(), std::string())
            << state.toStdString();
        txtest::screenshot(window.get(), QStringLiteral("cover_") + state);
    };
    expectWhole(QStringLiteral("list"));
    doubleClickLine(w().List1(), 0);
    ASSERT_TRUE(control<QWidget>(QStringLiteral("FrmInserimento"))->isVisible());
    expectWhole(QStringLiteral("new_company"));
    control<CheckBox>(QStringLiteral("Check_PFINS"))->setValue(1);
    expectWhole(QStringLiteral("new_person"));
    click(QStringLiteral("CmdInserimento_1"));

    insertRow(QStringLiteral("001"), QStringLiteral("01234567897     "),
              {{QStringLiteral("FR_3"), QStringLiteral("ACME SPA")}});
    insertRow(QStringLiteral("002"), QStringLiteral("RSSMRA80A01H501U"),
              {{QStringLiteral("FR_3"), QStringLiteral("ROSSI")},
               {QStringLiteral("FR_2"), QStringLiteral("MARIO")},
               {QStringLiteral("FR_14"), QStringLiteral("M")}});
    // The rows were inserted outside the window, so the list must be read again before lineOf can
    // find 001.
    refreshList();
    clickLine(w().List1(), lineOf(QStringLiteral("001")));
    click(QStringLiteral("CmdCambia"));
    ASSERT_TRUE(control<QWidget>(QStringLiteral("FrameCambiaCf"))->isVisible());
    expectWhole(QStringLiteral("code_change"));
    click(QStringLiteral("CmdAnnullaCF"));

    for (const char *codazi : {"001", "002"}) {
        // On the second pass the window still stands on page 4 of 001, so the list is refreshed
        // before 002 is opened.
        refreshList();
        openDeclaration(QString::fromLatin1(codazi));
        for (int page = 1; page <= 4; ++page) {
            ASSERT_EQ(w().currentPage(), page);
            const QString state = QStringLiteral("%1_page%2").arg(QLatin1String(codazi)).arg(page);
            expectWhole(state);
            for (const cover::LookupDef &l : cover::lookups()) {
                auto *picker = control<QPushButton>(QStringLiteral("CMDAPRILIST_%1").arg(l.index));
                // Pickers of other pages, and those disabled for this kind of declaration, are
                // passed over.
                if (l.page != page || !picker->isVisible() || !picker->isEnabled())
                    continue;
                click(picker->objectName());
                if (!control<QWidget>(QStringLiteral("Framecodif"))->isVisible())
                    continue;
                // Gives names such as cover_001_page2_lookup13, distinct for each declaration,
                // page and list.
                expectWhole(state + QStringLiteral("_lookup%1").arg(l.index));
                QTest::keyClick(w().ListTabmin(), Qt::Key_Escape);
                // If Escape left the pop-up open, a second click on its picker closes it;
                // otherwise it would stand over the next state checked.
                if (control<QWidget>(QStringLiteral("Framecodif"))->isVisible())
                    click(picker->objectName());
            }
            if (page < 4)
                click(QStringLiteral("cmdavanti"));
        }
    }
}

} // namespace
} // namespace covertest
