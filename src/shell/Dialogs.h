#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace quillora::shell {

// What a window says when the store refuses to read what it shows.
inline const QString kLoadRefused = QStringLiteral("读取失败！");

// The windows' message boxes and file dialogs, handed to every window by main.
// A test hands in a stand-in that takes answers queued beforehand, so window
// tests never block, and keeps the texts shown (tests/support/ScriptedDialogs.h).
class Dialogs {
public:
    Dialogs() = default;
    virtual ~Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // A yes/no question; true only for Yes.
    virtual bool ask(QWidget* parent, const QString& text);
    // An OK message box.
    virtual void tell(QWidget* parent, const QString& text);
    // An OK message box that reports a failure.
    virtual void warn(QWidget* parent, const QString& text);
    // A question with buttons of its own (and 取消): the index of the button
    // chosen, -1 for 取消 or a closed box.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& buttons);
    virtual QString saveFileName(QWidget* parent, const QString& filter);
    virtual QString openFileName(QWidget* parent, const QString& filter);

    // The one way a window shows a load or write the store refused: what failed,
    // then the store's own message on a line of its own.
    void refused(QWidget* parent, const QString& what, const QString& why);
};

}  // namespace quillora::shell
