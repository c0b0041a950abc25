#pragma once

#include "store/CharacterStore.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Failures print texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// A fresh database in a temporary folder with rows of 常用词谱 added by the test.
class PatternStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = quillora::testsupport::storeIn(dir);
        ASSERT_TRUE(store->create()) << store->lastError().toStdString();
    }

    void addPattern(const QString& title, const QString& pattern = {}, const QString& example = {})
    {
        addPatternTo(QStringLiteral("常用词谱"), title, pattern, example);
    }

    void addPatternTo(const QString& book, const QString& title, const QString& pattern = {},
                      const QString& example = {})
    {
        ASSERT_TRUE(quillora::testsupport::insertPattern(*store, book, title, pattern, example))
            << store->lastError().toStdString();
    }

    void addNumbered(int n)
    {
        quillora::store::CharacterStore::Transaction t(*store);
        for (int i = 0; i < n; ++i)
            addPattern(QStringLiteral("调%1").arg(i));
        ASSERT_TRUE(t.commit());
    }

    // The stored columns of the row with this title ("" when there is none).
    QString stored(const QString& title, const QString& column)
    {
        EXPECT_TRUE(store->Open(QStringLiteral("select *from 常用词谱 where 篇名 =?"), title));
        const QString value = store->text(column);
        store->Close();
        return value;
    }

    int rows()
    {
        EXPECT_TRUE(store->Open(QStringLiteral("select *from 常用词谱")));
        const int n = store->RecordCount();
        store->Close();
        return n;
    }

    QTemporaryDir dir;
    std::unique_ptr<quillora::store::CharacterStore> store;
};
