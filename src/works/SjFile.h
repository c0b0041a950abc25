#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace quillora::works {

// One row of 作品 as a collection file carries it (everything but the id).
struct WorkRecord {
    QString title;        // 篇名
    QString body;         // 正文, lines closed by "|"
    QString author;       // 作者
    QString time;         // 时间
    QString pattern;      // 格律, lines closed by "-"
    QString tuneName;     // 词牌名
    QString patternBook;  // 词谱名

    bool operator==(const WorkRecord&) const = default;
};

// A `*.sj` collection file: records of 910 bytes back to back, no header, each
// seven GBK text fields padded with blanks to a fixed width.
inline constexpr int kSjRecordSize = 910;

struct SjField {
    const char16_t* column;  // the column of 作品
    int offset;
    int width;  // bytes
    QString WorkRecord::*member;
};

inline const std::array<SjField, 7> kSjFields = {{
    {u"篇名", 0, 30, &WorkRecord::title},
    {u"正文", 30, 400, &WorkRecord::body},
    {u"作者", 430, 20, &WorkRecord::author},
    {u"时间", 450, 20, &WorkRecord::time},
    {u"格律", 470, 400, &WorkRecord::pattern},
    {u"词牌名", 870, 20, &WorkRecord::tuneName},
    {u"词谱名", 890, 20, &WorkRecord::patternBook},
}};

// Conversion between text and GBK (code page 936), one pair of iconv handles
// reused for every field of a file.
class GbkCodec {
public:
    GbkCodec();
    ~GbkCodec();
    GbkCodec(const GbkCodec&) = delete;
    GbkCodec& operator=(const GbkCodec&) = delete;

    // False when the system has no GBK converter.
    bool isValid() const;

    // Text to GBK; a character GBK cannot hold becomes "?" and counts in *unmappable.
    QByteArray encode(const QString& text, int* unmappable = nullptr);
    // GBK to text; a byte that starts no valid character becomes U+FFFD and
    // counts in *invalid.
    QString decode(QByteArrayView gbk, int* invalid = nullptr);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

// What one record lost on the way into the file.
struct RecordLoss {
    int record = 0;        // index in the exported list
    QList<int> cutFields;  // indexes into kSjFields whose text did not fit
    int unmappable = 0;    // characters GBK cannot hold, written as "?"
};

// Writes one field: the text in GBK, blank-padded to `width` bytes. A text
// that does not fit is cut at a character boundary, never inside a
// double-byte character (the freed byte becomes a blank). Returns false when
// text was cut.
bool encodeField(GbkCodec& codec, const QString& text, int width, char* out, int* unmappable);

// The 910 bytes of one record; *loss (when given) says what was cut or replaced.
QByteArray encodeRecord(GbkCodec& codec, const WorkRecord& work, RecordLoss* loss = nullptr);

// The text of one field with its trailing padding (blanks or NULs) removed; a
// NUL inside the text is a bad byte, U+FFFD like any other.
QString decodeField(GbkCodec& codec, QByteArrayView bytes, int* invalid);
// Reads one record from the first 910 bytes of `bytes`.
WorkRecord decodeRecord(GbkCodec& codec, QByteArrayView bytes, int* invalid = nullptr);

// True when the record holds nothing but padding.
bool isPaddingOnly(QByteArrayView record);

// A whole file, as read.
struct SjContents {
    QList<WorkRecord> works;
    qsizetype ignoredBytes = 0;          // an incomplete last record
    QList<int> recordsWithInvalidBytes;  // indexes into works
    QList<int> paddingRecords;           // records in the file that held only padding: skipped
};

// Number of complete records in a file of `size` bytes.
inline qsizetype sjRecordCount(qsizetype size)
{
    return size / kSjRecordSize;
}

QByteArray encodeRecords(const QList<WorkRecord>& works, QList<RecordLoss>* losses = nullptr);
SjContents decodeRecords(QByteArrayView bytes);

}  // namespace quillora::works
