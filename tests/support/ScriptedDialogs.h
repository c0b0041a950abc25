#pragma once

#include "shell/Dialogs.h"

#include <QQueue>
#include <QStringList>

namespace quillora::testsupport {

// The dialogs a window test hands to its windows: each box takes the next
// queued answer instead of showing itself, and every text asked or told is
// kept. A box with no answer queued is answered No (or OK) and counted, so a
// test that forgot one fails in its cleanup instead of blocking.
class ScriptedDialogs : public shell::Dialogs {
public:
    bool ask(QWidget*, const QString& text) override
    {
        record_ << text;
        return take() == QMessageBox::Yes;
    }
    void tell(QWidget*, const QString& text) override
    {
        record_ << text;
        take();
    }
    void warn(QWidget*, const QString& text) override
    {
        record_ << text;
        take();
    }
    // A choice takes the next queued choice (-1, 取消, when none is queued).
    int choose(QWidget*, const QString& text, const QStringList&) override
    {
        record_ << text;
        if (choices_.isEmpty()) {
            ++unanswered_;
            return -1;
        }
        return choices_.dequeue();
    }
    QString saveFileName(QWidget*, const QString&) override { return nextFileName(); }
    QString openFileName(QWidget*, const QString&) override { return nextFileName(); }

    void setNextAnswer(QMessageBox::StandardButton answer) { answers_.enqueue(answer); }
    void setNextFileName(const QString& fileName) { fileNames_.enqueue(fileName); }
    void setNextChoice(int index) { choices_.enqueue(index); }
    // Texts of every question and message since the last clearRecord().
    QStringList record() const { return record_; }
    // Forgets the record, the queued answers and the boxes shown unanswered.
    void clearRecord()
    {
        record_.clear();
        answers_.clear();
        fileNames_.clear();
        choices_.clear();
        unanswered_ = 0;
    }
    // Answers queued but not taken (a test that leaves some asked less than it expected).
    int pendingAnswers() const { return static_cast<int>(answers_.size() + choices_.size()); }
    // Boxes shown with no answer queued.
    int unanswered() const { return unanswered_; }

private:
    QMessageBox::StandardButton take()
    {
        if (answers_.isEmpty()) {
            ++unanswered_;
            return QMessageBox::No;
        }
        return answers_.dequeue();
    }
    QString nextFileName() { return fileNames_.isEmpty() ? QString() : fileNames_.dequeue(); }

    QQueue<QMessageBox::StandardButton> answers_;
    QQueue<QString> fileNames_;
    QQueue<int> choices_;
    QStringList record_;
    int unanswered_ = 0;
};

}  // namespace quillora::testsupport
