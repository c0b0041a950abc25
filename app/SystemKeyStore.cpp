#include "SystemKeyStore.h"

#ifdef QUILLORA_HAS_KEYCHAIN
#include <qt6keychain/keychain.h>

#include <QEventLoop>
#endif

namespace quillora::app {

#ifdef QUILLORA_HAS_KEYCHAIN
namespace {

const QString kService = QStringLiteral("Quillora");
const QString kEntry = QStringLiteral("database key");

// The keychain answers through the event loop; start-up and the menu wait for it.
void runToTheEnd(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    job.setKey(kEntry);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

}  // namespace

std::optional<QString> SystemKeyStore::read()
{
    QKeychain::ReadPasswordJob job(kService);
    runToTheEnd(job);
    if (job.error() != QKeychain::NoError || job.textData().isEmpty())
        return std::nullopt;
    return job.textData();
}

bool SystemKeyStore::write(const QString& key, QString* error)
{
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(key);
    runToTheEnd(job);
    if (job.error() == QKeychain::NoError)
        return true;
    *error = job.errorString();
    return false;
}

#else

std::optional<QString> SystemKeyStore::read()
{
    return std::nullopt;
}

bool SystemKeyStore::write(const QString&, QString* error)
{
    *error = QStringLiteral("this build has no keyring support");
    return false;
}

#endif

}  // namespace quillora::app
