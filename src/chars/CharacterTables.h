#pragma once

#include "analysis/RhymeBook.h"
#include "chars/RhymeRecordList.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::chars {

// An entry of 字典 as the dictionary box shows it.
struct DictionaryEntry {
    QString id;
    QString text;  // 汉字, line break, 拼音, line break, 内容
};

// The texts of the record row that an edit stores (汉字, 平仄, 拼音, 韵调).
struct RecordFields {
    QString character;
    QString tone;
    QString pinyin;
    QString group;
};

// How an edit ended: done, skipped because the row box holds no id, or
// refused by the store (error() tells why).
enum class EditOutcome { Done, NoRecord, Failed };

// The logic of the character-table window over the store: the window's own
// rhyme book, its working list and page, the group choice, the searches and
// the edits of rhyme records and dictionary text. Every list operation
// replaces the list and shows its page 1; a statement the store rejects
// leaves the list empty.
class CharacterTables {
public:
    explicit CharacterTables(store::CharacterStore& store);

    analysis::RhymeBook book() const { return book_; }
    QString bookName() const { return analysis::rhymeBookName(book_); }
    const QStringList& groupNames() const { return analysis::RhymeGroupNames(book_); }
    const RhymeRecordList& list() const { return list_; }
    RhymeRecordList& list() { return list_; }
    const QString& error() const { return error_; }

    // The whole 中华新韵, as the window opens.
    bool open();
    // Makes this book active and lists all of it.
    void switchBook(analysis::RhymeBook to);
    // The group of the active book with this name; a name the book does not
    // have compares with the empty text and lists nothing.
    void selectGroup(const QString& name);
    // Rows of the active book whose 汉字 contains text (blanks trimmed).
    void searchCharacter(const QString& text);
    // Rows whose 拼音 contains text as typed, in either letter case.
    void searchPinyin(const QString& text);
    // The first 字典 entry, in stored order, whose 汉字 contains text (trimmed).
    std::optional<DictionaryEntry> dictionaryEntryContaining(const QString& text);

    // 修改: stores the record whose id is recordId, lists the whole book, then
    // stores the dictionary text of the box into entry dictionaryId. The
    // dictionary step is left out when dictionaryId is no id or the box lacks
    // the 汉字 and 拼音 lines, so an entry is never overwritten by a wrong text.
    EditOutcome change(const QString& recordId, const RecordFields& fields, const QString& dictionaryId,
                       const QString& dictionaryBox);
    // 加入: appends a record and lists the whole book.
    EditOutcome add(const RecordFields& fields);
    // 删除: deletes the record and lists the whole book; a row already gone
    // counts as deleted.
    EditOutcome remove(const QString& recordId);

    // The 内容 part of a dictionary box: the text after its second line break,
    // with the dictionary's own CR LF line breaks; nothing when the box has
    // fewer than two line breaks.
    static std::optional<QString> dictionaryContentOf(const QString& box);

private:
    // Load list: replaces the list with the rows of one statement, page 1.
    void loadList(const QString& statement, const QVariant& value = {});
    QString statement(const char* form) const;
    // Sets the four text columns of the current or new row, trimmed.
    bool writeFields(const RecordFields& fields);
    bool storeRecord(qint64 id, const RecordFields& fields);
    bool storeDictionaryText(qint64 id, const QString& content);
    EditOutcome failed();
    // The id of the first 字典 entry whose 汉字 contains text, or 0.
    qint64 firstDictionaryIdContaining(const QString& text);

    store::CharacterStore& store_;
    analysis::RhymeBook book_ = analysis::RhymeBook::ZhonghuaXinyun;
    RhymeRecordList list_;
    QString error_;

    // The dictionary's headwords in stored order, ASCII letters lower-cased as
    // `like` compares them. Scanning the whole 字典 on every keystroke costs
    // more than the keystroke may; the copy is taken again after any change
    // made through the store.
    struct Headword {
        qint64 id;
        QString folded;
    };
    QVector<Headword> headwords_;
    std::optional<quint64> headwordsGeneration_;
};

}  // namespace quillora::chars
