#pragma once

#include <QString>

namespace quillora::store {

// Where the database file lives. In order: the file named on the command line;
// the file beside the program when it is there and that folder is writable (a
// portable copy); the writer's own copy in the XDG data folder, made from the
// seed (the file beside the program, else the installed one) on first start.
struct DatabasePlaces {
    QString explicitFile;  // --db FILE, or empty
    QString programDir;    // the folder of the running program
    bool programDirWritable = false;
    QString writerDir;      // e.g. ~/.local/share/quillora
    QString installedSeed;  // the read-only database an install ships
};

// The places of the running program.
DatabasePlaces databasePlacesForThisRun(const QString& explicitFile);

struct DatabaseChoice {
    QString file;  // the database to open; empty when there is none
    QString seed;  // the seed the writer's copy is made or brought up to date from
    bool writerCopy = false;
    QString error;  // why there is none
};

// Which database a program that writes (the windows) uses. Makes nothing.
DatabaseChoice chooseDatabase(const DatabasePlaces& places);
// Which database a program that only reads (the checker) uses: the writer's
// copy when it exists, else the seed itself.
DatabaseChoice chooseDatabaseToRead(const DatabasePlaces& places);

// Makes the writer's copy from its seed when it is missing, and otherwise adds
// the reference tables a newer seed has and the copy lacks. The writer's works
// are never replaced. False with the reason in *error when the copy cannot be
// made; a seed that cannot be read for the upgrade leaves the copy as it is.
bool prepareWriterCopy(const DatabaseChoice& choice, const QString& password, QString* error);

}  // namespace quillora::store
