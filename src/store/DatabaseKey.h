#pragma once

#include <QString>

#include <optional>

namespace quillora::store {

class CharacterStore;

// Where the database key was found.
enum class KeySource { Environment, KeyFile, BuiltIn };

struct DatabaseKey {
    QString key;
    KeySource source = KeySource::BuiltIn;
};

// A key file larger than this is no key file: it is not read.
inline constexpr qint64 kMaxKeyFileBytes = 4096;

// The key every database has until its writer gives it one of their own.
QString builtInDatabaseKey();

// The first line of a key file, trimmed; empty unless the file is a regular
// file of at most kMaxKeyFileBytes (a FIFO or a link to a device never
// hangs the program).
QString readKeyFile(const QString& path);

// QUILLORA_DB_KEY (trimmed), else the first line of quillora/db.key in the
// user's configuration folder, else the built-in key. The system keyring
// comes after these and only when the built-in key does not open the file, so
// a database on that key costs no keyring look-up.
DatabaseKey databaseKey();

// Where the writer's own key is kept: the system keyring, or a stand-in.
class KeyStore {
public:
    virtual ~KeyStore() = default;
    // The key kept; nullopt when none is kept or there is no keyring.
    virtual std::optional<QString> read() = 0;
    // False with the reason in *error when the key could not be kept.
    virtual bool write(const QString& key, QString* error) = 0;
};

// What changing the key came to.
struct KeyChange {
    bool changed = false;  // the database now opens with the new key only
    bool kept = false;     // the new key is in the key store
    QString error;         // why not, when either is false
};

// Gives the open database `newKey` (verified by opening it again with that
// key) and keeps the key in `keys`. A key given by QUILLORA_DB_KEY or a key
// file is changed there, not here: `source` says where the current key came
// from. The database keeps its old key when the change fails.
KeyChange changeDatabaseKey(CharacterStore& store, KeyStore& keys, KeySource source, const QString& newKey);

}  // namespace quillora::store
