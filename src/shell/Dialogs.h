#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace quillora::shell {

// The windows' message boxes and file dialogs. A test queues the next answers
// beforehand; a queued answer is taken instead of showing the box, so window
// tests never block. Once a test has queued an answer or cleared the record,
// every text asked or told is recorded for it; the program records nothing.
// What a window says when the store refuses to read what it shows.
inline const QString kLoadRefused = QStringLiteral("读取失败！");

class Dialogs {
public:
    // A yes/no question; true only for Yes.
    static bool ask(QWidget* parent, const QString& text);
    // An OK message box.
    static void tell(QWidget* parent, const QString& text);
    // An OK message box that reports a failure.
    static void warn(QWidget* parent, const QString& text);
    // The one way a window shows a load or write the store refused: what failed,
    // then the store's own message on a line of its own.
    static void refused(QWidget* parent, const QString& what, const QString& why);
    static QString saveFileName(QWidget* parent, const QString& filter);
    static QString openFileName(QWidget* parent, const QString& filter);

    static void setNextAnswer(QMessageBox::StandardButton answer);
    static void setNextFileName(const QString& fileName);
    // Texts of every question and message since the last clearRecord().
    static QStringList record();
    static void clearRecord();
    // Answers queued but not taken (a test that leaves some asked less than it expected).
    static int pendingAnswers();
};

}  // namespace quillora::shell
