#include "chars/CharacterTables.h"

#include "analysis/Metre.h"
#include "store/CharacterStore.h"
#include "text/PlainText.h"

namespace quillora::chars {

using analysis::RhymeBook;
using store::Access;
using text::trimBlanks;

namespace {

// The browser's whole-table statement has two blanks before the table name;
// the edits reload with one.
constexpr const char* kBrowseBook = "select *from  %1";
constexpr const char* kWholeBook = "select *from %1";
constexpr const char* kGroup = "select *from %1 where 韵调=?";
constexpr const char* kCharacterLike = "select *from %1 where 汉字 like ? escape '\\'";
constexpr const char* kPinyinLike = "select *from %1 where 拼音 like ? escape '\\'";
constexpr const char* kRecordById = "select *from %1 where id=?";

const QString kDictionaryHeadwords = QStringLiteral("select id,汉字 from 字典 order by id");
const QString kDictionaryById = QStringLiteral("select *from 字典 where id=?");
const QString kCrLf = QStringLiteral("\r\n");

// An id as the record row and the hidden dictionary box hold it: decimal digits.
std::optional<qint64> idOf(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || text.isEmpty() || !text.front().isDigit())
        return std::nullopt;
    return id;
}

// Latin letters in lower case, as `like` ignores their case; nothing else changes.
QString foldAscii(const QString& text)
{
    QString folded = text;
    for (QChar& ch : folded) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + ('a' - 'A'));
    }
    return folded;
}

}  // namespace

CharacterTables::CharacterTables(store::CharacterStore& store) : store_(store) { }

QString CharacterTables::statement(const char* form) const
{
    return QString::fromUtf8(form).arg(bookName());
}

void CharacterTables::loadList(const QString& statement, const QVariant& value)
{
    list_.clear();
    if (store_.Open(statement, value, Access::Read)) {
        const int n = store_.RecordCount();
        for (int i = 0; i < n; ++i) {
            list_.append({store_.text(QStringLiteral("汉字")), store_.text(QStringLiteral("韵调")),
                          store_.text(QStringLiteral("平仄")), store_.text(QStringLiteral("拼音")),
                          store_.text(QStringLiteral("id"))});
            store_.movenext();
        }
    } else {
        error_ = store_.lastError();
    }
    list_.showFirstPage();
    store_.Close();
}

bool CharacterTables::open()
{
    book_ = RhymeBook::ZhonghuaXinyun;
    error_.clear();
    loadList(statement(kBrowseBook));
    return error_.isEmpty();
}

void CharacterTables::switchBook(RhymeBook to)
{
    book_ = to;
    loadList(statement(kBrowseBook));
}

void CharacterTables::selectGroup(const QString& name)
{
    const int n = analysis::groupNumberOf(book_, name);
    loadList(statement(kGroup), n > 0 ? QString::number(n) : QString(QLatin1String("")));
}

void CharacterTables::searchCharacter(const QString& text)
{
    loadList(statement(kCharacterLike), store::likeContains(trimBlanks(text)));
}

void CharacterTables::searchPinyin(const QString& text)
{
    loadList(statement(kPinyinLike), store::likeContains(text));
}

qint64 CharacterTables::firstDictionaryIdContaining(const QString& text)
{
    if (headwordsGeneration_ != store_.generation()) {
        headwords_.clear();
        if (store_.Open(kDictionaryHeadwords, Access::Read)) {
            const int n = store_.RecordCount();
            headwords_.reserve(n);
            for (int i = 0; i < n; ++i, store_.movenext())
                headwords_.push_back({store_.id(), foldAscii(store_.text(QStringLiteral("汉字")))});
            headwordsGeneration_ = store_.generation();
        } else {
            error_ = store_.lastError();
        }
        store_.Close();
    }
    const QString wanted = foldAscii(text);
    for (const Headword& h : headwords_) {
        if (h.folded.contains(wanted))
            return h.id;
    }
    return 0;
}

std::optional<DictionaryEntry> CharacterTables::dictionaryEntryContaining(const QString& text)
{
    const qint64 id = firstDictionaryIdContaining(trimBlanks(text));
    if (id == 0)
        return std::nullopt;
    std::optional<DictionaryEntry> entry;
    if (!store_.Open(kDictionaryById, id, Access::Read))
        error_ = store_.lastError();
    else if (store_.RecordCount() > 0)
        entry = DictionaryEntry {store_.text(QStringLiteral("id")), store_.text(QStringLiteral("汉字")) + kCrLf +
                                                                        store_.text(QStringLiteral("拼音")) + kCrLf +
                                                                        store_.text(QStringLiteral("内容"))};
    store_.Close();
    return entry;
}

std::optional<QString> CharacterTables::dictionaryContentOf(const QString& box)
{
    // Text boxes may hand back their line breaks as LF alone.
    QString text = box;
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('\n'), first + 1);
    if (second < 0)
        return std::nullopt;
    QString content = text.mid(second + 1);
    content.replace(QLatin1Char('\n'), kCrLf);
    return content;
}

bool CharacterTables::writeFields(const RecordFields& fields)
{
    return store_.setField(QStringLiteral("汉字"), trimBlanks(fields.character)) &&
           store_.setField(QStringLiteral("平仄"), trimBlanks(fields.tone)) &&
           store_.setField(QStringLiteral("拼音"), trimBlanks(fields.pinyin)) &&
           store_.setField(QStringLiteral("韵调"), trimBlanks(fields.group));
}

EditOutcome CharacterTables::failed()
{
    error_ = store_.lastError();
    store_.Close();
    return EditOutcome::Failed;
}

bool CharacterTables::storeRecord(qint64 id, const RecordFields& fields)
{
    if (!store_.Open(statement(kRecordById), id, Access::Write)) {
        error_ = store_.lastError();
        return false;
    }
    if (store_.RecordCount() == 0) {
        error_ = QStringLiteral("no record with id %1").arg(id);
        store_.Close();
        return false;
    }
    const bool stored = writeFields(fields) && store_.Update();
    if (!stored)
        error_ = store_.lastError();
    store_.Close();
    return stored;
}

bool CharacterTables::storeDictionaryText(qint64 id, const QString& content)
{
    if (!store_.Open(kDictionaryById, id, Access::Write)) {
        error_ = store_.lastError();
        return false;
    }
    if (store_.RecordCount() == 0) {
        error_ = QStringLiteral("no dictionary entry with id %1").arg(id);
        store_.Close();
        return false;
    }
    const bool stored = store_.setField(QStringLiteral("内容"), content) && store_.Update();
    if (!stored)
        error_ = store_.lastError();
    store_.Close();
    return stored;
}

EditOutcome CharacterTables::change(const QString& recordId, const RecordFields& fields, const QString& dictionaryId,
                                    const QString& dictionaryBox)
{
    const auto id = idOf(recordId);
    if (!id)
        return EditOutcome::NoRecord;
    if (!storeRecord(*id, fields))
        return EditOutcome::Failed;
    loadList(statement(kWholeBook));

    const auto entryId = idOf(dictionaryId);
    const auto content = dictionaryContentOf(dictionaryBox);
    if (entryId && content && !storeDictionaryText(*entryId, *content))
        return EditOutcome::Failed;
    return EditOutcome::Done;
}

EditOutcome CharacterTables::add(const RecordFields& fields)
{
    const QString whole = statement(kWholeBook);
    if (!store_.Open(whole, Access::Write))
        return failed();
    store_.AddNew();
    if (!writeFields(fields) || !store_.Update())
        return failed();
    store_.Close();
    loadList(whole);
    return EditOutcome::Done;
}

EditOutcome CharacterTables::remove(const QString& recordId)
{
    const auto id = idOf(recordId);
    if (!id)
        return EditOutcome::NoRecord;
    if (!store_.Open(statement(kRecordById), *id, Access::Write))
        return failed();
    if (store_.RecordCount() > 0 && !store_.Delete())
        return failed();
    store_.Close();
    loadList(statement(kWholeBook));
    return EditOutcome::Done;
}

}  // namespace quillora::chars
