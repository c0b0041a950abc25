#include "works/SjFile.h"

#include <gtest/gtest.h>

using namespace quillora::works;

namespace {

// GBK bytes spelled out, so these tests do not lean on the converter they test.
QByteArray gbk(const char* hex)
{
    return QByteArray::fromHex(hex);
}

QByteArray padded(const QByteArray& bytes, int width)
{
    return bytes + QByteArray(width - bytes.size(), ' ');
}

// The seven fields of a record, already in GBK, laid out at their widths.
QByteArray record(const QByteArray& title, const QByteArray& body, const QByteArray& author, const QByteArray& time,
                  const QByteArray& pattern, const QByteArray& tune, const QByteArray& book)
{
    return padded(title, 30) + padded(body, 400) + padded(author, 20) + padded(time, 20) + padded(pattern, 400) +
           padded(tune, 20) + padded(book, 20);
}

std::string hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

WorkRecord work(const QString& title, const QString& body = {})
{
    return WorkRecord {title, body, {}, {}, {}, {}, {}};
}

}  // namespace

TEST(SjFile, ExportOfThreeWorksIsTheExactBytes)
{
    const QList<WorkRecord> works = {
        {u"春晓"_qs, u"春眠不觉晓|处处闻啼鸟|"_qs, {}, {}, u"○●⊙-"_qs, u"浣溪沙"_qs, u"常用词谱"_qs},
        {u"a'b%"_qs, u"a|b"_qs, {}, {}, {}, {}, {}},
        {u"静夜思"_qs, u"床前明月光"_qs, u"李白"_qs, u"701"_qs, {}, {}, u"白香词谱"_qs},
    };
    const QByteArray expected =
        record(gbk("b4bacffe"), gbk("b4bac3dfb2bbbef5cffe") + "|" + gbk("b4a6b4a6cec5cce4c4f1") + "|", {}, {},
               gbk("a1f0a1f1a1d1") + "-", gbk("e4bdcfaac9b3"), gbk("b3a3d3c3b4cac6d7")) +
        record("a'b%", "a|b", {}, {}, {}, {}, {}) +
        record(gbk("beb2d2b9cbbc"), gbk("b4b2c7b0c3f7d4c2b9e2"), gbk("c0eeb0d7"), "701", {}, {},
               gbk("b0d7cfe3b4cac6d7"));

    QList<RecordLoss> losses;
    const QByteArray file = encodeRecords(works, &losses);
    EXPECT_EQ(file.size(), 2730);
    EXPECT_EQ(hex(file), hex(expected));
    EXPECT_TRUE(losses.isEmpty());

    // Reading it back gives the works exactly, without the blank padding.
    const SjContents read = decodeRecords(file);
    EXPECT_EQ(read.works, works);
    EXPECT_EQ(read.ignoredBytes, 0);
    EXPECT_TRUE(read.recordsWithInvalidBytes.isEmpty());
}

TEST(SjFile, NoWorksGiveAnEmptyFile)
{
    EXPECT_TRUE(encodeRecords({}).isEmpty());
    EXPECT_TRUE(decodeRecords(QByteArray()).works.isEmpty());
}

// Cutting: a field keeps whole characters only and says that it lost text.
TEST(SjFile, FieldsThatDoNotFitAreCutAtCharacterBoundaries)
{
    struct Case {
        const char* name;
        QString text;
        int width;
        QByteArray expected;
        bool whole;
    };
    const QString fifteen = QString(15, QChar(0x4E00));  // 一 × 15: exactly 30 bytes
    const QByteArray one = gbk("d2bb");
    const Case cases[] = {
        {"fifteen Chinese characters fit a title", fifteen, 30, one.repeated(15), true},
        {"twenty are cut to fifteen", QString(20, QChar(0x4E00)), 30, one.repeated(15), false},
        {"a leading letter leaves one byte: a blank, not half a character", "a" + fifteen, 30,
         "a" + one.repeated(14) + " ", false},
        {"a body cut where its bytes reach 400", "|" + QString(200, QChar(0x4E00)), 400, "|" + one.repeated(199) + " ",
         false},
        {"400 bytes of mixed text fit exactly", "||" + QString(199, QChar(0x4E00)), 400, "||" + one.repeated(199),
         true},
        {"an empty text is all blanks", QString(), 20, QByteArray(20, ' '), true},
    };
    GbkCodec codec;
    ASSERT_TRUE(codec.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out(c.width, '\0');
        int unmappable = -1;
        EXPECT_EQ(encodeField(codec, c.text, c.width, out.data(), &unmappable), c.whole);
        EXPECT_EQ(hex(out), hex(padded(c.expected, c.width)));
        EXPECT_EQ(unmappable, 0);
    }
}

TEST(SjFile, RecordLossNamesTheCutFieldsAndUnmappableCharacters)
{
    WorkRecord w = work(QString(20, QChar(0x6625)), QString(300, QChar(0x6625)));  // 春
    w.author = u"a😀b\u0E01"_qs;  // an emoji and a Thai letter: no GBK for either
    QList<RecordLoss> losses;
    const QByteArray file = encodeRecords({work(u"好"_qs), w}, &losses);
    ASSERT_EQ(file.size(), 2 * kSjRecordSize);
    ASSERT_EQ(losses.size(), 1);
    EXPECT_EQ(losses[0].record, 1);
    EXPECT_EQ(losses[0].cutFields, (QList<int> {0, 1}));
    EXPECT_EQ(losses[0].unmappable, 2);
    EXPECT_EQ(file.mid(kSjRecordSize + 430, 20), padded("a?b?", 20));
}

TEST(SjFile, AnIncompleteLastRecordIsLeftOut)
{
    QByteArray file = encodeRecords({work(u"一"_qs), work(u"二"_qs)});
    file += QByteArray(100, 'x');
    const SjContents read = decodeRecords(file);
    ASSERT_EQ(read.works.size(), 2);
    EXPECT_EQ(read.works[1].title, u"二"_qs);
    EXPECT_EQ(read.ignoredBytes, 100);

    const SjContents tooShort = decodeRecords(QByteArray(909, ' '));
    EXPECT_TRUE(tooShort.works.isEmpty());
    EXPECT_EQ(tooShort.ignoredBytes, 909);
}

TEST(SjFile, BytesThatAreNotGbkBecomeReplacementCharacters)
{
    QByteArray file = encodeRecords({work(u"好"_qs), work(u"甲"_qs, u"乙"_qs)});
    // Record 1: a stray 0xFF, and a lead byte with nothing after it at the end
    // of the title (as a byte-cutting exporter leaves it).
    const QByteArray title = "a" + QByteArray(1, '\xff') + "b" + gbk("d2bb").repeated(13) + gbk("d2");
    file.replace(kSjRecordSize, 30, title);
    const SjContents read = decodeRecords(file);
    ASSERT_EQ(read.works.size(), 2);
    EXPECT_EQ(read.works[0].title, u"好"_qs);
    EXPECT_EQ(read.works[1].title, u"a\uFFFDb"_qs + QString(13, QChar(0x4E00)) + u"\uFFFD"_qs);
    EXPECT_EQ(read.works[1].body, u"乙"_qs);
    EXPECT_EQ(read.recordsWithInvalidBytes, QList<int> {1});
}

TEST(SjFile, GarbageIsReadAsRecordsWithoutCrashing)
{
    QByteArray garbage(3 * kSjRecordSize + 7, '\0');
    quint32 seed = 12345;
    for (char& b : garbage) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 24);
    }
    const SjContents read = decodeRecords(garbage);
    EXPECT_EQ(read.works.size(), 3);
    EXPECT_EQ(read.ignoredBytes, 7);
    for (const WorkRecord& w : read.works)
        EXPECT_LE(w.body.size(), 400);
}

TEST(SjFile, NulPaddingIsTrimmedAndARecordOfPaddingSkipped)
{
    // A title padded with NULs as other writers pad it, then a record of NULs,
    // then one of blanks, then a title with a NUL inside.
    QByteArray nulPadded = encodeRecords({work(u"春晓"_qs, u"春眠"_qs)});
    nulPadded.replace(4, 26, QByteArray(26, '\0'));
    nulPadded.replace(34, 396, QByteArray(396, '\0'));
    QByteArray inner = encodeRecords({work(u"好"_qs)});
    inner.replace(0, 4, QByteArray("a\0b", 3) + ' ');
    const QByteArray file = nulPadded + QByteArray(kSjRecordSize, '\0') + QByteArray(kSjRecordSize, ' ') + inner;

    const SjContents read = decodeRecords(file);
    ASSERT_EQ(read.works.size(), 2);
    EXPECT_EQ(read.works[0], work(u"春晓"_qs, u"春眠"_qs));
    EXPECT_EQ(read.paddingRecords, (QList<int> {1, 2}));
    EXPECT_EQ(read.works[1].title, u"a\uFFFDb"_qs);
    EXPECT_EQ(read.recordsWithInvalidBytes, QList<int> {1});
}
