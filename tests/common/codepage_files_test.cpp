#include "codepage.h"
#include "platform/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
