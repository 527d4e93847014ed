/*
 * Keeps preferences in an SQLite table, reading every usable row when the store opens and writing
 * single values back through one prepared upsert. openPrefStore() lets openFile() check the
 * layout, set the journal mode, create the table if needed and read the rows. A file that proves
 * not to be a readable store is renamed aside and the open is tried once more; other failures end
 * in a store that lives only in memory. After that, persist() writes a value and remembers the key
 * if that fails, and save() and the destructor retry the remembered keys. save() also moves the
 * write-ahead log into the main file.
 */
#include "platform/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Compared only after a statement fails to prepare, so a file with a higher version whose table
// still fits these statements is used as usual.
constexpr std::int64_t kSchemaVersion = 1;
// Used both for SQLite's own lock waits and for the retry loop in switchToWal().
constexpr int kBusyTimeoutMs = 5000;

// The version written here must match kSchemaVersion. IF NOT EXISTS: another
// process may create the table first.
constexpr const char* kCreateSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// readRow() takes these columns by position. The value column has no declared type, so a value
// keeps the storage class it was bound with, and readRow() can check that against kind.
constexpr const char* kSelectSql = "SELECT key, kind, value FROM prefs";
// Both kind and value are replaced, so a key can change its type.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Accepts null, which matters when an open fails without giving a handle.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Decides what openPrefStore() does next: Unreadable allows one rename and retry, Unwritable goes
// straight to memory.
enum class Failure {
    Unreadable,  // not a store we can read: move it aside and start over
    Unwritable,  // leave the file alone and keep preferences in memory
};

// code holds SQLite's result so that switchToWal() can recognise a busy database; errors built by
// hand keep the default.
struct OpenError {
    Failure kind;
    std::string reason;
    int code = SQLITE_ERROR;
};

// The result of one open attempt. Destroying it closes the connection, which is how a failed
// attempt lets go of the file before it is renamed.
struct Opened {
    DbPtr db;
    StmtPtr upsert;  // declared after db so it is finalized first
    std::vector<std::pair<std::string, engine::PrefValue>> rows;
    std::vector<std::string> notes;  // lines about single rows, logged once the open succeeds
    bool readOnly = false;
};

// Keys end up in log lines; keep each line a single line.
std::string quoteKey(std::string_view key) {
    // A newline in a key comes out as \x0a. Bytes from 0x80 up pass unchanged, so UTF-8 text stays
    // readable.
    std::string out = "'";
    // Must be unsigned: where char is signed, UTF-8 bytes would be negative and be escaped as
    // control characters.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '\'';
    return out;
}

// Only SQLite saying the bytes are bad justifies moving a file away. Locks, I/O
// errors and permissions may pass, and the file behind them is probably fine.
Failure classify(int rc) {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Unreadable
                                                                 : Failure::Unwritable;
}

// Call this right after the failure, because the next call on the connection replaces the message.
OpenError sqliteError(sqlite3* db, int rc) {
    return {classify(rc), sqlite3_errmsg(db), rc};
}

// Reads column 0 of the first row into whichever outputs are not null. An empty result means
// success; a query that yields no row counts as a failure.
std::optional<OpenError> queryOne(sqlite3* db, const char* sql, std::int64_t* asInt,
                                  std::string* asText) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            if (asInt) *asInt = sqlite3_column_int64(raw, 0);
            if (asText) {
                // The text belongs to the statement and dies with it, so it is copied here.
                const auto* text = sqlite3_column_text(raw, 0);
                *asText = text ? reinterpret_cast<const char*>(text) : "";
            }
            return std::nullopt;
        }
    }
    return sqliteError(db, rc);
}

// Leaving rollback mode needs an exclusive lock, and SQLite skips the busy
// handler where waiting could deadlock (several processes opening a new file).
std::optional<OpenError> switchToWal(sqlite3* db, std::string& mode) {
    using namespace std::chrono_literals;
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        // SQLite can refuse the switch without an error; mode then names the journal mode still in
        // force, and the caller has to look at it.
        auto e = queryOne(db, "PRAGMA journal_mode = WAL", nullptr, &mode);
        if (!e || (e->code & 0xff) != SQLITE_BUSY) return e;
        // Checked after the attempt, so there is at least one try. An attempt may itself wait for
        // the busy timeout, so the total can run past the deadline.
        if (std::chrono::steady_clock::now() > giveUp) return e;
        std::this_thread::sleep_for(5ms);
    }
}

const char* storageName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

// Adds the row to out.rows or leaves a note saying why not. A bad row never fails the open, and it
// stays in the file.
void readRow(sqlite3_stmt* s, const std::string& fileName, Opened& out) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    if (!keyText) {
        out.notes.push_back("prefs: skipped a row without a key in " + fileName);
        return;
    }
    // The byte count, unlike a terminator, keeps any NUL characters inside the key.
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    auto skip = [&](const std::string& why) {
        out.notes.push_back("prefs: skipped " + quoteKey(key) + " in " + fileName + ": " + why);
    };

    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
        skip(std::string("its kind is ") + storageName(sqlite3_column_type(s, 1)));
        return;
    }
    // Kept at 64 bits so that a huge number cannot be cut down to a valid kind.
    std::int64_t kind = sqlite3_column_int64(s, 1);
    // Taken before the value is read, since the column accessors may convert the value and make
    // its type meaningless.
    int type = sqlite3_column_type(s, 2);
    auto wrongType = [&](const char* expected) {
        skip(std::string("value is ") + storageName(type) + ", expected " + expected);
    };

    if (kind == static_cast<int>(engine::PrefKind::Int)) {
        if (type != SQLITE_INTEGER) return wrongType("an integer");
        std::int64_t v = sqlite3_column_int64(s, 2);
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        // A stored 3000000000 loads as 2147483647. The file keeps its number until the key is
        // written again.
        if (v < lo || v > hi) {
            std::int64_t clamped = v < lo ? lo : hi;
            out.notes.push_back("prefs: " + quoteKey(key) + " in " + fileName + " holds " +
                                std::to_string(v) + ", outside the 32-bit range; using " +
                                std::to_string(clamped));
            v = clamped;
        }
        out.rows.emplace_back(std::move(key), static_cast<std::int32_t>(v));
    } else if (kind == static_cast<int>(engine::PrefKind::Float)) {
        float f;
        if (type == SQLITE_FLOAT) {
            double d = sqlite3_column_double(s, 2);
            // Converting a finite double beyond the float range is undefined, so 1e300 becomes
            // FLT_MAX. Infinities convert properly and are let through.
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%.17g", d);
                out.notes.push_back("prefs: " + quoteKey(key) + " in " + fileName + " holds " +
                                    shown + ", outside the float range; clamped");
                d = d < 0 ? -FLT_MAX : FLT_MAX;
            }
            f = static_cast<float>(d);
        } else if (type == SQLITE_NULL) {
            f = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else {
            return wrongType("a real");
        }
        out.rows.emplace_back(std::move(key), f);
    } else if (kind == static_cast<int>(engine::PrefKind::Text)) {
        if (type != SQLITE_TEXT) return wrongType("text");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        std::string v(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
        out.rows.emplace_back(std::move(key), std::move(v));
    } else {
        skip("unknown kind " + std::to_string(kind));
    }
}

// Works from harmless to lasting: read the header, test the layout, then change the journal mode
// and create the table, and read the rows last. On failure out may still hold an open connection,
// which the caller must drop before touching the file.
std::optional<OpenError> openFile(const fs::path& file, Opened& out) {
    const std::string fileName = file.string();
    sqlite3* db = nullptr;
    // Extended result codes are on from the start, so comparisons with primary codes have to mask
    // the low byte.
    int rc = sqlite3_open_v2(fileName.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    // SQLite usually returns a handle even when opening fails, and it must be closed too, so it is
    // owned before rc is checked.
    out.db.reset(db);
    if (rc != SQLITE_OK) {
        return OpenError{Failure::Unwritable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file may come from anywhere: nothing in its schema gets to run.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Until the file proves to be ours, closing must not fold a stale log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    out.readOnly = sqlite3_db_readonly(db, "main") == 1;

    // Check the layout before changing anything, so a file moved aside keeps its bytes.
    std::int64_t version = 0;
    std::int64_t objects = 0;
    // Opening does not read the contents yet. A file that is no database is first noticed by these
    // queries, as SQLITE_NOTADB.
    if (auto e = queryOne(db, "PRAGMA user_version", &version, nullptr)) return e;
    if (auto e = queryOne(db, "SELECT count(*) FROM sqlite_schema", &objects, nullptr)) return e;
    // True for a new or empty file. A database holding only other tables is not fresh: the select
    // then fails to prepare and the file is moved aside.
    const bool fresh = objects == 0;
    if (out.readOnly && fresh) return OpenError{Failure::Unwritable, "the file is read-only"};

    auto prepare = [&](const char* sql, StmtPtr& stmt) -> std::optional<OpenError> {
        sqlite3_stmt* raw = nullptr;
        // The persistent flag tells SQLite the statement will be kept for long, as the upsert is
        // for the life of the store.
        int prc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        stmt.reset(raw);
        if (prc == SQLITE_OK) return std::nullopt;
        if (version > kSchemaVersion) {
            // A newer game's store: leave it to that game rather than discard it.
            return OpenError{Failure::Unwritable,
                             "written by a newer version (schema " + std::to_string(version) + ")"};
        }
        // Our SQL is fixed, so a plain error here means the tables are not ours.
        if ((prc & 0xff) == SQLITE_ERROR) {
            return OpenError{Failure::Unreadable,
                             std::string("unexpected layout: ") + sqlite3_errmsg(db)};
        }
        // Locks, I/O errors and corruption say nothing about the layout, so they are sorted by
        // code.
        return sqliteError(db, prc);
    };
    StmtPtr select;
    // Preparing both statements is the layout test: a missing table or column shows up here,
    // before anything is written.
    if (!fresh) {
        if (auto e = prepare(kSelectSql, select)) return e;
        if (auto e = prepare(kUpsertSql, out.upsert)) return e;
    }

    if (!out.readOnly) {
        std::string mode;
        if (auto e = switchToWal(db, mode)) return e;
        if (mode != "wal") {
            out.notes.push_back("prefs: " + fileName +
                                " cannot use a write-ahead log (journal mode " + mode +
                                "); each write is still saved on its own");
        }
        // With a write-ahead log, commits then skip the disk sync, so the latest writes can be
        // lost in a power cut until save() runs.
        rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return sqliteError(db, rc);
    }
    if (fresh) {
        rc = sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Taken before the ROLLBACK, which would replace the message.
            OpenError e = sqliteError(db, rc);
            // Ends the transaction if the script failed after BEGIN. If BEGIN itself failed there
            // is nothing to roll back, so the result is ignored.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return e;
        }
        // These could not be prepared earlier because the table did not exist.
        if (auto e = prepare(kSelectSql, select)) return e;
        if (auto e = prepare(kUpsertSql, out.upsert)) return e;
    }

    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) readRow(select.get(), fileName, out);
    // Any other end means the read broke off. The rows so far are dropped with the attempt rather
    // than passed on as a full set.
    if (rc != SQLITE_DONE) return sqliteError(db, rc);
    // The file is known to be ours now, so closing may checkpoint the log again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

// Appends to the whole name and keeps the extension: prefs.db with -wal gives prefs.db-wal.
fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// SQLite finds these files by adding the suffix to the database name, so they have to be renamed
// along with it.
constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};

// Precise only to the second, so names can repeat; moveAside() adds a counter then.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Looks at links themselves, so a dangling link counts as taken. Sidecar names count too, or a
// leftover log could end up beside the moved database.
bool taken(const fs::path& p) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(p, ec))) return true;
    for (auto s : kSidecars) {
        if (fs::exists(fs::symlink_status(withSuffix(p, s), ec))) return true;
    }
    return false;
}

// Renames the file and its sidecars out of the way; returns the new name or sets `error`.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const fs::path base = withSuffix(file, ".corrupt-" + utcStamp());
    fs::path aside = base;
    // The first name has no counter; if it is taken, -2 is tried, then -3.
    for (int n = 2; taken(aside); ++n) aside = withSuffix(base, "-" + std::to_string(n));

    std::error_code ec;
    // The main file goes first, so a failure here leaves everything as it was.
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename it to " + aside.string() + ": " + ec.message();
        return std::nullopt;
    }
    // A stale log left next to a fresh file would be replayed into it.
    for (auto s : kSidecars) {
        fs::path from = withSuffix(file, s);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(aside, s), ec);
        if (!ec) continue;
        // A sidecar that cannot be moved is deleted, since losing it is better than leaving it for
        // the new file. If that fails too, the caller gets an error although the main file has
        // already moved.
        std::error_code removeError;
        fs::remove(from, removeError);
        if (removeError) {
            error = "cannot move " + from.string() + " away: " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

// Passes a loaded value to the setter for its type; used to fill the in-memory store when the file
// is read-only.
void put(engine::PrefStore& store, const std::string& key, const engine::PrefValue& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                store.setInt(key, v);
            } else if constexpr (std::is_same_v<T, float>) {
                store.setFloat(key, v);
            } else {
                store.setString(key, v);
            }
        },
        value);
}

}  // namespace

// Every return hands back a store, so callers need no null check. Failures appear as a warning in
// the log and as preferences that do not outlast the session.
std::unique_ptr<engine::PrefStore> openPrefStore(const fs::path& file, engine::Log& log) {
    auto inMemory = [&](const std::string& reason) {
        log.warn("prefs: cannot keep preferences at " + file.string() + " (" + reason +
                 "); changes will last only this session");
        return std::make_unique<engine::MemoryPrefStore>();
    };
    try {
        std::error_code ec;
        const fs::path folder = file.parent_path();
        // A bare file name has an empty parent, meaning the current folder, so there is nothing to
        // create.
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) {
                return inMemory("cannot create folder " + folder.string() + ": " + ec.message());
            }
        }
        if (fs::is_directory(file, ec)) return inMemory("it is a folder");

        // Runs at most twice: only the first attempt may move the file, and any error in the
        // second ends in memory.
        for (int attempt = 0;; ++attempt) {
            std::optional<OpenError> error;
            {
                Opened opened;
                error = openFile(file, opened);
                if (!error) {
                    for (const auto& note : opened.notes) log.write(note);
                    if (opened.readOnly) {
                        // The stored values are still loaded, but changes to them stay in memory.
                        auto memory = inMemory("the file is read-only");
                        for (const auto& [key, value] : opened.rows) put(*memory, key, value);
                        return memory;
                    }
                    // The store takes over both raw handles, and its destructor releases them.
                    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(
                        opened.db.release(), opened.upsert.release(), file, log));
                    for (auto& [key, value] : opened.rows) store->loadValue(key, std::move(value));
                    return store;
                }
            }  // closed before anything is renamed
            if (error->kind == Failure::Unwritable || attempt > 0) return inMemory(error->reason);
            std::string moveError;
            auto aside = moveAside(file, moveError);
            if (!aside) return inMemory(error->reason + "; " + moveError);
            log.warn("prefs: " + file.string() + " is not a readable preference store (" +
                     error->reason + "); moved it to " + aside->string() +
                     " and started a fresh one");
        }
    } catch (const std::exception& e) {
        return inMemory(e.what());
    }
}

SqlitePrefStore::SqlitePrefStore(sqlite3* db, sqlite3_stmt* upsert, fs::path file, engine::Log& log)
    : db_(db), upsert_(upsert), file_(std::move(file)), log_(log) {}

// Gives failed writes a last chance while the statement still exists. The statement must be
// finalized before the close, or SQLite would keep the connection open behind it.
SqlitePrefStore::~SqlitePrefStore() {
    retryFailedWrites();
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);  // the last connection checkpoints and removes the log
}

// Runs one upsert as its own transaction and returns true only if it completed. error may be null
// when the caller does not need the reason.
bool SqlitePrefStore::write(const std::string& key, const engine::PrefValue& value,
                            std::string* error) {
    sqlite3_stmt* s = upsert_;
    // SQLITE_STATIC means SQLite does not copy the bytes, so key and value must stay alive until
    // the bindings are cleared below.
    int rc = sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, static_cast<int>(engine::prefKind(value)));
    if (rc == SQLITE_OK) {
        rc = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    return sqlite3_bind_int64(s, 3, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    // Every float fits exactly in a double, so it reads back unchanged. NaN is
                    // stored as NULL, which readRow() turns back into NaN.
                    return sqlite3_bind_double(s, 3, static_cast<double>(v));
                } else {
                    return sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_STATIC,
                                               SQLITE_UTF8);
                }
            },
            value);
        if (rc != SQLITE_OK && error) *error = sqlite3_errstr(rc);
    } else if (error) {
        *error = sqlite3_errstr(rc);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(db_);
    }
    // Done on failure too: it releases the statement's locks and readies it for the next write.
    // Clearing the bindings drops the pointers into the caller's strings.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}

void SqlitePrefStore::persist(const std::string& key, const engine::PrefValue& value) {
    std::string error;
    if (write(key, value, &error)) {
        failing_.erase(key);
    } else if (failing_.insert(key).second) {
        log_.warn("prefs: could not save " + quoteKey(key) + " to " + file_.string() + ": " +
                  error);
    }
}

// Writes the value the key has now, not the one that failed. A key that no longer has a value is
// just dropped from the set.
void SqlitePrefStore::retryFailedWrites() {
    for (auto it = failing_.begin(); it != failing_.end();) {
        auto value = find(*it);
        if (value && !write(*it, *value, nullptr)) return;  // same cause for the rest, likely
        // erase() returns the next element, which is why the loop header has no increment.
        it = failing_.erase(it);
    }
}

void SqlitePrefStore::save() {
    retryFailedWrites();
    // Commits under NORMAL skip the sync; a full checkpoint under FULL moves every
    // write into the main file and syncs it.
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    // The checkpoint waits for other connections up to the busy timeout. Without a write-ahead log
    // it does nothing and reports success.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    // Copied before the next statement, which would replace the message.
    std::string error = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        saveFailing_ = false;
    } else if (!saveFailing_) {
        // Only the first failure in a row is logged; a successful flush clears the flag so that a
        // later one is reported again.
        saveFailing_ = true;
        log_.warn("prefs: could not flush " + file_.string() + ": " + error);
    }
}

}  // namespace platform
