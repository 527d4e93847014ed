#pragma once
// Preferences kept in one SQLite database file. Every write is its own WAL
// transaction, so a write that returned survives the process being killed;
// save() additionally checkpoints with a full sync.

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// Opens (creating folders and file if needed) the store at `file`. Never throws.
// A file that is not a readable store is renamed to "<file>.corrupt-<UTC time>"
// and a fresh store takes its place; when nothing can be written there, the
// result is an in-memory store. Either case writes one line to `log`, which
// must outlive the returned store.
std::unique_ptr<engine::PrefStore> openPrefStore(const std::filesystem::path& file,
                                                 engine::Log& log);

// Made only by openPrefStore, which fills it from the file.
class SqlitePrefStore : public engine::PrefStore {
public:
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    void save() override;
    const std::filesystem::path& file() const { return file_; }

private:
    friend std::unique_ptr<engine::PrefStore> openPrefStore(const std::filesystem::path&,
                                                            engine::Log&);
    // Takes ownership of both handles.
    SqlitePrefStore(sqlite3* db, sqlite3_stmt* upsert, std::filesystem::path file,
                    engine::Log& log);

    void persist(const std::string& key, const engine::PrefValue& value) override;
    bool write(const std::string& key, const engine::PrefValue& value, std::string* error);
    void retryFailedWrites();

    sqlite3* db_;
    sqlite3_stmt* upsert_;
    std::filesystem::path file_;
    engine::Log& log_;
    // Keys whose last write did not reach the file: logged once, retried by save() and on close.
    std::set<std::string> failing_;
    bool saveFailing_ = false;
};

}  // namespace platform
