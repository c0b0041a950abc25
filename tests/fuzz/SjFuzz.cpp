// libFuzzer: any bytes read as a .sj file; what the writer then writes reads
// back as the same works, and writing those again gives the same bytes.
#include "works/SjFile.h"

#include <cstdint>
#include <cstdlib>

using namespace quillora::works;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const SjContents read = decodeRecords(bytes);
    if (read.works.size() + read.paddingRecords.size() != sjRecordCount(bytes.size()))
        std::abort();

    // A work with every field empty is written as padding, which reading skips.
    QList<WorkRecord> works;
    for (const WorkRecord& w : read.works) {
        if (w != WorkRecord {})
            works << w;
    }
    const QByteArray written = encodeRecords(works);
    const SjContents again = decodeRecords(written);
    const QByteArray rewritten = encodeRecords(again.works);
    if (rewritten != written || !again.paddingRecords.isEmpty() || again.ignoredBytes != 0)
        std::abort();
    if (decodeRecords(rewritten).works != again.works)
        std::abort();
    return 0;
}
