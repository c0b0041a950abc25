#include "store/DatabaseKey.h"

#include "store/CharacterStore.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora::store {

QString builtInDatabaseKey()
{
    return QStringLiteral("%q9!z*&m=+w~k^p@r");
}

QString readKeyFile(const QString& path)
{
    // Opened without blocking and checked on the open descriptor, so the file
    // cannot be swapped for a FIFO between the check and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info { };
    QByteArray bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxKeyFileBytes) {
        bytes.resize(kMaxKeyFileBytes);
        const ssize_t n = ::read(fd, bytes.data(), static_cast<size_t>(bytes.size()));
        bytes.resize(n > 0 ? n : 0);
    }
    ::close(fd);
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).trimmed();
}

DatabaseKey databaseKey()
{
    const QString fromEnvironment = QString::fromUtf8(qgetenv("QUILLORA_DB_KEY")).trimmed();
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment, KeySource::Environment};
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString fromFile = readKeyFile(config + QStringLiteral("/quillora/db.key"));
    if (!fromFile.isEmpty())
        return {fromFile, KeySource::KeyFile};
    return {builtInDatabaseKey(), KeySource::BuiltIn};
}

KeyChange changeDatabaseKey(CharacterStore& store, KeyStore& keys, KeySource source, const QString& newKey)
{
    KeyChange result;
    if (source == KeySource::Environment) {
        result.error = QStringLiteral("数据库的密码由环境变量 QUILLORA_DB_KEY 给出，请在那里修改。");
        return result;
    }
    if (source == KeySource::KeyFile) {
        result.error = QStringLiteral("数据库的密码由密钥文件 ~/.config/quillora/db.key 给出，请在那里修改。");
        return result;
    }
    if (newKey.trimmed().isEmpty() || newKey != newKey.trimmed()) {
        result.error = QStringLiteral("密码不能为空，首尾也不能有空白。");
        return result;
    }
    if (!store.rekey(newKey)) {
        result.error = QStringLiteral("无法更改数据库的密码（%1），数据库仍用原来的密码。").arg(store.lastError());
        return result;
    }
    result.changed = true;
    QString error;
    if (!keys.write(newKey, &error)) {
        result.error =
            QStringLiteral("密码已更改，但未能存入系统钥匙串（%1）：以后每次启动时须输入这个密码。").arg(error);
        return result;
    }
    result.kept = true;
    return result;
}

}  // namespace quillora::store
