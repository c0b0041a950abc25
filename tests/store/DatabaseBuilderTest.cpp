#include "DatabaseBuilder.h"
#include "store/CharacterStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using quillora::store::CharacterStore;
using quillora::tools::buildDatabase;

namespace {

const QString kKey = QStringLiteral("test key");

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(DatabaseBuilder, LoadsRowsInFileOrderAndDerivesInitials)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("诗词库.tsv"),
              "标题\t作者\t正文\t年代\n"
              "静夜思\t李白\t床前明月光，\\r\\n疑是地上霜。\t701\n"
              "春晓\t孟浩然\t春眠不觉晓\\t\\\\\t\n");
    writeFile(dir.filePath("作者.tsv"), "姓名\n李白\n孟浩然\n");
    writeFile(dir.filePath("平水韵.tsv"), "汉字\t韵调\t平仄\t拼音\n东\t1\t0\tdong1\n冬\t2\t0\tdong1\n");
    const QString out = dir.filePath("lyrkabm.dll");
    QString error;
    ASSERT_TRUE(buildDatabase(dir.path(), out, kKey, &error)) << error.toStdString();

    CharacterStore db(out, kKey);
    ASSERT_TRUE(db.connect());
    ASSERT_TRUE(db.Open(QStringLiteral("select *from 诗词库")));
    ASSERT_EQ(db.RecordCount(), 2);
    EXPECT_EQ(db.text("正文"), QStringLiteral("床前明月光，\r\n疑是地上霜。"));
    EXPECT_EQ(db.text("拼音"), QStringLiteral("JYS "));
    EXPECT_EQ(db.text("作者拼音"), QStringLiteral("LB "));
    EXPECT_EQ(db.text("年代"), QStringLiteral("701"));
    db.movenext();
    EXPECT_EQ(db.text("正文"), QStringLiteral("春眠不觉晓\t\\"));
    EXPECT_EQ(db.text("年代"), QString());
    db.Close();
    ASSERT_TRUE(db.Open(QStringLiteral("select *from 作者")));
    EXPECT_EQ(db.text("拼音"), QStringLiteral("LB "));
    db.Close();
    ASSERT_TRUE(db.Open(QStringLiteral("select *from 平水韵")));
    EXPECT_EQ(db.text("汉字"), QStringLiteral("东"));
    db.movenext();
    EXPECT_EQ(db.text("汉字"), QStringLiteral("冬"));
    db.Close();
    EXPECT_TRUE(db.Open(QStringLiteral("select *from 常识")));  // every table exists, even without a file
}

TEST(DatabaseBuilder, NeverReplacesAnExistingDatabase)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("lyrkabm.dll");
    writeFile(out, "the writer's works");
    QString error;
    EXPECT_FALSE(buildDatabase(dir.path(), out, kKey, &error));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the writer's works"));
}

TEST(DatabaseBuilder, ABadRowLeavesNoDatabaseBehind)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("常识.tsv"), "标题\t内容\n一\t二\n只有一列\n");
    const QString out = dir.filePath("lyrkabm.dll");
    QString error;
    EXPECT_FALSE(buildDatabase(dir.path(), out, kKey, &error));
    EXPECT_TRUE(error.contains(QStringLiteral(":3:"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
