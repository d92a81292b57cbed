// Names as the telematic file carries them: upper-cased character by character, cut to their
// width afterwards, each character one byte of Windows-1252 and "?" only where the code page has
// no character or the text holds a control character.

#include "codepage.h"
#include "file_writer.h"
#include "staging_fixture.h"

#include <QDir>

using namespace txtest;

namespace {

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class RecordText : public StagingTest
{
protected:
    // A payee with one employee certification; its surname is `surname`.
    void payeeNamed(const QString &cfp, const QString &surname)
    {
        addRow("PERCETTORI", {{"CODAZI", "001"},
                              {"CFP", cf16(cfp)},
                              {"PERC_11", "D"},
                              {"PERC_1", surname},
                              {"PERC_2", "Anna"}});
        const QMap<QString, QVariant> key{
            {"CODAZI", "001"}, {"CFD", cf16(CFD)}, {"CFS", cf16(CFD)}, {"CFP", cf16(cfp)}};
        QMap<QString, QVariant> first = key;
        first.insert("LDIP1_1", 1000.0);
        addRow("QUADROLDIP1", first);
        QMap<QString, QVariant> more = key;
        more.insert("SEQ", DATABASE.scalar("SELECT max(SEQ) FROM QUADROLDIP1"));
        for (int part = 2; part <= 4; ++part)
            addRow(QStringLiteral("QUADROLDIP%1").arg(part), more);
    }

    // Stages the employee certifications and writes the file; its records as bytes, one
    // character a byte.
    QStringList writtenRecords()
    {
        stage(only(&PartChoices::employee));
        DIRDESTINAZIONE = office.archive() + QStringLiteral("/invii/");
        QDir().mkpath(DIRDESTINAZIONE);
        MAXRECORD = 7892;
        FileWriterContext context;
        context.declarations << line();
        context.caption = QStringLiteral("txsend");
        office.dialogs.answer(platform::vbOK);
        EXPECT_TRUE(CREAFILEMOD770(context));
        QFile file(DIRDESTINAZIONE + QStringLiteral("MOD77007.001"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.size() % 1900, 0);
        QStringList records;
        for (qsizetype at = 0; at + 1900 <= bytes.size(); at += 1900)
            records << QString::fromLatin1(bytes.mid(at, 1898));
        return records;
    }
};

TEST_F(RecordText, SurnamesGiveTheirBytesWithQuestionMarksOnlyWhereNeeded)
{
    // The surname field keeps 30 characters.
    const QString longName = q("Società Agricola Ferri di Weißbach");
    const struct
    {
        const char *cfp;
        QString surname;
        QByteArray bytes;
    } cases[] = {
        {"AAAAAA80A01H501A", q("Forlì"), "FORL\xCC"},
        {"AAAAAA80A01H501B", q("Dvořák"), "DVO?\xC1K"},
        {"AAAAAA80A01H501C", q("Wróblewski-Łukaszewicz"),
         "WR\xD3"
         "BLEWSKI-?UKASZEWICZ"},
        {"AAAAAA80A01H501D", q("Łódź"),
         "?\xD3"
         "D?"},
        {"AAAAAA80A01H501E", q("Strauß"), "STRAU\xDF"},
        {"AAAAAA80A01H501F", q("µ"), "\xB5"},
        {"AAAAAA80A01H501G", q("Rossi\tBianchi"), "ROSSI?BIANCHI"},
        {"AAAAAA80A01H501H", q("Ros") + QChar(0x81) + q("si"), "ROS?SI"},
        // Cut to its width after upper-casing: the last character stays.
        {"AAAAAA80A01H501I", longName, "SOCIET\xC0 AGRICOLA FERRI DI WEI\xDF"},
        {"AAAAAA80A01H501J", q("Verdi Weißbach"),
         "VERDI WEI\xDF"
         "BACH"},
    };
    for (const auto &c : cases)
        payeeNamed(QString::fromLatin1(c.cfp), c.surname);

    const QStringList records = writtenRecords();
    QMap<QString, QStringList> byPayee;
    for (const QString &r : records)
        if (r.startsWith(QLatin1Char('G')))
            byPayee[r.mid(29, 16).trimmed()] << r;
    for (const auto &c : cases) {
        const QString value =
            fieldsOf(byPayee.value(QString::fromLatin1(c.cfp))).value(QStringLiteral("DA001002"));
        QString bytes = value;
        while (bytes.endsWith(QLatin1Char(' ')))
            bytes.chop(1);
        EXPECT_EQ(bytes.toLatin1(), c.bytes) << c.surname.toStdString();
    }
}

} // namespace
