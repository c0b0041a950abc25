#include "shell/Dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPushButton>

namespace quillora::shell {

bool Dialogs::ask(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, QStringLiteral("Quillora"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void Dialogs::tell(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QStringLiteral("Quillora"), text);
}

void Dialogs::warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QStringLiteral("Quillora"), text);
}

int Dialogs::choose(QWidget* parent, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quillora"), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> chosen;
    for (const QString& caption : buttons)
        chosen << box.addButton(caption, QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.exec();
    return static_cast<int>(chosen.indexOf(box.clickedButton()));
}

void Dialogs::refused(QWidget* parent, const QString& what, const QString& why)
{
    warn(parent, why.isEmpty() ? what : what + QLatin1Char('\n') + why);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Quillora"), QString(), filter);
}

QString Dialogs::openFileName(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Quillora"), QString(), filter);
}

}  // namespace quillora::shell
