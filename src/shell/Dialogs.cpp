#include "shell/Dialogs.h"

#include <QFileDialog>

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
