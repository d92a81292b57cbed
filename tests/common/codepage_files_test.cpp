#include "codepage.h"
#include "platform/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A table of characters and the bytes they become.
TEST(CodepageRecord, EachCharacterOnItsOwn)
{
    const struct
    {
        QString text;
        QByteArray encoded; // encode()
        QByteArray record;  // encodeRecord(upper())
    } cases[] = {
        {q("Forlì"), "Forl\xEC", "FORL\xCC"},
        // A character the code page lacks no longer spoils the ones after it.
        {q("Dvořák"), "Dvo?\xE1k", "DVO?\xC1K"},
        {q("Łódź"),
         "?\xF3"
         "d?",
         "?\xD3"
         "D?"},
        {q("Strauß"), "Strau\xDF", "STRAU\xDF"},
        {q("µ"), "\xB5", "\xB5"},
        {q("ÿ€œš"), "\xFF\x80\x9C\x9A", "\x9F\x80\x8C\x8A"},
        {q("a\tb"), "a\tb", "A?B"},
        {q("a\r\nb"), "a\r\nb", "A??B"},
        {QStringLiteral("a") + QChar(0x81) + QStringLiteral("b"),
         "a\x81"
         "b",
         "A?B"},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QByteArray("a\0b", 3), "A?B"},
        {q("漢\U0001F600x"), "???x", "???X"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(codepage::encode(c.text), c.encoded) << c.text.toStdString();
        EXPECT_EQ(codepage::encodeRecord(codepage::upper(c.text)), c.record)
            << c.text.toStdString();
        EXPECT_EQ(codepage::upper(c.text).size(), c.text.size()) << c.text.toStdString();
    }
}

TEST(CodepageRecord, EveryByteDecodesAndEncodesBack)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString text = codepage::decode(one);
        ASSERT_EQ(text.size(), 1) << b;
        EXPECT_EQ(codepage::encode(text), one) << b;
    }
    EXPECT_EQ(codepage::decode("\x80\x81\x9F"), QStringLiteral("€") + QChar(0x81) + q("Ÿ"));
}

// The bytes that no field read from a file may hold: the control characters and the five the code
// page leaves undefined; every other byte decodes to a character a field may hold.
TEST(CodepageRecord, ForbiddenInAFieldAreControlsAndUndefinedBytes)
{
    for (int b = 0; b < 256; ++b) {
        const bool control = b < 0x20 || b == 0x7F;
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        EXPECT_EQ(codepage::forbiddenInField(codepage::decode(QByteArray(1, char(b))).at(0)),
                  control || undefined)
            << b;
    }
    EXPECT_TRUE(codepage::forbiddenInField(QChar(0xFFFD)));
}

} // namespace

TEST(Codepage, RoundTripKeepsOneByteACharacter)
{
    const QString text = QStringLiteral("PERCHÉ € àèìòù ß");
    const QByteArray bytes = codepage::encode(text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(codepage::decode(bytes), text);
    EXPECT_EQ(uchar(codepage::encode(QStringLiteral("€")).at(0)), 0x80);
    // Characters outside the code page become one "?" each, so a record keeps its length.
    EXPECT_EQ(codepage::encode(QStringLiteral("AĞB漢")), QByteArray("A?B?"));
}

TEST(Files, FoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("anagpArc.T07")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(platform::findFile(dir.path(), QStringLiteral("ANAGPARC.T07")),
              dir.filePath(QStringLiteral("anagpArc.T07")));
    EXPECT_EQ(platform::findFile(dir.path(), QStringLiteral("QUADST.T07")),
              dir.filePath(QStringLiteral("QUADST.T07")));
}
