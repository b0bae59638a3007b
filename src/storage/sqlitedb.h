#pragma once

#include "errors.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace veltaro {

class Database;

// A prepared statement. Owns its sqlite3_stmt unless it comes from the connection's cache, in
// which case it is only reset when this object goes away.
class Statement
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // Binds 1-based parameters. A null QVariant binds NULL.
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    // Advances; true while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    bool isNull(int i) const;
    qint64 int64(int i) const;
    double real(int i) const;
    QString text(int i) const;
    QByteArray blob(int i) const;
    // The value with the column's stored type: qlonglong, double, QString, QByteArray or null.
    QVariant value(int i) const;

    sqlite3_stmt *handle() const { return m_stmt; }

private:
    friend class Database;
    Statement(Database *db, sqlite3_stmt *stmt, bool owned) : m_db(db), m_stmt(stmt), m_owned(owned) {}
    void release();

    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_owned = true;
};

// One SQLite connection. Registers the Spanish collation "es" used wherever names are ordered.
class Database
{
public:
    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (or creates, when create is true) the database file. Throws DatabaseError.
    void open(const QString &path, bool create = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    // Runs one or more statements without parameters.
    void exec(const QString &sql);
    Statement prepare(const QString &sql);
    // A statement kept prepared for the life of the connection (for statements run per row).
    Statement cached(const QString &sql);

    qint64 lastInsertId() const;
    int changes() const;
    bool tableExists(const QString &table);
    QStringList columnNames(const QString &table);
    // The same, read once per table for the life of the connection (the plan's schema only
    // changes while it is being opened).
    const QStringList &cachedColumnNames(const QString &table);

    sqlite3 *handle() const { return m_db; }

    // Turns the last error into a Spanish message; what says what was being done.
    [[noreturn]] void raise(const QString &what, int code) const;

    // Quotes an identifier for SQL text ("3D", "Año").
    static QString quoted(const QString &identifier);

private:
    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QString, sqlite3_stmt *> m_cache;
    QHash<QString, QStringList> m_columns;
};

// A SQLite savepoint that rolls back unless committed. Savepoints nest, so a post and every
// cascade it triggers can be undone as one.
class Savepoint
{
public:
    explicit Savepoint(Database &db);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;
    void commit();
    void rollback();

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
};

// The Spanish message for a SQLite result code.
QString sqliteMessage(int code);

} // namespace veltaro
