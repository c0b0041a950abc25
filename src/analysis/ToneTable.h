#pragma once

#include "analysis/Readings.h"
#include "analysis/RhymeBook.h"

#include <QString>

#include <vector>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::analysis {

// One row of a rhyme-book table, as stored.
struct ToneRow {
    QString character;  // 汉字
    QString group;      // 韵调
    QString tone;       // 平仄 (the ToneCode)
};

// The look-ups a judgement makes of the active book. For a character with
// several rows the last row carrying a known code (or group number) decides
// its mark and its group; the rhyme read in context weighs every reading.
class ToneLookup : public ReadingLookup {
public:
    // "○", "●", "※", or "空" when no row gives c a known tone code.
    virtual char32_t ToneMarkOf(char32_t c) const = 0;
    // The group number, or 0 when no row gives c a known group number.
    virtual int groupOf(char32_t c) const = 0;
    // The group name, or "空" when no row gives c a known group number.
    QString GroupNameOf(char32_t c) const { return groupName(book(), groupOf(c)); }
};

// The tone mark of a stored ToneCode, or 0 for any other code.
char32_t toneMarkForCode(QStringView code);

// Reads the whole table of a book from the store in load order ("select *from
// 中华新韵" or "select *from 平水韵"). False when the store fails; its
// lastError() says why.
bool readToneRows(store::CharacterStore& store, RhymeBook book, std::vector<ToneRow>& rows);

// The ToneTable: the active book held in memory with an index per character,
// built so that the last row in load order still wins. It keeps every reading
// of a character too, for the rules that weigh all of them.
//
// The index is two flat arrays (the characters in order, and every reading of
// each one after the other), so a load costs a sort of the rows and no
// allocation per character.
class ToneTable : public ToneLookup {
public:
    ToneTable() = default;
    ToneTable(RhymeBook book, const std::vector<ToneRow>& rows);

    // LoadToneTable: replaces the contents with the book's table from the store,
    // read straight from the engine into the index.
    bool LoadToneTable(store::CharacterStore& store, RhymeBook book);

    char32_t ToneMarkOf(char32_t c) const override;
    int groupOf(char32_t c) const override;
    std::span<const Reading> readingsOf(char32_t c) const override;

    RhymeBook book() const override { return book_; }
    qsizetype count() const { return count_; }

    // One row as the index takes it: a character, a tone mark (0: no known
    // code) and a group number (0: no known group).
    struct Row {
        char32_t character;
        char32_t mark;
        int group;
    };

private:
    struct Entry {
        char32_t character;
        char32_t tone;         // 0: no row with a known code
        int group;             // 0: no row with a known group
        quint32 firstReading;  // readings_[firstReading, next entry's firstReading)
    };
    void build(std::vector<Row>& rows);
    const Entry* find(char32_t c) const;

    RhymeBook book_ = RhymeBook::ZhonghuaXinyun;
    qsizetype count_ = 0;
    std::vector<Entry> entries_;     // by character
    std::vector<Reading> readings_;  // the rows with a known code, entry by entry, in load order
    // For a character of the Basic Multilingual Plane, its entry's index + 1
    // (0: none), so that the look-ups of a judgement need no search; empty
    // when a book has too many characters for it.
    std::vector<quint16> bmp_;
};

// The table looked up the plain way, one scan of every row per character. It
// is the reference the indexed table is measured and tested against.
class ScanningToneTable : public ToneLookup {
public:
    ScanningToneTable(RhymeBook book, std::vector<ToneRow> rows);

    char32_t ToneMarkOf(char32_t c) const override;
    int groupOf(char32_t c) const override;
    // Valid until the next call.
    std::span<const Reading> readingsOf(char32_t c) const override;
    RhymeBook book() const override { return book_; }

private:
    RhymeBook book_;
    std::vector<ToneRow> rows_;
    mutable std::vector<Reading> readings_;
};

}  // namespace quillora::analysis
