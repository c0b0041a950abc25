#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::library {

// The rows a works query finds: how many there are in all, and the first of
// them (in stored order) as positions in the index.
struct Matches {
    int count = 0;
    std::vector<int> rows;
};

// A compact copy of the searchable columns of 诗词库 (id, 标题, 作者, 拼音),
// without the poem texts, so that a search on every keystroke scans memory
// instead of reading every poem from the encrypted file. The copy is taken
// again whenever the store has changed since it was taken, except after a
// write that says which poem it touched (rowWritten): then that row alone is
// read again.
class PoemIndex {
public:
    explicit PoemIndex(store::CharacterStore& store);

    // Takes a fresh copy if the store changed since the last one; false when
    // the table cannot be read (the index is then empty, error() says why).
    bool refresh();
    const QString& error() const { return error_; }

    // After writes through the store that touched no poem but `id` (added,
    // changed or deleted): that row is read again and put in its place, so the
    // next search need not take the whole table. `before` is the store's
    // generation() before the writes; an index that was not fresh then is
    // left to be taken again in full.
    void rowWritten(qint64 id, quint64 before);

    int size() const { return static_cast<int>(ids_.size()); }
    qint64 id(int row) const { return ids_[row]; }
    QString title(int row) const;
    QString author(int row) const;

    // At most `keep` rows are listed; count covers them all.
    Matches all(int keep) const;
    // "拼音 like '%text%'": rows whose initials hold text, Latin letters in
    // either case; a NULL 拼音 never matches, an empty text matches the rest.
    Matches withInitials(const QString& text, int keep) const;
    // "作者 = name", exactly.
    Matches byAuthor(const QString& name, int keep) const;
    // Each author once, by his poem with the lowest id, in id order, where the
    // name holds `text` (Latin letters in either case); a NULL author never
    // matches. "select id,作者 from 诗词库 where id in (select min(id) from
    // 诗词库 group by 作者) and 作者 like '%text%'", without reading every poem.
    Matches firstOfEachAuthor(const QString& text, int keep) const;

private:
    // One text column as one buffer; a row's value ends where the next begins.
    struct Column {
        std::string bytes;
        std::vector<quint32> ends;
        std::vector<bool> null;
        void clear();
        void append(std::string_view text, bool isNull);
        void insert(int row, std::string_view text, bool isNull);
        void erase(int row);
        std::string_view at(int row) const;
    };

    template <typename Test> Matches collect(int keep, Test test) const;

    store::CharacterStore& store_;
    QString error_;
    bool fresh_ = false;
    quint64 generation_ = 0;
    std::vector<qint64> ids_;
    Column titles_;
    Column authors_;
    Column initials_;  // ASCII letters upper-cased, so a search folds only its own text
};

}  // namespace quillora::library
