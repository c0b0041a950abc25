#include "ToneTable.h"

#include "Metre.h"
#include "store/CharacterStore.h"
#include "store/RowReader.h"

#include <algorithm>
#include <string_view>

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

// The same for a 汉字 as the engine holds it. Only one well-formed character is
// decoded here; anything else goes the way the cursor reads it, through
// QString, so that both loads agree on every stored text.
char32_t singleCodePoint(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    const auto continues = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    switch (s.size()) {
    case 0:
        return kNoCharacter;
    case 1:
        if (byte(0) < 0x80)
            return byte(0);
        break;
    case 2:
        if (byte(0) >= 0xC2 && byte(0) <= 0xDF && continues(1))
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        break;
    case 3:
        if ((byte(0) & 0xF0) == 0xE0 && continues(1) && continues(2)) {
            const char32_t c = (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
            if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF))
                return c;
        }
        break;
    case 4:
        if ((byte(0) & 0xF8) == 0xF0 && continues(1) && continues(2) && continues(3)) {
            const char32_t c =
                (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
            if (c >= 0x10000 && c <= 0x10FFFF)
                return c;
        }
        break;
    default:
        if (s.size() > 8)  // more than one character whichever way it is read
            return kNoCharacter;
    }
    return singleCodePoint(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
}

// toneMarkForCode and groupNumberForText on a stored text's bytes: both accept
// ASCII digits only, so a byte outside them names nothing.
char32_t toneMarkForUtf8(std::string_view code)
{
    if (code.size() != 1)
        return 0;
    const char16_t c = static_cast<unsigned char>(code[0]);
    return toneMarkForCode(QStringView(&c, 1));
}

// groups: how many groups the book has.
int groupNumberForUtf8(std::string_view number, int groups)
{
    if (number.empty() || number.size() > 3 || number.front() == '0')
        return 0;
    int value = 0;
    for (const char c : number) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value <= groups ? value : 0;
}

// A row the index takes: one character with a known code or group (a row with
// neither says nothing of it).
void keepRow(std::vector<ToneTable::Row>& rows, char32_t c, char32_t mark, int number)
{
    if (c != kNoCharacter && (mark != 0 || number != 0))
        rows.push_back({c, mark, number});
}

QString selectAll(RhymeBook book)
{
    // The book's name is its table's name, from a fixed list.
    return QStringLiteral("select *from ") + rhymeBookName(book);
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
    // The plain way, through the cursor: the reference the index is checked against.
    rows.clear();
    if (!store.Open(selectAll(book)))
        return false;
    const int n = store.RecordCount();
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        rows.push_back({store.text(QStringLiteral("汉字")), store.text(QStringLiteral("韵调")),
                        store.text(QStringLiteral("平仄"))});
        store.movenext();
    }
    store.Close();
    return true;
}

ToneTable::ToneTable(RhymeBook book, const std::vector<ToneRow>& rows) : book_(book)
{
    std::vector<Row> kept;
    kept.reserve(rows.size());
    for (const ToneRow& row : rows) {
        keepRow(kept, singleCodePoint(row.character), toneMarkForCode(row.tone), groupNumberForText(book_, row.group));
    }
    build(kept);
    count_ = static_cast<qsizetype>(rows.size());
}

bool ToneTable::LoadToneTable(store::CharacterStore& store, RhymeBook book)
{
    book_ = book;
    entries_.clear();
    readings_.clear();
    count_ = 0;

    store::RowReader reader(store, selectAll(book));
    const int character = reader.column(u"汉字");
    const int group = reader.column(u"韵调");
    const int tone = reader.column(u"平仄");
    const int groups = static_cast<int>(RhymeGroupNames(book).size());
    std::vector<Row> rows;
    rows.reserve(10001);
    qsizetype count = 0;
    while (reader.next()) {
        ++count;
        keepRow(rows, singleCodePoint(reader.utf8(character)), toneMarkForUtf8(reader.utf8(tone)),
                groupNumberForUtf8(reader.utf8(group), groups));
    }
    if (!reader.ok())
        return false;
    build(rows);
    count_ = count;
    return true;
}

void ToneTable::build(std::vector<Row>& rows)
{
    // A stable sort keeps each character's rows in load order, so the last one
    // with a known code (or group) still decides.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.character < b.character; });
    entries_.clear();
    readings_.clear();
    readings_.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size();) {
        Entry entry {rows[i].character, 0, 0, static_cast<quint32>(readings_.size())};
        for (; i < rows.size() && rows[i].character == entry.character; ++i) {
            const Row& row = rows[i];
            // Unknown codes and numbers leave what an earlier row gave.
            if (row.mark != 0) {
                entry.tone = row.mark;
                readings_.push_back({toneOfMark(row.mark), row.group});
            }
            if (row.group != 0)
                entry.group = row.group;
        }
        entries_.push_back(entry);
    }
    bmp_.clear();
    if (entries_.size() < 0xFFFF) {
        bmp_.assign(0x10000, 0);
        for (std::size_t i = 0; i < entries_.size() && entries_[i].character < 0x10000; ++i)
            bmp_[entries_[i].character] = static_cast<quint16>(i + 1);
    }
}

const ToneTable::Entry* ToneTable::find(char32_t c) const
{
    if (c < 0x10000 && !bmp_.empty())
        return bmp_[c] ? &entries_[bmp_[c] - 1] : nullptr;
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), c,
                                     [](const Entry& e, char32_t wanted) { return e.character < wanted; });
    return it != entries_.end() && it->character == c ? &*it : nullptr;
}

std::span<const Reading> ToneTable::readingsOf(char32_t c) const
{
    const Entry* entry = find(c);
    if (!entry)
        return {};
    const std::size_t end = entry + 1 == entries_.data() + entries_.size() ? readings_.size() : entry[1].firstReading;
    return std::span<const Reading>(readings_).subspan(entry->firstReading, end - entry->firstReading);
}

char32_t ToneTable::ToneMarkOf(char32_t c) const
{
    const Entry* entry = find(c);
    return entry && entry->tone != 0 ? entry->tone : kNotInBook;
}

int ToneTable::groupOf(char32_t c) const
{
    const Entry* entry = find(c);
    return entry ? entry->group : 0;
}

ScanningToneTable::ScanningToneTable(RhymeBook book, std::vector<ToneRow> rows)
    : book_(book), rows_(std::move(rows)) { }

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
