// The window as the user sees it: on every page no control covers another and every one lies
// inside the page, and no caption of a page, list view, header or button bar is cut.
#include "empl_fixture.h"
#include "tests/support/layout_check.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QScrollArea>

using namespace empltest;

namespace {

using LayoutTest = EmplTest;

// Captions that do not fit their control, among the direct children of a container.
QStringList cutCaptions(QWidget *container)
{
    QStringList cut;
    for (QWidget *c : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isHidden is true only for a control hidden itself, so children of a container that is
        // not on screen are still measured.
        if (c->isHidden())
            continue;
        // A wrapped label is cut when its lines need more height than it has, a plain one when its
        // text is wider than the label. Two pixels are allowed: at a width of 100, a text of 102
        // fits and one of 103 is cut.
        if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty()) {
            const bool fits = l->wordWrap()
                                  ? l->heightForWidth(l->width()) <= l->height() + 2
                                  : l->fontMetrics().horizontalAdvance(l->text()) <= l->width() + 2;
            if (!fits)
                cut << l->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->text().isEmpty()) {
            // Both conditions must hold, since the size hint includes a margin that a button can
            // lose without cutting its text. In a button 100 wide with a hint of 110, a text of 90
            // passes and a text of 95 is reported.
            if (b->sizeHint().width() > b->width() + 4 &&
                b->fontMetrics().horizontalAdvance(b->text()) > b->width() - 8)
                cut << b->text();
        }
    }
    return cut;
}

// Where a title stands by the box it names (the first of its block).
enum class Place {
    Over,  // above it, reaching over its left edge
    Above, // on a line above it, beside another title that stands over it
    After, // after it on its line
};

// A title of the printed form as a page shows it.
struct Expected
{
    // Counted from 1 as on the printed form, unlike visiblePage and the object names, which count
    // from 0.
    int page; // 1 to 14
    const char *text;
    const char *box;
    Place place = Place::Over;
};

// Titles that come back on several pages or over several boxes are kept here once, so that their
// entries cannot drift apart.
constexpr const char *TFR_PART = "TRATTAMENTO DI FINE RAPPORTO, INDENNITA' EQUIPOLLENTI, ALTRE "
                                 "INDENNITA' E PRESTAZIONI IN FORMA DI CAPITALE";
constexpr const char *EMENS = "MESI PER I QUALI E' STATA PRESENTATA LA DENUNCIA EMENS";
constexpr const char *SECOND = "SECONDA RATA ACCONTO IRPEF PER IL 2006";

// A title may occur twice on a page, such as the EMENS heading on page 9 over Check3_13 and over
// Check3_5. The box tells the two apart, so each needs its own entry. Titles stacked over one
// block all name the same first box.
const Expected TITLES[] = {
    {1, "PARTE B", "Text1_1"},
    {1, "DATI FISCALI", "Text1_1", Place::Above},
    {1, "DATI PER EVENTUALE COMPILAZIONE DELLA DICHIARAZIONE DEI REDDITI", "Text1_1"},
    {2, "DATI FISCALI", "Text1_66"},
    {2, "ALTRI DATI", "Text1_66"},
    {3, "DATI FISCALI", "Text1_33"},
    {3, "DATI RELATIVI AI CONGUAGLI", "Text1_33"},
    {3, "INCAPIENZA IN SEDE DI CONGUAGLIO", "Text1_33"},
    {3, "REDDITI EROGATI DA ALTRI SOGGETTI", "Text1_35"},
    {3, "COMPENSI RELATIVI AGLI ANNI PRECEDENTI SOGGETTI A TASSAZIONE SEPARATA", "Text1_47"},
    {4, TFR_PART, "Text2_1"},
    {4, "TRATTAMENTO DI FINE RAPPORTO, ALTRE INDENNITA' E SOMME SOGGETTE A TASSAZIONE SEPARATA",
     "Text2_1"},
    {4, "DATI RELATIVI AL RAPPORTO DI LAVORO", "Text2_6"},
    {4, "INDENNITA' EQUIPOLLENTI ED ALTRE INDENNITA'", "Text2_8"},
    {4, "Indennità equipollenti", "Text2_8"},
    {4, "Altre indennità", "Text2_18"},
    {5, TFR_PART, "Text2_43"},
    {5,
     "TFR ED ALTRE INDENNITA' MATURATE AL 31/12/2000 - PASSAGGI DA INDENNITA' EQUIPOLLENTI A TFR",
     "Text2_43"},
    {5, "TFR", "Text2_22"},
    {5, "Altre indennità", "Text2_55"},
    {5, "Incentivo all'esodo", "Text2_57"},
    {6, TFR_PART, "Text2_102"},
    {6, "TFR ED ALTRE INDENNITA' MATURATE DAL 1/1/2001", "Text2_102"},
    {6, "TFR", "Text2_29"},
    {6, "Altre indennità", "Text2_63"},
    {6, "Incentivo all'esodo", "Text2_35"},
    {7, TFR_PART, "Text2_125"},
    {7, "PRESTAZIONI IN FORMA DI CAPITALE MATURATE AL 31/12/2000 EROGATE DA FORME PENSIONISTICHE",
     "Text2_125"},
    {7, "PRESTAZIONI IN FORMA DI CAPITALE MATURATE DAL 1/1/2001 EROGATE DA FORME PENSIONISTICHE",
     "Text2_128"},
    {7, "ART. 4, 3° COMMA, LEGGE N. 482/1985", "Text2_52"},
    {7, "RAPPORTI DI LAVORO CESSATI AL 31/12/1973", "Text2_117"},
    {8, TFR_PART, "Text2_59"},
    {8, "DATI RIEPILOGATIVI", "Text2_59"},
    {8, "ART. 2122 CODICE CIVILE", "Text2_71"},
    {8, "ANNOTAZIONI", "Text2_84"},
    {9, "PARTE C", "Text3_3"},
    {9, "DATI PREVIDENZIALI ED ASSISTENZIALI INPS", "Text3_3"},
    {9, "ENTE PENSIONISTICO", "Check3_132"},
    {9, "CONTRIBUTI DOVUTI", "Check3_79"},
    {9, "SEZIONE 1", "Text3_78"},
    {9, "LAVORATORI SUBORDINATI", "Text3_78", Place::Above},
    {9, EMENS, "Check3_13"},
    {9, "Tutti con esclusione di", "Check3_14"},
    {9, "SEZIONE 2 COLLABORAZIONI COORDINATE E CONTINUATIVE", "Text3_84"},
    {9, EMENS, "Check3_5"},
    {9, "Tutti con esclusione di", "Check3_6"},
    {10, "DATI PREVIDENZIALI ED ASSISTENZIALI INPDAP", "Text3_15"},
    {10, "CASSA", "Text3_18"},
    {10, "Pens.", "Text3_18"},
    {10, "Prev.", "Text3_19"},
    {10, "Reg. f.s.", "Text3_11"},
    {10, "Cred.", "Text3_20"},
    {10, "Enpdep", "Text3_21"},
    {11, "DATI PREVIDENZIALI ED ASSISTENZIALI IPOST", "Text3_133"},
    {11, "Inquadramento", "Text3_133"},
    {11, "Maggiorazioni", "Text3_102"},
    {11, "Contributi a carico lavoratore trattenuti", "Text3_114"},
    {11, "Contributi a carico lavoratore trattenuti", "Text3_140"},
    {11, "DATI ASSICURATIVI INAIL", "Text3_118"},
    {12, "PARTE D", "Text4_1"},
    {12, "ASSISTENZA 2006", "Text4_1", Place::Above},
    {12, "SALDO IRPEF 2005", "Text4_1"},
    {12, "PRIMA RATA ACCONTO IRPEF PER IL 2006", "Text4_5"},
    {12, "ADDIZIONALE REGIONALE 2005 DICHIARANTE", "Text4_8"},
    {12, "ADDIZIONALE REGIONALE 2005 CONIUGE DICHIARANTE", "Text4_12"},
    {12, "ADDIZIONALE COMUNALE 2005 DICHIARANTE", "Text4_16"},
    {12, "ADDIZIONALE COMUNALE 2005 CONIUGE DICHIARANTE", "Text4_20"},
    {13, "ASSISTENZA 2006", "Text4_24"},
    {13, "ACCONTO TASSAZIONE SEPARATA", "Text4_24"},
    {13, SECOND, "Text4_31"},
    {13, "RETTIFICHE", "Text4_36"},
    {13, SECOND, "Text4_44"},
    {14, "CONGUAGLI NON EFFETTUATI O NON COMPLETATI", "Text4_46"},
    {14, "SALDO IRPEF 2005", "Text4_47"},
    {14, "PRIMA RATA ACCONTO IRPEF PER IL 2006", "Text4_49"},
    {14, "ADDIZIONALE REGIONALE 2005 DICHIARANTE", "Text4_51"},
    {14, "ADDIZIONALE REGIONALE 2005 CONIUGE", "Text4_53"},
    {14, "ADDIZIONALE COMUNALE 2005 DICHIARANTE", "Text4_55"},
    {14, "ADDIZIONALE COMUNALE 2005 CONIUGE", "Text4_57"},
    {14, "ACCONTO TASSAZIONE SEPARATA", "Text4_59"},
    {14, SECOND, "Text4_61"},
    {14, "DATI DEL C.A.F. O PROFESSIONISTA ABILITATO", "Text4_63"},
    {14, "2006", "Text4_165", Place::After},
    {14, "2006", "Text4_166", Place::After},
};

// Whether `title` stands by `box` as `place` says: above it with no line of boxes between them,
// or after it on its line with nothing between them.
bool standsBy(const QWidget *title, const QWidget *box, Place place)
{
    // Both rectangles are in the coordinates of the common parent, so they can be compared
    // directly; this holds only for a title and a box that are siblings.
    const QRect t = title->geometry();
    const QRect b = box->geometry();
    const QList<QWidget *> others =
        box->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (place == Place::After) {
        // The title has to start right of the box, and the middle line of the box has to run
        // through it.
        if (t.left() <= b.right() || t.top() > b.center().y() || t.bottom() < b.center().y())
            return false;
        // QRect::right() is the last pixel inside, hence the + 1 and - 1. With a box ending at 149
        // and a title starting at 160, the gap checked is 150 to 159.
        const QRect between(b.right() + 1, b.top(), t.left() - b.right() - 1, b.height());
        for (const QWidget *c : others)
            if (c != box && c != title && !c->isHidden() && c->geometry().intersects(between))
                return false;
        return true;
    }
    // Over and Above both need the title to end higher than the top of the box.
    if (t.bottom() >= b.top())
        return false;
    // For Over, the left edge of the box must lie within the width of the title. Above skips this
    // test, since such a title stands to the side of another one.
    if (place == Place::Over && (t.left() > b.left() || t.right() < b.left()))
        return false;
    // Only entry and tick boxes lying wholly between the title and the box break the link. Labels
    // may lie there, which lets several headings stand one over another above the same box. The
    // search covers the full width of the page, not just the column of the box.
    for (const QWidget *c : others) {
        const bool entry = qobject_cast<const EntryBox *>(c) || qobject_cast<const QCheckBox *>(c);
        if (entry && !c->isHidden() && c->geometry().top() > t.bottom() &&
            c->geometry().bottom() < b.top())
            return false;
    }
    return true;
}

} // namespace

// Every title and block heading of the printed form stands on its page, in sight without scrolling,
// over the first box of its block (or after its box), so that the clerk tells like boxes apart:
// the two month strips of page 9, the five boxes "CASSA" of page 10, the INAIL block of page 11.
TEST_F(LayoutTest, EveryPageCarriesTheTitlesOfTheFormOverTheirBoxes)
{
    seedOffice();
    open();
    chooseCompany("001 ");
    choosePayee("001 " + NERI);
    openCertification(0);
    for (int page = 0; page < 14; ++page) {
        // Stops the test if the page did not change, as the titles would then be looked for on the
        // wrong page.
        ASSERT_EQ(window->visiblePage(), page);
        auto *scroll = find<QScrollArea>(QString("scroll_%1").arg(page));
        QWidget *content = find<QWidget>(QString("content_%1").arg(page));
        // The visible part of the scroll area, in its own coordinates; labels and boxes are mapped
        // into it below, so a control that needs scrolling falls outside.
        const QRect inSight = scroll->viewport()->rect();
        QList<QLabel *> labels;
        for (QLabel *l : content->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (l->isVisible())
                labels << l;
        for (const Expected &e : TITLES) {
            if (e.page != page + 1)
                continue;
            // A missing box ends the test here, because standsBy reads its geometry without a null
            // check.
            QWidget *box = content->findChild<QWidget *>(e.box);
            ASSERT_NE(box, nullptr) << e.box;
            bool found = false;
            for (QLabel *l : labels) {
                // Labels with the same text may stand over other blocks, so a mismatch moves on to
                // the next label and only the lack of any match is a failure.
                if (l->text() != QString::fromUtf8(e.text) || !standsBy(l, box, e.place))
                    continue;
                found = true;
                const QRect shown(l->mapTo(scroll->viewport(), QPoint()), l->size());
                EXPECT_TRUE(inSight.contains(shown))
                    << "page " << page + 1 << ": \"" << e.text << "\" is out of sight";
                // A title in the right place must also have the height for all its lines, with the
                // same two pixels allowed as in cutCaptions.
                EXPECT_LE(l->heightForWidth(l->width()), l->height() + 2) << e.text;
            }
            EXPECT_TRUE(found) << "page " << page + 1 << ": no \"" << e.text << "\" by " << e.box;
        }
        // Every box of the page is in sight as the page opens.
        for (QWidget *c : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (c->isHidden())
                continue;
            const QRect shown(c->mapTo(scroll->viewport(), QPoint()), c->size());
            EXPECT_TRUE(inSight.contains(shown))
                << "page " << page + 1 << ": " << c->objectName().toStdString() << " \""
                << c->property("text").toString().toStdString() << "\" is out of sight";
        }
        txtest::screenshot(window.get(), QStringLiteral("empl_titles_page%1").arg(page + 1));
        click("cmdavanti");
    }
}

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
        // Makes sure the page really has controls; with an empty list the loops below would pass
        // without checking anything.
        ASSERT_GT(controls.size(), 10) << page;
        for (QWidget *c : controls)
            EXPECT_TRUE(content->rect().contains(c->geometry()))
                << "page " << page + 1 << ": " << c->objectName().toStdString() << " lies outside";
        // Each pair is compared once, as j starts after i. Siblings share one coordinate system,
        // and rectangles that merely touch do not intersect.
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << "page " << page + 1 << ": " << controls[i]->objectName().toStdString()
                    << " \"" << controls[i]->property("text").toString().toStdString()
                    << "\" overlaps " << controls[j]->objectName().toStdString() << " \""
                    << controls[j]->property("text").toString().toStdString() << "\"";
        EXPECT_EQ(cutCaptions(content), QStringList()) << "page " << page + 1;
    }
    // The header and the button bar stand outside the pages, so they are measured once after the
    // loop.
    for (const char *frame : {"Frmtestata", "Frmbottoni"})
        EXPECT_EQ(cutCaptions(find<QWidget>(frame)), QStringList()) << frame;
}

TEST_F(LayoutTest, ListViewsCutNoCaption)
{
    seedOffice();
    open();
    EXPECT_EQ(cutCaptions(find<QWidget>("FrmSelezione_0")), QStringList());
    // The second list view is measured only after a company is chosen, when it has its content.
    chooseCompany("001 ");
    EXPECT_EQ(cutCaptions(find<QWidget>("FrmSelezione_1")), QStringList());
}

TEST_F(LayoutTest, EveryStatePassesTheLayoutCheck)
{
    seedOffice();
    open();
    // Checks the window as it stands and saves a picture under the name of the state. The faults
    // are joined into one text and compared with "", so a failure prints all of them at once.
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
        // No click after the last page: the window stays on it, and the search for the pop-up
        // buttons starts there.
        if (page < 13)
            click("cmdavanti");
    }
    // Every look-up pop-up over its page.
    for (QPushButton *open :
         window->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^CMDAPRILIST_")))) {
        const QString index = open->objectName();
        // The button may be on any page. The search goes back until it is visible or the first
        // page is reached, then forward from there, so it does not depend on the page where the
        // previous pop-up was opened.
        while (!open->isVisible() && window->visiblePage() > 0)
            click("cmdindietro");
        for (int i = 0; i < 14 && !open->isVisible(); ++i)
            click("cmdavanti");
        ASSERT_TRUE(open->isVisible()) << index.toStdString();
        QTest::mouseClick(open, Qt::LeftButton);
        // A button whose click leaves the frame hidden has no pop-up to measure and is passed
        // over.
        if (!find<QWidget>("Framecodif")->isVisible())
            continue;
        expectWhole(index);
        // Esc closes the pop-up, so that the next round starts from a page without it.
        QTest::keyClick(find<QWidget>("ListTabmin"), Qt::Key_Escape);
    }
}
