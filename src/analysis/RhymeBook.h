#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillora::analysis {

// The rhyme books; each name is also the name of the table that holds it.
// 词林正韵 is the book ci are written to (19 部), 中华通韵 the 2019 standard (16 部).
enum class RhymeBook { ZhonghuaXinyun, Pingshuiyun, Cilin, Tongyun };

// The tone mark, and the group name, of a character the book does not hold.
inline constexpr char32_t kNotInBook = U'空';
inline const QString kNotInBookName = QStringLiteral("空");

QString rhymeBookName(RhymeBook book);
// "中华新韵", "平水韵", "词林正韵" or "中华通韵", exactly; anything else names no book.
std::optional<RhymeBook> rhymeBookFromName(const QString& name);
// The book a book button steps to: 中华新韵 → 平水韵 → 词林正韵 → 中华通韵 → 中华新韵.
RhymeBook nextRhymeBook(RhymeBook book);

// The group names of a book; position + 1 is the number stored in 韵调. The
// 14 and 108 names are one character each, 词林正韵's are 第一部 … 第十九部.
const QStringList& RhymeGroupNames(RhymeBook book);
// The group name for a stored 韵调 text ("1" … "14", "1" … "108" …, no leading
// zeros or spaces), or an empty text when it names no group of the book.
QString groupNameForNumber(RhymeBook book, QStringView number);
// The name of group number (from 1), or "空" for 0 and any number the book lacks.
QString groupName(RhymeBook book, int number);
// The group number a stored 韵调 text names in the book, or 0 when it names none.
int groupNumberForText(RhymeBook book, QStringView number);
// The stored number of a group name, or 0 when the book has no such group.
int groupNumberOf(RhymeBook book, const QString& name);

}  // namespace quillora::analysis
