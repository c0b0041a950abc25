#include "CharacterStore.h"

#include "DatabaseKey.h"
#include "RowReader.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quillora::store {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
// Short-lived prepared statement; the connection it belongs to outlives it.
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS 中华新韵 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "汉字 TEXT, 韵调 TEXT, 平仄 TEXT, 拼音 TEXT)",
    "CREATE TABLE IF NOT EXISTS 平水韵 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "汉字 TEXT, 韵调 TEXT, 平仄 TEXT, 拼音 TEXT)",
    "CREATE TABLE IF NOT EXISTS 词林正韵 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "汉字 TEXT, 韵调 TEXT, 平仄 TEXT, 拼音 TEXT)",
    "CREATE TABLE IF NOT EXISTS 中华通韵 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "汉字 TEXT, 韵调 TEXT, 平仄 TEXT, 拼音 TEXT)",
    "CREATE TABLE IF NOT EXISTS 字典 (id INTEGER PRIMARY KEY AUTOINCREMENT, 汉字 TEXT, 拼音 TEXT, 内容 TEXT)",
    "CREATE TABLE IF NOT EXISTS 作品 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "篇名 TEXT, 正文 TEXT, 格律 TEXT, 词牌名 TEXT, 词谱名 TEXT, 作者 TEXT, 时间 TEXT)",
    "CREATE TABLE IF NOT EXISTS 常用词谱 (id INTEGER PRIMARY KEY AUTOINCREMENT, 篇名 TEXT, 格律 TEXT, 正文 TEXT)",
    "CREATE TABLE IF NOT EXISTS 白香词谱 (id INTEGER PRIMARY KEY AUTOINCREMENT, 篇名 TEXT, 格律 TEXT, 正文 TEXT)",
    "CREATE TABLE IF NOT EXISTS 钦定词谱 (id INTEGER PRIMARY KEY AUTOINCREMENT, 篇名 TEXT, 格律 TEXT, 正文 TEXT)",
    "CREATE TABLE IF NOT EXISTS 常识 (id INTEGER PRIMARY KEY AUTOINCREMENT, 标题 TEXT, 内容 TEXT)",
    "CREATE TABLE IF NOT EXISTS 诗词库 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "标题 TEXT, 作者 TEXT, 正文 TEXT, 年代 TEXT, 拼音 TEXT, 作者拼音 TEXT)",
    "CREATE TABLE IF NOT EXISTS 作者 (id INTEGER PRIMARY KEY AUTOINCREMENT, 姓名 TEXT, 拼音 TEXT)",
};

QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// The table a statement reads from: the word after its first "from".
QString tableOf(const QString& statement)
{
    static const QRegularExpression from(QStringLiteral(R"((?:^|[\s*])from\s*([^\s,()]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(statement);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool bind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong()) == SQLITE_OK;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, column)));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
    }
    }
}

}  // namespace

struct CharacterStore::Connection {
    sqlite3* db = nullptr;
    ~Connection()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

CharacterStore::CharacterStore(QString file, QString password) : file_(std::move(file)), password_(std::move(password))
{
}

// A connection still being made is waited for, so its thread never outlives the store.
CharacterStore::~CharacterStore() = default;

bool CharacterStore::fail(const QString& message)
{
    lastError_ = message;
    return false;
}

void CharacterStore::settle() const
{
    if (!connecting_.valid())
        return;
    Opened opened = connecting_.get();
    connection_ = std::move(opened.connection);
    connectError_ = opened.error;
    if (!connection_)
        lastError_ = opened.error;
}

sqlite3* CharacterStore::handle() const
{
    settle();
    return connection_ ? connection_->db : nullptr;
}

bool CharacterStore::isConnected() const
{
    return handle() != nullptr;
}

bool CharacterStore::connect()
{
    return openConnection(false);
}

void CharacterStore::dropConnection()
{
    settle();
    Close();
    connection_.reset();
    connectError_.clear();
    ++generation_;
}

void CharacterStore::startConnect(std::function<void()> ready)
{
    dropConnection();
    // The thread touches nothing of the store: it works on copies and hands
    // back the connection, which this thread alone uses from then on.
    connecting_ = std::async(std::launch::async, [file = file_, password = password_, ready = std::move(ready)] {
        Opened opened = openFile(file, password, false);
        if (ready)
            ready();
        return opened;
    });
}

bool CharacterStore::finishConnect()
{
    settle();
    if (connection_)
        return true;
    if (!connectError_.isEmpty())
        lastError_ = connectError_;
    return false;
}

bool CharacterStore::connectWith(const QString& password)
{
    password_ = password;
    return openConnection(false);
}

bool CharacterStore::rekey(const QString& newPassword)
{
    Close();
    if (!isConnected())
        return fail(QStringLiteral("no database connection"));
    const QByteArray key = newPassword.toUtf8();
    if (sqlite3_rekey(handle(), key.constData(), static_cast<int>(key.size())) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle())));
    // Proven by opening the file again with the new key alone.
    const QString oldPassword = password_;
    if (!connectWith(newPassword)) {
        const QString error = lastError_;
        connectWith(oldPassword);
        return fail(error);
    }
    return true;
}

bool CharacterStore::create()
{
    return openConnection(true) && createSchema();
}

CharacterStore::Opened CharacterStore::openFile(const QString& file, const QString& password, bool mayCreate)
{
    Opened opened;
    auto connection = std::make_unique<Connection>();
    const QByteArray path = QFile::encodeName(file);
    // One thread at a time uses a connection, so the engine needs no locks of its own.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mayCreate ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.constData(), &connection->db, flags, nullptr) != SQLITE_OK) {
        const QString message =
            connection->db ? QString::fromUtf8(sqlite3_errmsg(connection->db)) : QStringLiteral("out of memory");
        opened.error = message + QStringLiteral(": ") + file;
        return opened;
    }
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(connection->db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        opened.error = QString::fromUtf8(sqlite3_errmsg(connection->db));
        return opened;
    }
    // The key is only tried by the first read: a wrong key or a file that is not
    // a database fails here.
    if (sqlite3_exec(connection->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        opened.error = QString::fromUtf8(sqlite3_errmsg(connection->db)) + QStringLiteral(": ") + file;
        return opened;
    }
    sqlite3_busy_timeout(connection->db, 2000);
    opened.connection = std::move(connection);
    return opened;
}

bool CharacterStore::openConnection(bool mayCreate)
{
    dropConnection();

    Opened opened = openFile(file_, password_, mayCreate);
    if (!opened.connection)
        return fail(opened.error);
    connection_ = std::move(opened.connection);
    lastError_.clear();
    return true;
}

bool CharacterStore::createSchema()
{
    for (const char* sql : kSchema) {
        if (!exec(QString::fromUtf8(sql)))
            return false;
    }
    return true;
}

bool CharacterStore::addMissingTablesFrom(const QString& seedFile, const QString& seedPassword, QStringList* added)
{
    Close();
    if (!isConnected())
        return fail(QStringLiteral("no database connection"));
    // One number from a statement with no parameters; -1 when it fails.
    const auto scalar = [this](const QString& sql) -> qint64 {
        sqlite3_stmt* raw = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(handle(), utf8.constData(), static_cast<int>(utf8.size()), &raw, nullptr) != SQLITE_OK)
            return -1;
        Statement stmt(raw);
        return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : -1;
    };
    if (!exec(QStringLiteral("ATTACH DATABASE ? AS seed KEY ?"), {seedFile, seedPassword}))
        return false;
    // The attached file is only read once the key is tried.
    if (scalar(QStringLiteral("SELECT count(*) FROM seed.sqlite_master")) < 0) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(handle()));
        exec(QStringLiteral("DETACH DATABASE seed"));
        return fail(why + QStringLiteral(": ") + seedFile);
    }
    QStringList filled;
    bool ok = true;
    {
        Transaction transaction(*this);
        ok = createSchema();
        for (const char* name : kSchemaTables) {
            if (!ok)
                break;
            const QString table = QString::fromUtf8(name);
            if (table == QStringLiteral("作品"))
                continue;
            // Names come from the fixed schema list, never from data.
            const QString q = quoted(table);
            if (scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM main.%1)").arg(q)) != 0)
                continue;
            if (scalar(QStringLiteral("SELECT count(*) FROM seed.sqlite_master WHERE type = 'table' AND name = '%1'")
                           .arg(table)) != 1 ||
                scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM seed.%1)").arg(q)) != 1)
                continue;
            ok = exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM seed.%1").arg(q));
            if (ok)
                filled << table;
        }
        ok = ok && transaction.commit();
    }
    const QString why = lastError_;
    exec(QStringLiteral("DETACH DATABASE seed"));
    if (!ok)
        return fail(why);
    if (added)
        *added = filled;
    return true;
}

bool CharacterStore::exec(const QString& sql, const QVariantList& values)
{
    if (!isConnected())
        return fail(QStringLiteral("no database connection"));
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(handle(), utf8.constData(), static_cast<int>(utf8.size()), &raw, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle())));
    Statement stmt(raw);
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(stmt.get(), i + 1, values[i]))
            return fail(QString::fromUtf8(sqlite3_errmsg(handle())));
    }
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle())));
    ++generation_;
    return true;
}

bool CharacterStore::Open(const QString& statement, Access mode)
{
    return Open(statement, QVariant(), mode);
}

bool CharacterStore::Open(const QString& statement, const QVariant& value, Access mode)
{
    Close();
    if (!isConnected())
        return fail(QStringLiteral("no database connection"));

    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = statement.toUtf8();
    if (sqlite3_prepare_v2(handle(), utf8.constData(), static_cast<int>(utf8.size()), &raw, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle())));
    Statement stmt(raw);
    const int parameters = sqlite3_bind_parameter_count(stmt.get());
    if (parameters > 1)
        return fail(QStringLiteral("a statement takes at most one value"));
    if (parameters == 1 && !bind(stmt.get(), 1, value))
        return fail(QString::fromUtf8(sqlite3_errmsg(handle())));

    QStringList columns;
    const int columnCount = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columnCount; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(stmt.get(), c));

    QVector<QVector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        QVector<QVariant> row(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row[c] = columnValue(stmt.get(), c);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        return fail(QString::fromUtf8(sqlite3_errmsg(handle())));

    if (mode == Access::Write) {
        table_ = tableOf(statement);
        if (table_.isEmpty())
            return fail(QStringLiteral("a statement opened for writing must read one table"));
    } else {
        table_.clear();
    }
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    deleted_ = QVector<bool>(rows_.size(), false);
    dirty_ = QVector<bool>(columns_.size(), false);
    current_ = 0;
    adding_ = false;
    mode_ = mode;
    open_ = true;
    return true;
}

void CharacterStore::Close()
{
    open_ = false;
    adding_ = false;
    rows_.clear();
    deleted_.clear();
    columns_.clear();
    pending_.clear();
    dirty_.clear();
    original_.clear();
    editsDropped_ = false;
    table_.clear();
    current_ = 0;
}

int CharacterStore::columnIndex(const QString& column) const
{
    // Callers name columns as the schema spells them; the case-blind pass is
    // only for the odd caller that does not.
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c] == column)
            return c;
    }
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].compare(column, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

const QVariant* CharacterStore::cell(const QString& column) const
{
    if (!open_)
        return nullptr;
    const int c = columnIndex(column);
    if (c < 0) {
        // A misspelt column must not read as an empty field: say so where it shows.
        lastError_ = QStringLiteral("no such column: ") + column;
        qCritical().noquote() << "CharacterStore:" << lastError_ << "in" << columns_.join(',');
        return nullptr;
    }
    if (adding_)
        return &pending_[c];
    if (current_ >= rows_.size() || deleted_[current_])
        return nullptr;
    return &rows_[current_][c];
}

QVariant CharacterStore::field(const QString& column) const
{
    const QVariant* v = cell(column);
    return v ? *v : QVariant();
}

QString CharacterStore::text(const QString& column) const
{
    const QVariant* v = cell(column);
    if (!v || v->isNull())
        return {};
    return v->typeId() == QMetaType::QString ? *static_cast<const QString*>(v->constData()) : v->toString();
}

bool CharacterStore::isNull(const QString& column) const
{
    return field(column).isNull();
}

qint64 CharacterStore::id() const
{
    return field(QStringLiteral("id")).toLongLong();
}

void CharacterStore::dropEdits()
{
    // Fields written but not updated go with the row they were written to; the
    // next Update says so instead of reporting a write that never happened.
    if (dirty_.contains(true))
        editsDropped_ = true;
    if (!adding_ && !original_.isEmpty() && current_ < rows_.size())
        rows_[current_] = original_;
    original_.clear();
    adding_ = false;
    pending_.clear();
    dirty_.fill(false);
}

void CharacterStore::movenext()
{
    if (!open_)
        return;
    dropEdits();
    if (current_ < rows_.size())
        ++current_;
}

void CharacterStore::AddNew()
{
    if (!open_ || mode_ != Access::Write)
        return;
    dropEdits();
    adding_ = true;
    pending_ = QVector<QVariant>(columns_.size());
}

bool CharacterStore::setField(const QString& column, const QVariant& value)
{
    if (!open_ || mode_ != Access::Write)
        return fail(QStringLiteral("the cursor is not open for writing"));
    const int c = columnIndex(column);
    if (c < 0)
        return fail(QStringLiteral("no such column: ") + column);
    if (columns_[c].compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("id is assigned by the database"));
    if (adding_) {
        pending_[c] = value;
    } else {
        if (current_ >= rows_.size() || deleted_[current_])
            return fail(QStringLiteral("no current row"));
        if (original_.isEmpty())
            original_ = rows_[current_];
        rows_[current_][c] = value;
    }
    dirty_[c] = true;
    editsDropped_ = false;
    return true;
}

bool CharacterStore::Update()
{
    if (!open_ || mode_ != Access::Write)
        return fail(QStringLiteral("the cursor is not open for writing"));
    if (editsDropped_) {
        editsDropped_ = false;
        return fail(QStringLiteral("the fields written were dropped when the cursor moved"));
    }
    if (!adding_ && (current_ >= rows_.size() || deleted_[current_]))
        return fail(QStringLiteral("no current row"));
    QStringList names;
    QVariantList values;
    for (int c = 0; c < columns_.size(); ++c) {
        if (dirty_[c]) {
            names << columns_[c];
            values << (adding_ ? pending_[c] : rows_[current_][c]);
        }
    }
    if (adding_) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table_));
        } else {
            QStringList quotedNames, marks;
            for (const auto& n : names) {
                quotedNames << quoted(n);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(table_), quotedNames.join(','), marks.join(','));
        }
        if (!exec(sql, values))
            return false;
        // The new row becomes the current one, as it would in a keyset cursor.
        const int idColumn = columnIndex(QStringLiteral("id"));
        if (idColumn >= 0)
            pending_[idColumn] = static_cast<qlonglong>(sqlite3_last_insert_rowid(handle()));
        rows_.push_back(pending_);
        deleted_.push_back(false);
        current_ = rows_.size() - 1;
        adding_ = false;
        pending_.clear();
    } else {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const auto& n : names)
                sets << quoted(n) + QStringLiteral("=?");
            values << id();
            if (!exec(QStringLiteral("UPDATE %1 SET %2 WHERE id=?").arg(quoted(table_), sets.join(',')), values))
                return false;
        }
        original_.clear();
    }
    dirty_.fill(false);
    return true;
}

bool CharacterStore::Delete()
{
    if (!open_ || mode_ != Access::Write)
        return fail(QStringLiteral("the cursor is not open for writing"));
    if (adding_) {
        dropEdits();
        editsDropped_ = false;  // discarding the new row is what was asked
        return true;
    }
    if (current_ >= rows_.size() || deleted_[current_])
        return fail(QStringLiteral("no current row"));
    if (!exec(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(quoted(table_)), {id()}))
        return false;
    original_.clear();
    dirty_.fill(false);
    deleted_[current_] = true;
    return true;
}

CharacterStore::Transaction::Transaction(CharacterStore& store) : store_(store)
{
    active_ = store_.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

CharacterStore::Transaction::~Transaction()
{
    if (active_)
        store_.exec(QStringLiteral("ROLLBACK"));
}

bool CharacterStore::Transaction::commit()
{
    if (!active_)
        return false;
    active_ = false;
    if (store_.exec(QStringLiteral("COMMIT")))
        return true;
    store_.exec(QStringLiteral("ROLLBACK"));
    return false;
}

RowReader::RowReader(CharacterStore& store, const QString& statement, const QVariant& value) : store_(store)
{
    store_.Close();
    if (!store_.isConnected()) {
        fail(QStringLiteral("no database connection"));
        return;
    }
    const QByteArray utf8 = statement.toUtf8();
    if (sqlite3_prepare_v2(store_.handle(), utf8.constData(), static_cast<int>(utf8.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        fail(QString::fromUtf8(sqlite3_errmsg(store_.handle())));
        return;
    }
    const int parameters = sqlite3_bind_parameter_count(statement_);
    if (parameters > 1)
        fail(QStringLiteral("a statement takes at most one value"));
    else if (parameters == 1 && !bind(statement_, 1, value))
        fail(QString::fromUtf8(sqlite3_errmsg(store_.handle())));
}

RowReader::~RowReader()
{
    sqlite3_finalize(statement_);
}

bool RowReader::fail(const QString& message)
{
    if (error_.isEmpty())
        error_ = message;
    store_.lastError_ = error_;
    return false;
}

int RowReader::column(QStringView name)
{
    if (!statement_)
        return -1;
    for (int c = 0, n = sqlite3_column_count(statement_); c < n; ++c) {
        if (QString::fromUtf8(sqlite3_column_name(statement_, c)) == name)
            return c;
    }
    fail(QStringLiteral("no such column: ") + name.toString());
    return -1;
}

bool RowReader::next()
{
    if (!ok())
        return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(store_.handle())));
    return false;
}

bool RowReader::isNull(int column) const
{
    return column < 0 || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view RowReader::utf8(int column) const
{
    if (column < 0)
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string_view();
}

QString RowReader::text(int column) const
{
    const std::string_view s = utf8(column);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

qint64 RowReader::integer(int column) const
{
    return column < 0 ? 0 : sqlite3_column_int64(statement_, column);
}

bool isPatternBookTable(const QString& name)
{
    return name == QStringLiteral("常用词谱") || name == QStringLiteral("白香词谱") ||
           name == QStringLiteral("钦定词谱");
}

QString likeContains(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += '%';
    for (const QChar ch : text) {
        if (ch == '%' || ch == '_' || ch == '\\')
            escaped += '\\';
        escaped += ch;
    }
    escaped += '%';
    return escaped;
}

QString databasePassword()
{
    return databaseKey().key;
}

QString defaultDatabasePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lyrkabm.dll"));
}

}  // namespace quillora::store
