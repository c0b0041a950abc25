#include "shell/Dialogs.h"

#include <QFileDialog>
#include <QQueue>

namespace quillora::shell {

namespace {

struct DialogQueue {
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> fileNames;
    QStringList record;
    // Only a test keeps the record: the program would grow it for as long as it runs.
    bool recording = false;
    void note(const QString& text)
    {
        if (recording)
            record << text;
    }
};

DialogQueue& queue()
{
    static DialogQueue q;
    return q;
}

}  // namespace

bool Dialogs::ask(QWidget* parent, const QString& text)
{
    queue().note(text);
    QMessageBox::StandardButton answer;
    if (!queue().answers.isEmpty())
        answer = queue().answers.dequeue();
    else
        answer = QMessageBox::question(parent, QStringLiteral("Quillora"), text,
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void Dialogs::tell(QWidget* parent, const QString& text)
{
    queue().note(text);
    if (!queue().answers.isEmpty()) {
        queue().answers.dequeue();
        return;
    }
    QMessageBox::information(parent, QStringLiteral("Quillora"), text);
}

void Dialogs::warn(QWidget* parent, const QString& text)
{
    queue().note(text);
    if (!queue().answers.isEmpty()) {
        queue().answers.dequeue();
        return;
    }
    QMessageBox::warning(parent, QStringLiteral("Quillora"), text);
}

void Dialogs::refused(QWidget* parent, const QString& what, const QString& why)
{
    warn(parent, why.isEmpty() ? what : what + QLatin1Char('\n') + why);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& filter)
{
    if (!queue().fileNames.isEmpty())
        return queue().fileNames.dequeue();
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Quillora"), QString(), filter);
}

QString Dialogs::openFileName(QWidget* parent, const QString& filter)
{
    if (!queue().fileNames.isEmpty())
        return queue().fileNames.dequeue();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Quillora"), QString(), filter);
}

void Dialogs::setNextAnswer(QMessageBox::StandardButton answer)
{
    queue().recording = true;
    queue().answers.enqueue(answer);
}

void Dialogs::setNextFileName(const QString& fileName)
{
    queue().recording = true;
    queue().fileNames.enqueue(fileName);
}

QStringList Dialogs::record() { return queue().record; }

void Dialogs::clearRecord()
{
    queue().recording = true;
    queue().record.clear();
    queue().answers.clear();
    queue().fileNames.clear();
}

int Dialogs::pendingAnswers() { return static_cast<int>(queue().answers.size()); }

}  // namespace quillora::shell
