#pragma once

#include "analysis/Metre.h"
#include "analysis/RhymeBook.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quillora::store {
class CharacterStore;
}

namespace quillora::analysis {

class ToneLookup;
class ToneTable;

// The composing window's boxes that a judgement reads or writes (CR LF line breaks).
struct ComposeBoxes {
    QString Command2;  // the active rhyme book: "中华新韵", "平水韵", "词林正韵" or "中华通韵"
    QString Text2;     // poem
    QString Text4;     // title
    QString Text5;     // pattern lines
    QString Label1_1;  // tune name (Label1(1))
    QString Text6, Text8, Text12, Text13, Label2, Label3, Label4;  // results
};

struct Judgement {
    ComposeBoxes boxes;       // every box as it stands after the judgement (unchanged ones as given)
    bool showFrame4 = false;  // the message panel opens (false when the judgement ended early)
};

// What a judgement works out on the way and then throws away; the checker
// shows it beside the boxes.
struct JudgementDetail {
    std::optional<RhymeBook> book;  // empty when Command2 named no book
    GroupColumn groupColumn;        // the group name of every poem character, line by line
    std::vector<RhymeFoot> feet;    // the rhyme feet the pattern asks for, in order
    QStringList messages;           // Label4's messages one by one, in their order
};

// Hands the judgement the table of a book; nullptr when it cannot be loaded,
// which ends the judgement.
using ToneSource = std::function<const ToneLookup*(RhymeBook)>;

// The judgement on given boxes (Image11_Click without the window). Text2, Text5
// and Text6 with bare LF line breaks are read as if each were CR LF.
Judgement judge(const ComposeBoxes& before, const ToneSource& source, JudgementDetail* detail = nullptr);

// Judges against the store, keeping each book's table in memory for as long as
// the store reports no change.
class Judge {
public:
    explicit Judge(store::CharacterStore& store);  // keeps the rhyme book in memory, reloads when the store changed
    ~Judge();
    Judge(const Judge&) = delete;
    Judge& operator=(const Judge&) = delete;

    Judgement run(const ComposeBoxes& before);
    Judgement run(const ComposeBoxes& before, JudgementDetail* detail);

    // The table of a book, loaded afresh when the store changed; nullptr when
    // the store cannot deliver it (the store's lastError() says why).
    const ToneTable* table(RhymeBook book);

private:
    struct Cached;
    store::CharacterStore& store_;
    std::unique_ptr<Cached> cache_[4];  // one per RhymeBook
};

}  // namespace quillora::analysis
