#pragma once

#include "store/CharacterStore.h"
#include "text/PinyinInitials.h"

#include "TestDatabase.h"

#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// A fresh database in a temporary folder; the tests add the poems and authors.
struct LibraryFixture {
    QTemporaryDir dir;
    std::unique_ptr<quillora::store::CharacterStore> store;

    bool create()
    {
        store = quillora::testsupport::storeIn(dir);
        return dir.isValid() && store->create();
    }

    // Stores the initials the way 重置拼音 would, unless given.
    bool addPoem(const QString& title, const QString& author, const QString& text = QStringLiteral("床前明月光"),
                 const QVariant& initials = {})
    {
        const QVariant pinyin = initials.isValid() ? initials : QVariant(quillora::text::PinyinInitials(title) + u' ');
        return store->exec(QStringLiteral("insert into 诗词库 (标题, 作者, 正文, 年代, 拼音, 作者拼音) "
                                          "values (?, ?, ?, '701', ?, ?)"),
                           {title, author, text, pinyin, quillora::text::PinyinInitials(author) + u' '});
    }

    bool addAuthor(const QString& name)
    {
        return store->exec(QStringLiteral("insert into 作者 (姓名, 拼音) values (?, ?)"),
                           {name, quillora::text::PinyinInitials(name) + u' '});
    }

    // Authors 作者00 to 作者(n-1), each with one poem 诗00 ...
    bool addNumberedAuthors(int n)
    {
        quillora::store::CharacterStore::Transaction t(*store);
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("作者%1").arg(i, 2, 10, QLatin1Char('0'));
            if (!addAuthor(name) || !addPoem(QStringLiteral("诗%1").arg(i, 2, 10, QLatin1Char('0')), name))
                return false;
        }
        return t.commit();
    }

    int count(const QString& statement, const QVariant& value = {})
    {
        if (!store->Open(statement, value))
            return -1;
        const int n = store->RecordCount();
        store->Close();
        return n;
    }

    // One column of the first row a statement finds.
    QString value(const QString& statement, const QVariant& key, const QString& column)
    {
        if (!store->Open(statement, key))
            return QStringLiteral("<no row>");
        const QString v = store->RecordCount() ? store->text(column) : QStringLiteral("<no row>");
        store->Close();
        return v;
    }
};
