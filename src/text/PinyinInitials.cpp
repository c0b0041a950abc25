#include "PinyinInitials.h"

#include <QList>

#include <iconv.h>

#include <array>
#include <memory>
#include <unordered_map>

namespace quillora::text {

namespace {

// First GB2312 level-1 code of each initial; level 1 is ordered by pinyin.
struct Range {
    unsigned first;
    char letter;
};
constexpr std::array<Range, 23> kRanges {{
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
}};
constexpr unsigned kLevelOneEnd = 0xD7F9;

struct RareGroup {
    char letter;
    const char16_t* characters;
};
constexpr RareGroup kRare[] = {
#include "RareInitials.inc"
};

// The BMP mapped to GBK codes once; GBK holds no character beyond the BMP.
class GbkTable {
public:
    GbkTable() : codes_(std::make_unique<std::array<std::uint16_t, 0x10000>>())
    {
        codes_->fill(0);
        iconv_t cd = iconv_open("GBK", "UTF-32LE");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            unsigned char in[4] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF), 0,
                                   0};
            unsigned char out[4] = {};
            char* inPtr = reinterpret_cast<char*>(in);
            char* outPtr = reinterpret_cast<char*>(out);
            size_t inLeft = 4, outLeft = 4;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 2)
                (*codes_)[c] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
        }
        iconv_close(cd);
    }
    unsigned operator[](char32_t c) const { return c < 0x10000 ? (*codes_)[c] : 0; }

private:
    std::unique_ptr<std::array<std::uint16_t, 0x10000>> codes_;
};

const GbkTable& gbk()
{
    static const GbkTable table;
    return table;
}

const std::unordered_map<char16_t, char>& rareInitials()
{
    static const auto map = [] {
        std::unordered_map<char16_t, char> m;
        for (const auto& group : kRare) {
            for (const char16_t* p = group.characters; *p; ++p)
                m.emplace(*p, group.letter);  // emplace keeps the first entry
        }
        return m;
    }();
    return map;
}

}  // namespace

unsigned gbkCode(char32_t character)
{
    return gbk()[character];
}

QString PinyinInitials(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const auto& rare = rareInitials();
    for (const char32_t c : text.toUcs4()) {
        const unsigned code = gbkCode(c);
        if (code == 0) {
            result += QString::fromUcs4(&c, 1);
        } else if (code >= kRanges.front().first && code <= kLevelOneEnd) {
            char letter = kRanges.front().letter;
            for (const auto& range : kRanges) {
                if (code < range.first)
                    break;
                letter = range.letter;
            }
            result += QLatin1Char(letter);
        } else if (const auto it = rare.find(static_cast<char16_t>(c)); it != rare.end()) {
            result += QLatin1Char(it->second);
        }
    }
    return result;
}

}  // namespace quillora::text
