#include "ToneTable.h"

#include "Metre.h"
#include "store/CharacterStore.h"

namespace quillora::analysis {

namespace {

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The single code point a stored 汉字 holds, or kNoCharacter when it holds none
// or several: such a row never equals a poem character. An unpaired surrogate
// is a code point of its own, as it is in the poem.
char32_t singleCodePoint(QStringView s)
{
    if (s.size() == 1)
        return s[0].unicode();
    if (s.size() == 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate())
        return QChar::surrogateToUcs4(s[0], s[1]);
    return kNoCharacter;
}

QString selectAll(RhymeBook book)
{
    // The book's name is its table's name, from a fixed list.
    return QStringLiteral("select *from ") + rhymeBookName(book);
}

// The one walk over a book's table, in load order: reserve(n) once the count
// is known, then take(汉字, 韵调, 平仄) for every row. False when the store fails.
template <typename Reserve, typename Take>
bool walkToneRows(store::CharacterStore& store, RhymeBook book, Reserve reserve, Take take)
{
    if (!store.Open(selectAll(book)))
        return false;
    const int n = store.RecordCount();
    reserve(n);
    for (int i = 0; i < n; ++i) {
        take(store.text(QStringLiteral("汉字")), store.text(QStringLiteral("韵调")), store.text(QStringLiteral("平仄")));
        store.movenext();
    }
    store.Close();
    return true;
}

Tone toneOfMark(char32_t mark)
{
    return mark == U'○' ? Tone::Level : mark == U'●' ? Tone::Oblique : Tone::Both;
}

}  // namespace

char32_t toneMarkForCode(QStringView code)
{
    if (code.size() != 1)
        return 0;
    switch (code[0].unicode()) {
    case u'0':
        return U'○';
    case u'1':
        return U'●';
    case u'2':
        return U'※';
    default:
        return 0;
    }
}

bool readToneRows(store::CharacterStore& store, RhymeBook book, std::vector<ToneRow>& rows)
{
    rows.clear();
    return walkToneRows(
        store, book, [&](int n) { rows.reserve(n); },
        [&](QString character, QString group, QString tone) {
            rows.push_back({std::move(character), std::move(group), std::move(tone)});
        });
}

ToneTable::ToneTable(RhymeBook book, const std::vector<ToneRow>& rows) : book_(book)
{
    index_.reserve(rows.size());
    for (const ToneRow& row : rows)
        add(row.character, row.group, row.tone);
    count_ = static_cast<qsizetype>(rows.size());
}

bool ToneTable::LoadToneTable(store::CharacterStore& store, RhymeBook book)
{
    book_ = book;
    index_.clear();
    count_ = 0;
    return walkToneRows(
        store, book,
        [&](int n) {
            index_.reserve(n);
            count_ = n;
        },
        [&](const QString& character, const QString& group, const QString& tone) { add(character, group, tone); });
}

void ToneTable::add(const QString& character, QStringView group, QStringView tone)
{
    const char32_t c = singleCodePoint(character);
    if (c == kNoCharacter)
        return;
    const char32_t mark = toneMarkForCode(tone);
    const int number = groupNumberForText(book_, group);
    if (mark == 0 && number == 0)
        return;
    Entry& entry = index_[c];
    // Unknown codes and numbers leave what an earlier row gave.
    if (mark != 0) {
        entry.tone = mark;
        entry.readings.push_back({toneOfMark(mark), number});
    }
    if (number != 0)
        entry.group = number;
}

std::span<const Reading> ToneTable::readingsOf(char32_t c) const
{
    const auto it = index_.find(c);
    if (it == index_.end())
        return {};
    return it->second.readings;
}

char32_t ToneTable::ToneMarkOf(char32_t c) const
{
    const auto it = index_.find(c);
    return it != index_.end() && it->second.tone != 0 ? it->second.tone : kNotInBook;
}

int ToneTable::groupOf(char32_t c) const
{
    const auto it = index_.find(c);
    return it != index_.end() ? it->second.group : 0;
}

ScanningToneTable::ScanningToneTable(RhymeBook book, std::vector<ToneRow> rows)
    : book_(book), rows_(std::move(rows))
{
}

char32_t ScanningToneTable::ToneMarkOf(char32_t c) const
{
    const QString wanted = toQString(TextView(&c, 1));
    char32_t mark = kNotInBook;
    for (const ToneRow& row : rows_) {
        if (!row.character.isEmpty() && row.character == wanted) {
            if (const char32_t m = toneMarkForCode(row.tone))
                mark = m;
        }
    }
    return mark;
}

int ScanningToneTable::groupOf(char32_t c) const
{
    const QString wanted = toQString(TextView(&c, 1));
    int group = 0;
    for (const ToneRow& row : rows_) {
        if (!row.character.isEmpty() && row.character == wanted) {
            if (const int number = groupNumberForText(book_, row.group))
                group = number;
        }
    }
    return group;
}

std::span<const Reading> ScanningToneTable::readingsOf(char32_t c) const
{
    const QString wanted = toQString(TextView(&c, 1));
    readings_.clear();
    for (const ToneRow& row : rows_) {
        if (!row.character.isEmpty() && row.character == wanted) {
            if (const char32_t mark = toneMarkForCode(row.tone))
                readings_.push_back({toneOfMark(mark), groupNumberForText(book_, row.group)});
        }
    }
    return readings_;
}

}  // namespace quillora::analysis
