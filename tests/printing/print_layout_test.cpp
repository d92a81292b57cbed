// The window as the user sees it in each frame: no control covers another, every control lies
// inside its frame, and captions fit their boxes.

#include "print_window_fixture.h"
#include "tests/support/layout_check.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace printtest;

namespace {

// The width a control's caption needs, beyond which it is cut.
int needed(QWidget *c)
{
    // A label that wraps has no single width its caption needs, so it fails this test and falls
    // through to the 0 at the end.
    if (auto *l = qobject_cast<QLabel *>(c); l && !l->wordWrap()) {
        int widest = 0;
        // Each line of a caption with line breaks is measured alone and the widest one counts;
        // measuring the whole text at once would ask for the sum of its lines.
        for (const QString &line : l->text().split(u'\n'))
            widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
        return widest;
    }
    // The 8 pixels on top of the text leave room for the button's border.
    if (auto *b = qobject_cast<QPushButton *>(c))
        return b->fontMetrics().horizontalAdvance(b->text()) + 8;
    if (qobject_cast<QCheckBox *>(c) || qobject_cast<QRadioButton *>(c)) {
        auto *b = static_cast<QAbstractButton *>(c);
        return b->fontMetrics().horizontalAdvance(b->text()) + 22; // the mark and its gap
    }
    // Any other kind of control, such as a list or a group box, gets 0, and the width check in
    // checkFrame then holds for it whatever its width.
    return 0;
}

// Checks one frame and calls itself for each visible group box in it. A widget's geometry is given
// in its parent's coordinates, so only direct children of the same frame can be compared with each
// other and with the frame's own rectangle.
void checkFrame(QWidget *frame)
{
    QList<QWidget *> controls;
    for (QWidget *c : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // isHidden is true for a control hidden by itself, not for one whose parent is not
        // showing, so the contents of a frame are checked even while the frame is out of sight.
        if (!c->isHidden())
            controls << c;
    }
    for (QWidget *c : controls) {
        const std::string name = c->objectName().toStdString();
        EXPECT_TRUE(frame->rect().contains(c->geometry()))
            << name << " lies outside " << frame->objectName().toStdString();
        EXPECT_LE(needed(c), c->width()) << "caption cut: " << name;
        if (qobject_cast<QGroupBox *>(c))
            checkFrame(c);
    }
    // Starting j at i + 1 compares each pair once and no control with itself. Two controls that
    // merely touch pass: one at x 0 with width 10 and one at x 10 share no pixel.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " overlaps "
                << controls[j]->objectName().toStdString();
    }
}

TEST_F(PrintWindowTest, NothingOverlapsAndNoCaptionIsCutInAnyFrame)
{
    load();
    checkFrame(control(QStringLiteral("FrameSelezione")));
    click(QStringLiteral("Option2_0"));
    checkFrame(control(QStringLiteral("FrameTutti")));
    click(QStringLiteral("cmdselprec_0"));
    click(QStringLiteral("Option2_1"));
    checkFrame(control(QStringLiteral("FrameSingolo")));
}

} // namespace

namespace {

TEST_F(PrintWindowTest, EveryStatePassesTheLayoutCheck)
{
    load();
    const auto expectWhole = [&](const char *state) {
        // The list of faults is compared as one text with the empty string, so a failure prints
        // the faults themselves and not just that there were some.
        EXPECT_EQ(txtest::layoutFaults(window.get()).join(u'\n').toStdString(), "") << state;
        txtest::screenshot(window.get(), QStringLiteral("print_") + QLatin1String(state));
    };
    expectWhole("selection");
    click(QStringLiteral("Option2_0"));
    expectWhole("all");
    click(QStringLiteral("cmdselprec_0"));
    click(QStringLiteral("Option2_1"));
    expectWhole("single");
}

} // namespace

namespace {

// The clerk who tabs through the frame of the run over several declarations sees which button the
// next Enter or Space presses.
TEST_F(PrintWindowTest, AButtonReachedByTabMarksItsFocusPlainly)
{
    load();
    click(QStringLiteral("Option2_0"));
    txtest::doubleClickLine(list(QStringLiteral("List1")), 0);
    QPushButton *reached = nullptr;
    // The focus is read again at each turn because every Tab moves it. The loop ends at the first
    // button reached, and the limit of 20 keeps a window whose buttons cannot be reached from
    // looping for ever.
    for (int tab = 0; tab < 20 && !reached; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached = qobject_cast<QPushButton *>(QApplication::focusWidget());
    }
    ASSERT_NE(reached, nullptr) << "Tab reaches no button";
    EXPECT_TRUE(txtest::marksFocusPlainly(reached)) << reached->objectName().toStdString();
    // The mark has to tell the focused button from the others, so no other visible button may
    // carry it.
    for (QPushButton *other : window->findChildren<QPushButton *>()) {
        if (other != reached && other->isVisible()) {
            EXPECT_FALSE(txtest::marksFocusPlainly(other)) << other->objectName().toStdString();
        }
    }
    EXPECT_EQ(txtest::layoutFaults(window.get()).join(u'\n').toStdString(), "");
    txtest::screenshot(window.get(), QStringLiteral("print_focus_") + reached->objectName());
}

} // namespace
