// The mark that tells a recorded copy in a list of declarations and in a window's heading: the
// declaration holding its original's rows named as the record has it now, and the mark placed
// after the name within a list's width, every column a window cuts keys from where it was.
#include "common.h"
#include "loaded_copies.h"
#include "tests/support/temp_archive.h"
#include "ui/kit.h"

#include <QFontMetrics>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

const QString ALFA = QStringLiteral("01234567890     ");

void cover(const char *codazi)
{
    DATABASE.execute(QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3) VALUES (?, ?, "
                                    "'ALFA SRL')"),
                     {QString::fromLatin1(codazi), ALFA});
}

QString mark(const char *codazi)
{
    return loadedcopy::copyMark(DATABASE, QString::fromLatin1(codazi), ALFA);
}

// 009 and 010 are copies of 001, 011 one whose original nobody has told. The mark follows the
// original through a merge and a deletion; the copy standing for a deleted original is a
// declaration of its own, unmarked.
TEST(CopyMark, NamesTheDeclarationHoldingTheOriginalsRows)
{
    txtest::TempArchive office;
    office.openYearDatabase();
    for (const char *codazi : {"001", "003", "009", "010", "011"})
        cover(codazi);
    loadedcopy::mark(DATABASE, QStringLiteral("009"), ALFA, QStringLiteral("001"));
    loadedcopy::mark(DATABASE, QStringLiteral("010"), ALFA, QStringLiteral("001"));
    loadedcopy::mark(DATABASE, QStringLiteral("011"), ALFA, loadedcopy::OPEN_ORIGINAL);
    EXPECT_EQ(mark("001"), QString());
    EXPECT_EQ(mark("003"), QString());
    EXPECT_EQ(mark("009"), QStringLiteral(" (copia della 001)"));
    EXPECT_EQ(mark("011"), QStringLiteral(" (copia, originale da indicare)"));

    // 001 merged into 003: the copies are copies of what 003 holds now.
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '001'"));
    loadedcopy::originalMerged(DATABASE, QStringLiteral("001"), QStringLiteral("003"));
    EXPECT_EQ(mark("009"), QStringLiteral(" (copia della 003)"));
    EXPECT_EQ(mark("010"), QStringLiteral(" (copia della 003)"));

    // 003 deleted: 009 stands for it, 010 is 009's copy.
    DATABASE.execute(QStringLiteral("DELETE FROM FRONTESPIZIO WHERE CODAZI = '003'"));
    loadedcopy::originalGone(DATABASE, QStringLiteral("003"));
    EXPECT_EQ(mark("009"), QString());
    EXPECT_EQ(mark("010"), QStringLiteral(" (copia della 009)"));
}

struct Placed
{
    const char *what;
    int width; // of the list, in twips
    QString line;
    QString shown; // what the list shows
};

// The mark follows the name, the name giving way to keep it in sight; the code and fiscal code
// keep their columns, and a hidden key its place, counted from either end, behind enough blanks.
TEST(CopyMark, FollowsTheNameWithinTheListsWidth)
{
    const QString name = QStringLiteral("ALFA SRL SOCIETA' DI SERVIZI AMMINISTRATIVI E CONTABILI");
    const QString plain = QStringLiteral("009 ") + ALFA + u' ' + name;
    const QString key = ALFA + QStringLiteral("009");
    const QString keyed =
        QStringLiteral("009 ") + ALFA + u' ' + name.leftJustified(60) + QString(30, u' ') + key;
    const QString marked = QStringLiteral(" (copia della 001)");
    // The key stood at column 112; at least 20 blanks keep it out of sight.
    const QString inLine = QStringLiteral("009 ") + ALFA + u' ' + name + marked;
    QWidget parent;
    const Placed cases[] = {
        {"wide, no key", 11400, plain, plain + marked},
        {"wide, keyed", 11400, keyed,
         inLine + QString(qMax(20, int(111 - inLine.size())), u' ') + key},
        {"wide, keyed, short name", 11400,
         QStringLiteral("009 ") + ALFA + QStringLiteral(" ALFA SRL").leftJustified(61) +
             QString(30, u' ') + key,
         (QStringLiteral("009 ") + ALFA + QStringLiteral(" ALFA SRL") + marked).leftJustified(111) +
             key},
    };
    for (const Placed &c : cases) {
        auto *list = kit::list(&parent, QString(), {0, 0, c.width, 2000});
        EXPECT_EQ(loadedcopy::markedLine(list, c.line, marked), c.shown) << c.what;
        EXPECT_EQ(loadedcopy::markedLine(list, c.line, QString()), c.line) << c.what;
    }

    // Narrow lists: the name gives way, the mark whole at the end of what is in sight.
    for (const QString &line : {plain, keyed}) {
        auto *list = kit::list(&parent, QString(), {0, 0, 6000, 2000});
        const QString shown = loadedcopy::markedLine(list, line, marked);
        const int keyAt = kit::hiddenKeyAt(shown);
        const QString inSight = (keyAt < 0 ? shown : shown.left(keyAt)).trimmed();
        EXPECT_TRUE(inSight.endsWith(marked)) << shown.toStdString();
        EXPECT_TRUE(inSight.startsWith(QStringLiteral("009 ") + ALFA + QStringLiteral(" ALFA")))
            << shown.toStdString();
        EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(inSight), kit::lineRoom(list))
            << shown.toStdString();
        if (line == keyed) {
            EXPECT_EQ(shown.size(), line.size());
            EXPECT_TRUE(shown.endsWith(key));
            EXPECT_GE(keyAt, 0);
        }
    }
}

// A window reads its keys and names from a list's line as it built it, whatever mark it shows.
TEST(CopyMark, AListKeepsTheLineAsBuiltBesideTheMarkItShows)
{
    QWidget parent;
    auto *list = kit::list(&parent, QString(), {0, 0, 11400, 2000});
    const QString line = QStringLiteral("009 ") + ALFA + QStringLiteral(" ALFA SRL");
    loadedcopy::addLine(list, line, QStringLiteral(" (copia della 001)"));
    list->addItem(QStringLiteral("001 ") + ALFA + QStringLiteral(" ALFA SRL"));
    EXPECT_EQ(list->item(0)->text(), line + QStringLiteral(" (copia della 001)"));
    EXPECT_EQ(loadedcopy::lineOf(list->item(0)), line);
    EXPECT_EQ(loadedcopy::lineOf(list->item(1)), list->item(1)->text());
    EXPECT_EQ(loadedcopy::lineOf(nullptr), QString());
}

} // namespace
