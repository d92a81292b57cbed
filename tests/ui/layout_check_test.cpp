#include "common/ui/kit.h"
#include "tests/support/layout_check.h"

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The layout check must find what a user would see as broken, and nothing else.
class LayoutCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(kit::pixelsX(9000), kit::pixelsY(6000));
        kit::label(&window, QStringLiteral("Label1"), QStringLiteral("Codice fiscale"),
                   {120, 120, 2000, 285});
        kit::button(&window, QStringLiteral("Command1"), QStringLiteral("&Memorizza"),
                    {120, 600, 1500, 400});
        auto *frame = kit::frame(&window, QStringLiteral("Frame1"), QStringLiteral("Ricerca"),
                                 {3000, 120, 4000, 2000});
        kit::label(frame, QStringLiteral("Label2"), QStringLiteral("Nominativo"),
                   {120, 300, 1500, 285});
        auto *box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("Text1"));
        kit::place(box, 1700, 300, 2000, 285);
        window.show();
    }

    QWidget window;
};

TEST_F(LayoutCheck, ASoundWindowHasNoFaults)
{
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
}

TEST_F(LayoutCheck, FindsTwoControlsOnEachOther)
{
    kit::button(&window, QStringLiteral("Command2"), QStringLiteral("Uscita"),
                {800, 700, 1500, 400})
        ->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Command1")));
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Command2")));
}

TEST_F(LayoutCheck, FindsACaptionTooLongForItsControl)
{
    kit::button(&window, QStringLiteral("Command3"), QStringLiteral("Percettore precedente"),
                {120, 1200, 700, 400})
        ->show();
    kit::label(&window, QStringLiteral("Label3"),
               QStringLiteral("Tipo ordinamento per denominazione/nominativo"),
               {120, 1800, 1200, 285})
        ->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 2) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults.filter(QStringLiteral("Command3")).size() == 1);
    EXPECT_TRUE(faults.filter(QStringLiteral("Label3")).size() == 1);
}

TEST_F(LayoutCheck, AFrameLaidOverControlsMustHideThem)
{
    // Laid over the label and the button, on top: opaque hides them, see-through does not.
    auto *over = kit::frame(&window, QStringLiteral("FrameInserimento"), QStringLiteral("Nuovo"),
                            {60, 60, 2500, 1200});
    over->show();
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());

    over->setAutoFillBackground(false);
    EXPECT_EQ(txtest::layoutFaults(&window).size(), 2);

    // Under the controls it is their backdrop, until a field of its own lies beneath one of
    // them: then the label runs through the field.
    over->setAutoFillBackground(true);
    over->lower();
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
    auto *field = new QLineEdit(over);
    field->setObjectName(QStringLiteral("Text9"));
    kit::place(field, 60, 240, 2000, 285); // below the frame's caption
    field->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Label1")) &&
                faults[0].contains(QStringLiteral("Text9")));
}

TEST_F(LayoutCheck, ControlsOfAnOpaqueFrameOnTopHideWhatLiesUnder)
{
    // A pop-up list over the label and the button: its own controls cover them, as it does.
    auto *popup =
        kit::frame(&window, QStringLiteral("Framecodif"), QString(), {60, 60, 2500, 1200});
    auto *list = kit::list(popup, QStringLiteral("ListTabmin"), {30, 30, 2400, 1100});
    list->show();
    popup->show();
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());

    // See-through, or stacked beneath, it hides nothing: the list runs into the controls.
    popup->setAutoFillBackground(false);
    EXPECT_EQ(txtest::layoutFaults(&window).filter(QStringLiteral("ListTabmin")).size(), 2);
    popup->setAutoFillBackground(true);
    popup->lower();
    EXPECT_EQ(txtest::layoutFaults(&window).filter(QStringLiteral("ListTabmin")).size(), 2);
}

TEST_F(LayoutCheck, FindsALineThroughAFrameCaption)
{
    // A line laid across the caption "Ricerca" of Frame1, as the border of a frame whose top
    // lies within the caption's height.
    auto *frame = window.findChild<QGroupBox *>(QStringLiteral("Frame1"));
    auto *line = new QFrame(frame);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setGeometry(0, 4, frame->width(), 3);
    line->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("crossed caption: Frame1 \"Ricerca\"")))
        << faults[0].toStdString();

    // Below the caption it crosses nothing.
    line->move(0, kit::pixelsY(1000));
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
}

// The frames of the print check window: a titled frame holding, 180 twips below its top, a
// plain frame and a titled one side by side. Whatever the style, the captions stay clear of the
// frames' lines.
TEST(FrameCaptions, StayClearOfTheLinesOfTheirFramesInEveryStyle)
{
    for (const QString &name : QStyleFactory::keys()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        QWidget window;
        window.resize(kit::pixelsX(12000), kit::pixelsY(4000));
        kit::paint(&window, kit::colour::black, kit::colour::taskBackground);
        auto *outer = kit::frame(&window, QStringLiteral("Frame1"),
                                 QStringLiteral("Selezione moduli da stampare"),
                                 {120, 120, 11535, 3165});
        auto *plain = kit::frame(outer, QStringLiteral("Frame3_1"), {}, {60, 180, 5655, 765});
        kit::option(plain, QStringLiteral("Option2_0"), QStringLiteral("Importi troncati"),
                    {90, 180, 1605, 225});
        auto *titled =
            kit::frame(outer, QStringLiteral("Frame5"),
                       QStringLiteral("Stampante Attualmente selezionata :"),
                       {5730, 180, 5685, 765});
        kit::label(titled, QStringLiteral("Label6"), QStringLiteral("PDF"),
                   {180, 240, 5295, 225});
        for (QWidget *w : window.findChildren<QWidget *>())
            w->setStyle(style.get());
        window.setStyle(style.get());
        window.show();
        EXPECT_EQ(txtest::layoutFaults(&window), QStringList());

        // The frame's top line runs through its caption's height, as on the Windows version,
        // above what the window places 180 twips below the frame's top; a style that draws it
        // below the caption draws it across those controls.
        const QImage image = outer->grab().toImage();
        const int x = outer->width() - 8; // right of the caption
        const QRgb ground = image.pixel(x, 0);
        int line = 0;
        while (line < image.height() && image.pixel(x, line) == ground)
            ++line;
        EXPECT_LT(line, kit::pixelsY(180));
    }
}

TEST_F(LayoutCheck, FindsAListShowingTheHiddenKeyOfALine)
{
    // The declaration list's line: company, fiscal code, name, and beyond 30 blanks the key the
    // window cuts back by position.
    const QString line = QStringLiteral("001 01234567890      ") +
                         QStringLiteral("ALFA SPA").leftJustified(60) + QString(30, u' ') +
                         QStringLiteral("01234567890     001");
    auto *hidden = kit::list(&window, QStringLiteral("List1"), {120, 2400, 5000, 1500});
    hidden->addItem(line);
    hidden->show();
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
    EXPECT_EQ(hidden->item(0)->text(), line) << "the key stays in the line for the window";

    // A list drawn without the kit's way of showing lines shows the key at its edge.
    auto *shown = new QListWidget(&window);
    shown->setObjectName(QStringLiteral("List2"));
    shown->setFont(kit::courier());
    kit::place(shown, 120, 4000, 5000, 1500);
    shown->addItem(line);
    shown->show();
    const QStringList faults = txtest::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("hidden key shows: List2 line 1")))
        << faults[0].toStdString();

    // A key set by column past the edge (section SX's regions: the row number from column 41)
    // shows when the list scrolls sideways to it.
    const QString region = QStringLiteral("SX8  PROV.AUT.BOLZANO ADD.REG.").leftJustified(40) +
                           QStringLiteral("005");
    kit::place(hidden, 120, 2400, 3000, 1500);
    kit::place(shown, 120, 4000, 3000, 1500);
    hidden->clear();
    hidden->addItem(region);
    shown->clear();
    shown->addItem(region);
    const QStringList byColumn = txtest::layoutFaults(&window);
    ASSERT_EQ(byColumn.size(), 1) << byColumn.join(u'\n').toStdString();
    EXPECT_TRUE(byColumn[0].startsWith(QStringLiteral("hidden key shows: List2 line 1")))
        << byColumn[0].toStdString();

    // A line that fits the list shows whole: the short payee line's " - S" is no key.
    hidden->clear();
    kit::place(shown, 120, 4000, 8000, 1500);
    shown->clear();
    shown->addItem(QStringLiteral("001 RSSMRA80A01H501U ROSSI M.") + QString(24, u' ') +
                   QStringLiteral(" - S"));
    EXPECT_EQ(txtest::layoutFaults(&window), QStringList());
}

} // namespace

namespace {

TEST_F(LayoutCheck, NamesWhatAPopUpCoversOnlyInPart)
{
    auto *popUp = kit::frame(&window, QStringLiteral("Framecodif"), QString(),
                             {60, 60, 2500, 900});
    popUp->setAutoFillBackground(true);
    popUp->raise();
    popUp->show();
    // Label1 lies wholly under the pop-up; Command1 (120, 600, 1500x400) reaches out below it.
    const QStringList covered = txtest::halfCovered(popUp);
    ASSERT_EQ(covered.size(), 1) << covered.join(u'\n').toStdString();
    EXPECT_TRUE(covered[0].startsWith(QStringLiteral("Command1")));
    kit::place(popUp, 60, 60, 2500, 1200);
    EXPECT_EQ(txtest::halfCovered(popUp), QStringList());
}

} // namespace
