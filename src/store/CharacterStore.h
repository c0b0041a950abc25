#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <future>
#include <memory>

struct sqlite3;

namespace quillora::store {

enum class Access { Read, Write };

// The one connection to the encrypted database and the one shared cursor that
// every window opens, reads or writes, and closes in turn.
//
// Opening a statement fixes its rows (keyset semantics): they are read into the
// cursor at once, so RecordCount is known before the first row is touched.
// Writes address rows by their `id`; Update and Delete reach the file at once.
//
// Statements keep the program's fixed texts; the one value a statement needs
// is always bound to a `?` placeholder, never spliced into the text. Every
// failure is reported as `false` with the engine's message in lastError(); the
// windows decide what the writer sees.
class CharacterStore {
public:
    // file: the database; password: the key (see databasePassword()).
    CharacterStore(QString file, QString password);
    ~CharacterStore();
    CharacterStore(const CharacterStore&) = delete;
    CharacterStore& operator=(const CharacterStore&) = delete;

    // Opens a new connection, replacing the previous one, and leaves a fresh,
    // closed cursor. Fails for a missing file, a wrong key or a non-database.
    bool connect();
    // connect() on another thread. Deriving the key from the password takes
    // tens of milliseconds, which a program can spend showing its first window.
    // `ready` runs on that thread once the attempt is over. Meanwhile the store
    // is used as if connected: the first call that needs the connection waits
    // for it, so nothing sees the store half open.
    void startConnect(std::function<void()> ready = {});
    // Waits for a connection started by startConnect() and gives its outcome as
    // connect() would, with the engine's message in lastError(); with none
    // started, whether the store is connected.
    bool finishConnect();
    // connect() with another key.
    bool connectWith(const QString& password);
    // Gives the database a new key (SQLCipher's rekey) and opens it again with
    // that key alone; on failure it keeps its old key.
    bool rekey(const QString& newPassword);
    // Like connect(), but creates the file (and the schema) when it is missing.
    bool create();
    bool isConnected() const;
    // A connection started by startConnect() and not yet taken.
    bool isConnecting() const { return connecting_.valid(); }
    const QString& lastError() const { return lastError_; }
    const QString& file() const { return file_; }

    // The cursor.
    bool Open(const QString& statement, Access mode = Access::Read);
    bool Open(const QString& statement, const QVariant& value, Access mode = Access::Read);
    bool isOpen() const { return open_; }
    int RecordCount() const { return open_ ? static_cast<int>(rows_.size()) : 0; }
    // True when the current row is past the last one (or no statement is open).
    bool eof() const { return !open_ || current_ >= rows_.size(); }
    int position() const { return static_cast<int>(current_); }
    QStringList columns() const { return columns_; }

    // Field read: the value of a column of the current row; an invalid QVariant
    // for a deleted row or a row past the end. A column the statement does not
    // return is refused loudly: logged as critical and kept in lastError().
    QVariant field(const QString& column) const;
    // The value as text; NULL, refused columns and rows past the end read as "".
    QString text(const QString& column) const;
    bool isNull(const QString& column) const;
    qint64 id() const;

    // Moving on (or starting a new row) drops fields written and not updated;
    // an Update before the next field write then fails and says so.
    void movenext();
    void AddNew();
    // Field write on the current (or new) row; reaches the file with Update.
    bool setField(const QString& column, const QVariant& value);
    // False, touching nothing, when there is no current row to write.
    bool Update();
    bool Delete();
    // Closing a closed cursor does nothing.
    void Close();

    // Runs a statement that returns no rows, with bound values.
    bool exec(const QString& sql, const QVariantList& values = {});

    // Counts every change made through this store (and every new connection),
    // so that a copy taken from the store can tell whether it is still fresh.
    quint64 generation() const { return generation_; }

    // Raw handle for code that needs the engine directly (the database builder).
    sqlite3* handle() const;

    // Creates the tables of the schema where they do not exist.
    bool createSchema();

    // Brings this database up to date from a newer one (an installed seed):
    // every reference table it lacks, or holds empty, is filled from the seed.
    // A table with rows and the writer's works (作品) are never touched. All or
    // nothing; the names of the tables filled go to *added.
    bool addMissingTablesFrom(const QString& seedFile, const QString& seedPassword, QStringList* added = nullptr);

    // Rolls back in its destructor unless committed.
    class Transaction {
    public:
        explicit Transaction(CharacterStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool active() const { return active_; }
        bool commit();

    private:
        CharacterStore& store_;
        bool active_ = false;
    };

private:
    friend class RowReader;
    struct Connection;
    // A connection just made, or why there is none.
    struct Opened {
        std::unique_ptr<Connection> connection;
        QString error;
    };
    static Opened openFile(const QString& file, const QString& password, bool mayCreate);
    bool openConnection(bool mayCreate);
    // Takes the connection startConnect() made, once it is there.
    void settle() const;
    // Closes the cursor and the connection (one being made is waited for first).
    void dropConnection();
    bool fail(const QString& message);
    int columnIndex(const QString& column) const;
    void dropEdits();
    const QVariant* cell(const QString& column) const;

    QString file_;
    QString password_;
    // Mutable so that a const call can take a connection still being made.
    mutable std::unique_ptr<Connection> connection_;
    mutable std::future<Opened> connecting_;
    mutable QString connectError_;  // why the connection startConnect() made failed
    mutable QString lastError_;     // reads record a refused column too
    quint64 generation_ = 0;

    // Cursor state.
    bool open_ = false;
    Access mode_ = Access::Read;
    QString table_;
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    QVector<bool> deleted_;
    qsizetype current_ = 0;
    bool adding_ = false;
    QVector<QVariant> pending_;   // the new row while AddNew is in progress
    QVector<bool> dirty_;         // columns written since the last Update
    QVector<QVariant> original_;  // the current row as read, while it has edits
    bool editsDropped_ = false;   // a move dropped edits no Update has answered for
};

// The table names of the two rhyme books, the pattern books and the rest.
inline constexpr const char* kSchemaTables[] = {"中华新韵", "平水韵",   "词林正韵", "中华通韵", "字典",   "作品",
                                                "常用词谱", "白香词谱", "钦定词谱", "常识",     "诗词库", "作者"};

// Only the pattern-book tables may be named by stored data (a work's 词谱名).
bool isPatternBookTable(const QString& name);

// A `like` pattern that finds `text` as a literal substring; use it with
// "like ? escape '\\'" in the statement.
QString likeContains(const QString& text);

// The database key: the environment variable QUILLORA_DB_KEY, else the first
// line of quillora/db.key in the user's configuration folder, else the default
// (see databaseKey() in DatabaseKey.h).
QString databasePassword();

// The database file beside the running program.
QString defaultDatabasePath();

}  // namespace quillora::store
