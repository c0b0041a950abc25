#include "patterns/PatternBook.h"

#include "store/CharacterStore.h"

namespace quillora::patterns {

bool readPatternBook(store::CharacterStore& store, QVector<PatternRow>& rows)
{
    return readPatternBook(store, QString::fromUtf8(kCommonBook), rows);
}

bool readPatternBook(store::CharacterStore& store, const QString& book, QVector<PatternRow>& rows)
{
    rows.clear();
    if (!store::isPatternBookTable(book) || !store.Open(QStringLiteral("select *from ") + book))
        return false;
    const int n = store.RecordCount();
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        rows.push_back({store.text(QStringLiteral("id")), store.text(QStringLiteral("篇名")),
                        store.text(QStringLiteral("格律")), store.text(QStringLiteral("正文"))});
        store.movenext();
    }
    store.Close();
    return true;
}

}  // namespace quillora::patterns
