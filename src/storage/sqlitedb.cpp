/*
 * Wraps the SQLite C API: Database owns one connection, runs plain SQL, prepares one-off
 * statements and keeps a per-connection cache of reusable ones, and turns every failing result
 * code into a DatabaseError with a Spanish message. Statement is a move-only handle that either
 * finalizes its sqlite3_stmt or, for cached ones, only resets it and clears its bindings.
 * Savepoint opens a named SQLite savepoint that is rolled back unless committed. The "es"
 * collation registered on open compares UTF-8 text with a Spanish QCollator.
 */
#include "sqlitedb.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

namespace veltaro {

namespace {

// SQLite callback for the "es" collation: the byte slices are not null-terminated, so their
// lengths are passed to fromUtf8, and the collator's negative, zero or positive result is handed
// back as the ordering.
int compareSpanish(void *arg, int lenA, const void *a, int lenB, const void *b)
{
    auto *collator = static_cast<QCollator *>(arg);
    const QString sa = QString::fromUtf8(static_cast<const char *>(a), lenA);
    const QString sb = QString::fromUtf8(static_cast<const char *>(b), lenB);
    return collator->compare(sa, sb);
}

// Called by SQLite when the collation is replaced or the connection closes, so the QCollator
// created in open is deleted by SQLite, not by Database.
void destroyCollator(void *arg)
{
    delete static_cast<QCollator *>(arg);
}

// Makes each savepoint name unique within the process ("vsp1", "vsp2", …), so nested savepoints
// never share a name.
int savepointCounter = 0;

} // namespace

QString sqliteMessage(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff
    // gives SQLITE_CONSTRAINT (19).
    switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
        // The inner switch compares the full extended code, which only reaches here because open
        // turns extended result codes on.
        switch (code) {
        case SQLITE_CONSTRAINT_NOTNULL: return QStringLiteral("Falta un valor obligatorio.");
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: return QStringLiteral("Ya existe una fila con esa identidad.");
        case SQLITE_CONSTRAINT_FOREIGNKEY: return QStringLiteral("La fila hace referencia a datos que no existen.");
        default: return QStringLiteral("Los datos no cumplen una restricción de la base de datos.");
        }
    case SQLITE_FULL: return QStringLiteral("El disco está lleno.");
    case SQLITE_READONLY: return QStringLiteral("El archivo de trabajo es de solo lectura.");
    case SQLITE_IOERR: return QStringLiteral("Error de lectura o escritura en el disco.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("La base de datos del plan está dañada.");
    case SQLITE_CANTOPEN: return QStringLiteral("No se puede abrir el archivo de trabajo.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("La base de datos del plan está bloqueada.");
    case SQLITE_NOMEM: return QStringLiteral("No hay memoria suficiente.");
    case SQLITE_TOOBIG: return QStringLiteral("El dato es demasiado grande.");
    case SQLITE_ERROR: return QStringLiteral("La instrucción no es válida para la base de datos del plan.");
    default: return QStringLiteral("Error de la base de datos del plan (código %1).").arg(code);
    }
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_owned(other.m_owned)
{
    // Nulling the source's handle makes its destructor's release do nothing, so the statement is
    // finalized or reset exactly once.
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_owned = other.m_owned;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

// Cached statements stay in the connection's cache, so finalizing them would leave a dangling
// pointer there; they are only reset and unbound so the next user starts from a clean state.
void Statement::release()
{
    if (!m_stmt)
        return;
    if (m_owned) {
        sqlite3_finalize(m_stmt);
    } else {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_stmt = nullptr;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    // Both a null QVariant and an invalid, default-constructed one bind SQL NULL.
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
            // Every integer type is widened to 64 bits, so a stored int and a stored qlonglong
            // read back alike.
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes now, which is needed because bytes is
            // destroyed when this case ends.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        // Every other type, QString included, is bound as UTF-8 text through toString.
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db->raise(QStringLiteral("parámetro"), rc);
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The extended code is read before the reset so it reports the failed step.
    const int ext = sqlite3_extended_errcode(m_db->handle());
    sqlite3_reset(m_stmt);
    // raise always throws, so a failing step never returns.
    m_db->raise(QString::fromUtf8(sqlite3_sql(m_stmt)), ext);
}

void Statement::run()
{
    // Steps until SQLITE_DONE, dropping any rows; the reset afterwards lets the same statement be
    // run again.
    while (step()) {
    }
    sqlite3_reset(m_stmt);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

bool Statement::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

qint64 Statement::int64(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double Statement::real(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

QString Statement::text(int i) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    // A NULL column gives a null QString; the byte count comes after the text call so it measures
    // the UTF-8 form.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i)) : QString();
}

QByteArray Statement::blob(int i) const
{
    const void *p = sqlite3_column_blob(m_stmt, i);
    return p ? QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, i)) : QByteArray();
}

QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(int64(i)));
    case SQLITE_FLOAT: return QVariant(real(i));
    case SQLITE_TEXT: return QVariant(text(i));
    case SQLITE_BLOB: return QVariant(blob(i));
    default: return QVariant();
    }
}

Database::~Database()
{
    close();
}

void Database::open(const QString &path, bool create)
{
    // Reopening first closes the previous connection, finalizing its cached statements.
    close();
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails; it carries the error detail and
        // must still be closed.
        const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        if (db)
            sqlite3_close(db);
        throw DatabaseError(QStringLiteral("No se puede abrir la base de datos del plan: %1")
                                .arg(sqliteMessage(rc)),
                            detail);
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    // Ownership of the collator passes to SQLite, which frees it through destroyCollator.
    auto *collator = new QCollator(QLocale(QLocale::Spanish, QLocale::Spain));
    collator->setCaseSensitivity(Qt::CaseSensitive);
    sqlite3_create_collation_v2(m_db, "es", SQLITE_UTF8, collator, compareSpanish, destroyCollator);
    // Foreign-key enforcement is a per-connection setting, so it is switched on at every open.
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

void Database::close()
{
    if (!m_db)
        return;
    // Cached statements are finalized before the connection is closed, and the column-name cache
    // is dropped because it belongs to this connection.
    for (sqlite3_stmt *s : std::as_const(m_cache))
        sqlite3_finalize(s);
    m_cache.clear();
    m_columns.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

void Database::exec(const QString &sql)
{
    char *err = nullptr;
    // sqlite3_exec runs every statement in the text in turn and stops at the first error; its
    // message is freed here because the thrown error uses sqlite3_errmsg instead.
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (err)
        sqlite3_free(err);
    if (rc != SQLITE_OK)
        raise(sql, sqlite3_extended_errcode(m_db));
}

Statement Database::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &stmt, nullptr);
    if (rc != SQLITE_OK)
        raise(sql, sqlite3_extended_errcode(m_db));
    // Owned: finalized when the returned Statement is destroyed.
    return Statement(this, stmt, true);
}

// The cache is keyed by the exact SQL text, so texts that differ only in spacing are prepared and
// kept separately; each stays prepared until close.
Statement Database::cached(const QString &sql)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd())
        return Statement(this, it.value(), false);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), utf8.size(), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK)
        raise(sql, sqlite3_extended_errcode(m_db));
    m_cache.insert(sql, stmt);
    return Statement(this, stmt, false);
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::tableExists(const QString &table)
{
    // step returns true only when the table has a row in sqlite_master; the one-off statement is
    // finalized when s goes out of scope.
    Statement s = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
    s.bind(1, table);
    return s.step();
}

QStringList Database::columnNames(const QString &table)
{
    QStringList names;
    Statement s = prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    s.bind(1, table);
    while (s.step())
        names << s.text(0);
    return names;
}

const QStringList &Database::cachedColumnNames(const QString &table)
{
    auto it = m_columns.find(table);
    if (it == m_columns.end())
        it = m_columns.insert(table, columnNames(table));
    return *it;
}

void Database::raise(const QString &what, int code) const
{
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    Q_UNUSED(what);
    throw DatabaseError(sqliteMessage(code), detail);
}

QString Database::quoted(const QString &identifier)
{
    QString q = identifier;
    // Embedded double quotes are doubled: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

Savepoint::Savepoint(Database &db) : m_db(db), m_name(QStringLiteral("vsp%1").arg(++savepointCounter))
{
    m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
}

Savepoint::~Savepoint()
{
    if (!m_done) {
        try {
            // Any failure of the rollback is swallowed here, so leaving a scope without committing
            // never throws.
            rollback();
        } catch (...) {
            // A destructor must not throw; the connection reports the failure on its next use.
        }
    }
}

void Savepoint::commit()
{
    // m_done is set only after RELEASE succeeds, so a failed commit leaves the destructor to roll
    // back.
    m_db.exec(QStringLiteral("RELEASE ") + m_name);
    m_done = true;
}

void Savepoint::rollback()
{
    // Set before running SQL so that a failing rollback is not tried again by the destructor.
    m_done = true;
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE that follows
    // removes it from the savepoint stack.
    m_db.exec(QStringLiteral("ROLLBACK TO ") + m_name + QStringLiteral("; RELEASE ") + m_name);
}

} // namespace veltaro
