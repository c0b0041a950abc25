#pragma once

#include <QString>

namespace quillora::text {

// The pinyin initial letters of the Chinese characters of a text, found through
// the characters' GBK codes: common GB2312 characters by code range, less common
// ones from a fixed table. Characters stored in one byte, or outside GBK, pass
// through unchanged; other double-byte characters with no known initial
// (full-width punctuation, say) are dropped.
QString PinyinInitials(const QString& text);

// The GBK code of one character (first byte * 256 + second byte), or 0 when
// GBK stores it in one byte or cannot hold it.
unsigned gbkCode(char32_t character);

}  // namespace quillora::text
