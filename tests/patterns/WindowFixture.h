#pragma once

#include "compose/Form1.h"
#include "shell/Controls.h"
#include "shell/Navigator.h"
#include "store/CharacterStore.h"

#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The composing window with its navigator on a fresh database, for the
// pattern windows to be opened from.
struct ComposeFixture {
    ComposeFixture()
    {
        store = quillora::testsupport::storeIn(dir);
        QVERIFY2(store->create(), qPrintable(store->lastError()));
        navigator = std::make_unique<quillora::shell::Navigator>();
        form1 = std::make_unique<quillora::compose::Form1>(*store, dialogs, *navigator);
        form1->moveTwips(1500, 1200);
        form1->show();
    }
    ~ComposeFixture()
    {
        navigator.reset();  // releases the windows it made
        form1.reset();
    }

    void addPattern(const QString& title, const QString& pattern = {}, const QString& example = {})
    {
        QVERIFY2(quillora::testsupport::insertPattern(*store, QStringLiteral("常用词谱"), title, pattern, example),
                 qPrintable(store->lastError()));
    }

    void addNumbered(int n)
    {
        quillora::store::CharacterStore::Transaction t(*store);
        for (int i = 0; i < n; ++i)
            addPattern(QStringLiteral("调%1").arg(i));
        QVERIFY(t.commit());
    }

    // A box of the composing window, with CR LF line breaks as the boxes are read.
    QString box(const QString& name) const
    {
        QWidget* w = form1->findChild<QWidget*>(name);
        if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            return text->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return QStringLiteral("<no %1>").arg(name);
    }

    void setBox(const QString& name, const QString& text)
    {
        QWidget* w = form1->findChild<QWidget*>(name);
        if (auto* box = qobject_cast<QPlainTextEdit*>(w))
            box->setPlainText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
    }

    QTemporaryDir dir;
    quillora::testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<quillora::store::CharacterStore> store;
    std::unique_ptr<quillora::shell::Navigator> navigator;
    std::unique_ptr<quillora::compose::Form1> form1;
};

// Clicks a control of a window by its name.
inline void clickControl(QWidget* window, const QString& name)
{
    QWidget* control = window->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QTest::mouseClick(control, Qt::LeftButton);
}
