#include "works/SjFile.h"

#include <QtEndian>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace quillora::works {

namespace {

// QString holds UTF-16 in the machine's byte order.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf16 = "UTF-16BE";
#endif
constexpr const char* kGbk = "CP936";

bool isLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xfe;
}

// Files written elsewhere pad with NULs as well as blanks.
bool isPadding(char b)
{
    return b == ' ' || b == '\0';
}

}  // namespace

struct GbkCodec::Handles {
    iconv_t toGbk = reinterpret_cast<iconv_t>(-1);
    iconv_t fromGbk = reinterpret_cast<iconv_t>(-1);
    ~Handles()
    {
        if (toGbk != reinterpret_cast<iconv_t>(-1))
            iconv_close(toGbk);
        if (fromGbk != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromGbk);
    }
};

GbkCodec::GbkCodec() : handles_(std::make_unique<Handles>())
{
    handles_->toGbk = iconv_open(kGbk, kUtf16);
    handles_->fromGbk = iconv_open(kUtf16, kGbk);
}

GbkCodec::~GbkCodec() = default;

bool GbkCodec::isValid() const
{
    return handles_->toGbk != reinterpret_cast<iconv_t>(-1) && handles_->fromGbk != reinterpret_cast<iconv_t>(-1);
}

QByteArray GbkCodec::encode(const QString& text, int* unmappable)
{
    if (unmappable)
        *unmappable = 0;
    if (text.isEmpty() || !isValid())
        return {};
    // A BMP character takes at most two GBK bytes; anything else becomes "?".
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.utf16()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    iconv(handles_->toGbk, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(handles_->toGbk, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // Skip the character GBK cannot hold: a surrogate pair, or one unit.
        char16_t unit;
        std::memcpy(&unit, in, 2);
        size_t skip = 2;
        if (QChar::isHighSurrogate(unit) && inLeft >= 4) {
            char16_t next;
            std::memcpy(&next, in + 2, 2);
            if (QChar::isLowSurrogate(next))
                skip = 4;
        }
        in += skip;
        inLeft -= skip;
        if (outLeft == 0)
            break;
        *outPtr++ = '?';
        --outLeft;
        if (unmappable)
            ++*unmappable;
    }
    out.truncate(outPtr - out.data());
    return out;
}

QString GbkCodec::decode(QByteArrayView gbk, int* invalid)
{
    if (invalid)
        *invalid = 0;
    if (gbk.isEmpty() || !isValid())
        return {};
    // Every GBK character takes at least one byte and becomes one UTF-16 unit.
    QString out(gbk.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(gbk.data());
    size_t inLeft = static_cast<size_t>(gbk.size());
    char* outStart = reinterpret_cast<char*>(out.data());
    char* outPtr = outStart;
    size_t outLeft = static_cast<size_t>(out.size()) * 2;
    iconv(handles_->fromGbk, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(handles_->fromGbk, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        if ((errno != EILSEQ && errno != EINVAL) || outLeft < 2)
            break;
        // One byte that starts no character (or a lead byte cut off at the
        // end): replace it and resynchronise on the next byte.
        const char16_t replacement = QChar::ReplacementCharacter;
        std::memcpy(outPtr, &replacement, 2);
        outPtr += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        if (invalid)
            ++*invalid;
    }
    out.truncate((outPtr - outStart) / 2);
    return out;
}

bool encodeField(GbkCodec& codec, const QString& text, int width, char* out, int* unmappable)
{
    // No more than 2 × width + 1 UTF-16 units can fit in width bytes, so a long
    // text is cut before it is converted; never between a surrogate pair.
    QStringView head(text);
    const qsizetype limit = 2 * static_cast<qsizetype>(width) + 2;
    if (head.size() > limit) {
        head = head.left(limit);
        if (head.back().isHighSurrogate())
            head.chop(1);
    }
    const QByteArray gbk = codec.encode(head.toString(), unmappable);
    int used = 0;
    while (used < gbk.size()) {
        const int length = isLeadByte(static_cast<unsigned char>(gbk[used])) ? 2 : 1;
        if (used + length > width)
            break;
        used += length;
    }
    std::memcpy(out, gbk.constData(), static_cast<size_t>(used));
    std::memset(out + used, ' ', static_cast<size_t>(width - used));
    return used == gbk.size();
}

QByteArray encodeRecord(GbkCodec& codec, const WorkRecord& work, RecordLoss* loss)
{
    QByteArray record(kSjRecordSize, ' ');
    for (int f = 0; f < static_cast<int>(kSjFields.size()); ++f) {
        const SjField& field = kSjFields[f];
        int unmappable = 0;
        const bool whole =
            encodeField(codec, work.*field.member, field.width, record.data() + field.offset, &unmappable);
        if (loss) {
            if (!whole)
                loss->cutFields << f;
            loss->unmappable += unmappable;
        }
    }
    return record;
}

QString decodeField(GbkCodec& codec, QByteArrayView bytes, int* invalid)
{
    qsizetype end = bytes.size();
    while (end > 0 && isPadding(bytes[end - 1]))
        --end;
    const QByteArrayView text = bytes.first(end);
    if (!text.contains('\0'))
        return codec.decode(text, invalid);
    // A NUL inside the text is no character: decode around it.
    QString out;
    int bad = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype nul = text.indexOf('\0', start);
        if (nul < 0)
            nul = text.size();
        int invalidHere = 0;
        out += codec.decode(text.sliced(start, nul - start), &invalidHere);
        bad += invalidHere;
        if (nul < text.size()) {
            out += QChar(QChar::ReplacementCharacter);
            ++bad;
        }
        start = nul + 1;
    }
    if (invalid)
        *invalid = bad;
    return out;
}

bool isPaddingOnly(QByteArrayView record)
{
    return std::all_of(record.begin(), record.end(), isPadding);
}

WorkRecord decodeRecord(GbkCodec& codec, QByteArrayView bytes, int* invalid)
{
    WorkRecord work;
    if (invalid)
        *invalid = 0;
    for (const SjField& field : kSjFields) {
        int bad = 0;
        work.*field.member = decodeField(codec, bytes.sliced(field.offset, field.width), &bad);
        if (invalid)
            *invalid += bad;
    }
    return work;
}

QByteArray encodeRecords(const QList<WorkRecord>& works, QList<RecordLoss>* losses)
{
    GbkCodec codec;
    QByteArray out;
    out.reserve(works.size() * kSjRecordSize);
    for (int i = 0; i < works.size(); ++i) {
        RecordLoss loss;
        loss.record = i;
        out += encodeRecord(codec, works[i], &loss);
        if (losses && (!loss.cutFields.isEmpty() || loss.unmappable > 0))
            losses->append(loss);
    }
    return out;
}

SjContents decodeRecords(QByteArrayView bytes)
{
    GbkCodec codec;
    SjContents contents;
    const qsizetype count = sjRecordCount(bytes.size());
    contents.works.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView record = bytes.sliced(i * kSjRecordSize, kSjRecordSize);
        if (isPaddingOnly(record)) {
            contents.paddingRecords << static_cast<int>(i);
            continue;
        }
        int invalid = 0;
        contents.works.append(decodeRecord(codec, record, &invalid));
        if (invalid > 0)
            contents.recordsWithInvalidBytes << static_cast<int>(contents.works.size() - 1);
    }
    contents.ignoredBytes = bytes.size() - count * kSjRecordSize;
    return contents;
}

}  // namespace quillora::works
