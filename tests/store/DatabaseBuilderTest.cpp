#include "DatabaseBuilder.h"
#include "store/CharacterStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using quillora::store::CharacterStore;
using quillora::tools::buildDatabase;
using quillora::tools::upgradeDatabase;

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
    writeFile(dir.filePath("诗词库.tsv"), "标题\t作者\t正文\t年代\n"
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

int rows(CharacterStore& db, const QString& table)
{
    if (!db.Open(QStringLiteral("select *from ") + table))
        return -1;
    const int n = db.RecordCount();
    db.Close();
    return n;
}

// A writer's database from before the newer books: works, one book with rows,
// one pattern book empty, and no table at all for the books added since.
TEST(DatabaseBuilder, UpgradeAddsMissingTablesAndKeepsWorksAndFilledTables)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("lyrkabm.dll");
    {
        CharacterStore db(out, kKey);
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE 词林正韵")));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE 中华通韵")));
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE 钦定词谱")));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO 作品 (篇名, 正文) VALUES (?, ?)"),
                            {QStringLiteral("春日"), QStringLiteral("我的诗")}));
        ASSERT_TRUE(
            db.exec(QStringLiteral("INSERT INTO 平水韵 (汉字, 韵调, 平仄, 拼音) VALUES ('东', '1', '0', 'dong1')")));
    }
    writeFile(dir.filePath("平水韵.tsv"), "汉字\t韵调\t平仄\t拼音\n先\t17\t2\txian1\n先\t78\t2\txian1\n");
    writeFile(dir.filePath("词林正韵.tsv"), "汉字\t韵调\t平仄\t拼音\n东\t1\t0\tdong1\n语\t4\t1\tyu3\n");
    writeFile(dir.filePath("白香词谱.tsv"), "篇名\t格律\t正文\n忆江南\t○●●\t例\n");
    writeFile(dir.filePath("钦定词谱.tsv"), "篇名\t格律\t正文\n");  // header only
    writeFile(dir.filePath("作品.tsv"), "篇名\t正文\t格律\t词牌名\t词谱名\t作者\t时间\n别人的\t诗\t\t\t\t\t\n");

    QStringList added;
    QString error;
    ASSERT_TRUE(upgradeDatabase(dir.path(), out, kKey, &added, &error)) << error.toStdString();
    EXPECT_EQ(
        added,
        (QStringList {QStringLiteral("词林正韵 (new table, 2 rows)"), QStringLiteral("中华通韵 (new table, 0 rows)"),
                      QStringLiteral("白香词谱 (was empty, 1 rows)"), QStringLiteral("钦定词谱 (new table, 0 rows)")}));

    CharacterStore db(out, kKey);
    ASSERT_TRUE(db.connect());
    ASSERT_TRUE(db.Open(QStringLiteral("select *from 作品")));
    ASSERT_EQ(db.RecordCount(), 1);
    EXPECT_EQ(db.text("篇名"), QStringLiteral("春日"));
    EXPECT_EQ(db.text("正文"), QStringLiteral("我的诗"));
    db.Close();
    ASSERT_TRUE(db.Open(QStringLiteral("select *from 平水韵")));  // had rows: left alone
    ASSERT_EQ(db.RecordCount(), 1);
    EXPECT_EQ(db.text("汉字"), QStringLiteral("东"));
    db.Close();
    EXPECT_EQ(rows(db, QStringLiteral("词林正韵")), 2);
    EXPECT_EQ(rows(db, QStringLiteral("白香词谱")), 1);
    EXPECT_EQ(rows(db, QStringLiteral("钦定词谱")), 0);

    // A second run finds nothing to do.
    ASSERT_TRUE(upgradeDatabase(dir.path(), out, kKey, &added, &error)) << error.toStdString();
    EXPECT_TRUE(added.isEmpty()) << added.join(',').toStdString();
}

TEST(DatabaseBuilder, AFailedUpgradeChangesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("lyrkabm.dll");
    {
        CharacterStore db(out, kKey);
        ASSERT_TRUE(db.create());
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE 词林正韵")));
    }
    writeFile(dir.filePath("常识.tsv"), "标题\t内容\n一\t二\n");
    writeFile(dir.filePath("词林正韵.tsv"), "汉字\t韵调\t平仄\t拼音\n东\t1\t0\tdong1\n");
    writeFile(dir.filePath("作者.tsv"), "姓名\n李白\t多余\n");  // the last table fails
    QStringList added;
    QString error;
    EXPECT_FALSE(upgradeDatabase(dir.path(), out, kKey, &added, &error));
    EXPECT_TRUE(error.contains(QStringLiteral(":2:"))) << error.toStdString();
    CharacterStore db(out, kKey);
    ASSERT_TRUE(db.connect());
    EXPECT_EQ(rows(db, QStringLiteral("常识")), 0);
    EXPECT_EQ(rows(db, QStringLiteral("作者")), 0);
    EXPECT_FALSE(db.Open(QStringLiteral("select *from 词林正韵")));
    EXPECT_FALSE(upgradeDatabase(dir.path(), dir.filePath("none.dll"), kKey, &added, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.dll")));
}

}  // namespace
