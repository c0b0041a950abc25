#include "DatabaseLocation.h"

#include "CharacterStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifndef QUILLORA_SEED_FROM_BIN
#define QUILLORA_SEED_FROM_BIN "../share/quillora"
#endif

namespace quillora::store {

namespace {

const QString kFileName = QStringLiteral("lyrkabm.dll");

QString writerFile(const DatabasePlaces& places)
{
    return QDir(places.writerDir).filePath(kFileName);
}

QString besideProgram(const DatabasePlaces& places)
{
    return QDir(places.programDir).filePath(kFileName);
}

// The seed a writer's copy is made from: a copy beside the program (a portable
// folder on read-only media), else the installed one.
QString seedOf(const DatabasePlaces& places)
{
    if (QFileInfo(besideProgram(places)).isFile())
        return besideProgram(places);
    if (!places.installedSeed.isEmpty() && QFileInfo(places.installedSeed).isFile())
        return places.installedSeed;
    return {};
}

// What the seed looked like when the copy was last brought up to date from it;
// a seed that has not changed since costs no second look at start.
QString stampOf(const QString& seed)
{
    const QFileInfo info(seed);
    return QStringLiteral("%1 %2 %3")
        .arg(info.canonicalFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

}  // namespace

DatabasePlaces databasePlacesForThisRun(const QString& explicitFile)
{
    DatabasePlaces places;
    places.explicitFile = explicitFile;
    places.programDir = QCoreApplication::applicationDirPath();
    const QFileInfo folder(places.programDir);
    places.programDirWritable = folder.isDir() && folder.isWritable();
    places.writerDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quillora");
    places.installedSeed =
        QDir::cleanPath(QDir(places.programDir).filePath(QStringLiteral(QUILLORA_SEED_FROM_BIN "/") + kFileName));
    return places;
}

DatabaseChoice chooseDatabase(const DatabasePlaces& places)
{
    DatabaseChoice choice;
    if (!places.explicitFile.isEmpty()) {
        choice.file = places.explicitFile;
        return choice;
    }
    const QString beside = besideProgram(places);
    if (QFileInfo(beside).isFile() && places.programDirWritable) {
        choice.file = beside;
        return choice;
    }
    choice.seed = seedOf(places);
    if (QFileInfo(writerFile(places)).isFile() || !choice.seed.isEmpty()) {
        choice.file = writerFile(places);
        choice.writerCopy = true;
        return choice;
    }
    // Nothing to open or to make a copy from: opening the missing file beside
    // the program reports it as before.
    choice.file = beside;
    choice.error = QStringLiteral("no database: ") + beside;
    return choice;
}

DatabaseChoice chooseDatabaseToRead(const DatabasePlaces& places)
{
    DatabaseChoice choice = chooseDatabase(places);
    if (choice.writerCopy && !QFileInfo(choice.file).isFile()) {
        choice.file = choice.seed;
        choice.writerCopy = false;
    }
    return choice;
}

bool prepareWriterCopy(const DatabaseChoice& choice, const QString& password, QString* error)
{
    if (!choice.writerCopy || choice.seed.isEmpty())
        return true;
    const QFileInfo target(choice.file);
    const QString stampFile = target.dir().filePath(QStringLiteral("seed.stamp"));
    if (!target.exists()) {
        if (!QDir().mkpath(target.absolutePath())) {
            *error = QStringLiteral("cannot make the folder ") + target.absolutePath();
            return false;
        }
        // Copied beside its place and moved in whole, so a copy cut short is
        // never taken for the writer's database.
        const QString partial = choice.file + QStringLiteral(".partial");
        QFile::remove(partial);
        if (!QFile::copy(choice.seed, partial)) {
            *error = QStringLiteral("cannot copy ") + choice.seed + QStringLiteral(" to ") + partial;
            return false;
        }
        QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!QFile::rename(partial, choice.file)) {
            QFile::remove(partial);
            *error = QStringLiteral("cannot move the new database to ") + choice.file;
            return false;
        }
    } else {
        QFile stamp(stampFile);
        if (stamp.open(QIODevice::ReadOnly) && QString::fromUtf8(stamp.readAll()) == stampOf(choice.seed))
            return true;
        CharacterStore store(choice.file, password);
        if (!store.connect() || !store.addMissingTablesFrom(choice.seed, password))
            return true;  // the copy still opens as it is; the start reports what it must
    }
    QSaveFile stamp(stampFile);
    if (stamp.open(QIODevice::WriteOnly)) {
        stamp.write(stampOf(choice.seed).toUtf8());
        stamp.commit();
    }
    return true;
}

}  // namespace quillora::store
