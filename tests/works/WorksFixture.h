#pragma once

#include "store/CharacterStore.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// A fresh database in a temporary folder, with helpers to fill 作品 and the
// pattern books.
class WorksFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = quillora::testsupport::storeIn(dir);
        ASSERT_TRUE(store->create()) << store->lastError().toStdString();
    }

    void addWork(const QString& title, const QString& body = {}, const QString& tune = {},
                 const QString& book = QStringLiteral("常用词谱"))
    {
        ASSERT_TRUE(store->exec(QStringLiteral("insert into 作品 (篇名, 正文, 词牌名, 词谱名) values (?, ?, ?, ?)"),
                                {title, body, tune, book}))
            << store->lastError().toStdString();
    }

    void addWorks(int n)
    {
        quillora::store::CharacterStore::Transaction t(*store);
        for (int i = 0; i < n; ++i)
            addWork(QStringLiteral("作品%1").arg(i));
        ASSERT_TRUE(t.commit());
    }

    void addPattern(const QString& table, const QString& name, const QString& pattern, const QString& example)
    {
        ASSERT_TRUE(quillora::testsupport::insertPattern(*store, table, name, pattern, example));
    }

    int countWorks(const QString& title = {})
    {
        const bool all = title.isNull();
        EXPECT_TRUE(all ? store->Open(QStringLiteral("select *from 作品"))
                        : store->Open(QStringLiteral("select *from 作品 where 篇名 =?"), title));
        const int n = store->RecordCount();
        store->Close();
        return n;
    }

    QTemporaryDir dir;
    std::unique_ptr<quillora::store::CharacterStore> store;
};
