#pragma once

// The print window loaded as the program loads it, on a fresh office holding a few declarations,
// with the drawn page images in its programs folder and the recording printer in place.

#include "common.h"
#include "print/stplaser_window.h"
#include "printing_fixture.h"
#include "tests/support/list_driver.h"
#include "tests/support/temp_archive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace printtest {

inline const QString CF_PERSON = QStringLiteral("RSSMRA70A01H501U");
inline const QString CF_COMPANY = QStringLiteral("01234567890     ");
inline const QString CF_OTHER = QStringLiteral("VRDLGU60B02F205X");

// The box that refuses a run while another run holds the certifications' work list, ending with
// what the run cannot do.
inline QString printListInUse(const QString &refused)
{
    return QStringLiteral("Attenzione !!!!\rL'archivio di appoggio delle certificazioni\rRisulta "
                          "in uso da altro utente o da altro programma\r(generazione file per "
                          "invio telematico o stampa certificazioni in corso)\r") +
           refused +
           QStringLiteral("\rRipetere l'operazione al termine dell'elaborazione in corso");
}
inline const QString PRINT_IN_USE =
    printListInUse(QStringLiteral("Non e' possibile stampare le certificazioni"));

inline void insertCover(const QString &codazi, const QString &cfd, const QString &name,
                        const QString &firstName = {}, const QString &sex = {})
{
    DATABASE.execute(
        QStringLiteral("INSERT INTO FRONTESPIZIO (CODAZI, CFD, FR_3, FR_2, FR_14, "
                       "FR_43, FR_44, FR_62, FR_57) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {codazi, cfd, name, firstName, sex, QStringLiteral("00000002"), QStringLiteral("00000000"),
         QStringLiteral("1"), QStringLiteral("FIRMA")});
}

// The drawn images, copied into a programs folder.
inline void copyPageImages(const QString &programs)
{
    const QDir source(QStringLiteral(TX_PROGRAMS_DIR "/MODULI770"));
    const QString target = programs + QStringLiteral("/MODULI770");
    QDir().mkpath(target);
    for (const char *file : STPLASER::imageFiles())
        ASSERT_TRUE(QFile::copy(source.filePath(QString::fromLatin1(file)),
                                target + u'/' + QString::fromLatin1(file)))
            << file << " not drawn by the build";
}

// A printing window loaded as the program loads it, on an office holding the covers of two
// declarations (and those `addCovers` adds) and the rows a test adds in prepare().
template <class Window> class WindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        copyPageImages(office.programs());
        office.openYearDatabase();
        insertCover(QStringLiteral("001"), CF_PERSON, QStringLiteral("ROSSI"),
                    QStringLiteral("MARIO"), QStringLiteral("M"));
        insertCover(QStringLiteral("002"), CF_COMPANY, QStringLiteral("ALFA SRL"));
        addCovers();
        prepare();
        DATABASE.close();
    }

    virtual void addCovers() {}
    // Rows a test wants before the window loads.
    virtual void prepare() {}

    void load()
    {
        window = std::make_unique<Window>();
        window->Form_Load();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        EXPECT_EQ(office.dialogs.pending(), 0) << "answers queued but never asked for";
    }

    Window &w() { return *window; }

    template <class T = QWidget> T *control(const QString &name)
    {
        T *c = window->template findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    void click(const QString &name)
    {
        auto *b = control<QAbstractButton>(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString();
        // An option or check box answers a click on its mark or caption, not on the blank
        // width beyond.
        const bool boxed = qobject_cast<QRadioButton *>(b) || qobject_cast<QCheckBox *>(b);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          boxed ? QPoint(8, b->height() / 2) : b->rect().center());
    }

    QListWidget *list(const QString &name) { return control<QListWidget>(name); }
    QStringList lines(const QString &name) { return txtest::listLines(list(name)); }
    QString text(const QString &name) { return control<QLabel>(name)->text(); }

    RecordingScope rec;
    txtest::TempArchive office;
    std::unique_ptr<Window> window;
};

class PrintWindowTest : public WindowTest<STPLASER>
{
public:
    void addCovers() override
    {
        insertCover(QStringLiteral("003"), CF_OTHER, QStringLiteral("BETA SPA"),
                    QStringLiteral("IGNORED"));
    }
};

} // namespace printtest
