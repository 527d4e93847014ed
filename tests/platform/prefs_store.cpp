/*
 * Tests the SQLite preference store through openPrefStore and the PrefStore interface, in a new
 * temporary folder per test. The usual path is to write, reset() the store to close it, open it
 * again and compare; the log is checked alongside, since a clean run must add no line. The first
 * part covers exact values, durability, failed writes and several processes, the second files that
 * get moved aside, the third places where the store falls back to memory. Forked children answer
 * by exit status or pipe and leave with _exit, so they never run the fixture's clean-up.
 */
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::PrefValue;

std::string readBytes(const fs::path& p) {
    // A file that cannot be opened gives an empty string, the same as an empty file, so existence
    // has to be checked separately.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on. The folder must exist; a failed open goes unnoticed.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    // A fixed seed gives the same bytes on each run, so a failing case can be repeated.
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(rng());
    return out;
}

// Runs SQL straight on a file, as another program (or a hand edit) would.
void sqlOn(const fs::path& file, const char* sql) {
    // sqlite3_open creates a missing file, which the makers of foreign databases below rely on.
    // sqlite3_exec runs the statements of the string in turn and stops at the first error.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

bool isSqlite(const engine::PrefStore& s) {
    return dynamic_cast<const platform::SqlitePrefStore*>(&s) != nullptr;
}
bool isMemory(const engine::PrefStore& s) {
    return dynamic_cast<const engine::MemoryPrefStore*>(&s) != nullptr;
}

std::vector<std::string> linesContaining(const engine::Log& log, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& line : log.recent()) {
        if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
}

// Kills and reaps a forked child if the test leaves early.
struct Child {
    pid_t pid = -1;
    ~Child() {
        // pid is -1 before a fork and after wait(), and kill(-1) would signal every process this
        // user may signal. In the forked child itself pid is 0, so nothing happens there either.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        // Once reaped, the number may be given to another process, so the destructor must not use
        // it.
        pid = -1;
        return status;
    }
};

// Runs `body` in a child process that file permissions apply to (root drops to
// nobody). Returns the child's exit status; 77 means it could not be arranged.
int runUnprivileged(const fs::path& dir, const std::function<void()>& body) {
    // Text still in the buffer would be copied by fork and printed by both processes.
    std::fflush(stdout);
    Child child{fork()};
    if (child.pid < 0) return -1;
    if (child.pid == 0) {
        // The group goes first: after setuid the process has lost the right to change it. A run
        // that does not start as root has nothing to drop.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        // mkdtemp makes its folder accessible to the owner alone, so callers must open up the
        // parent folders first, or the child lands here and the test is skipped.
        if (access(dir.c_str(), X_OK) != 0) _exit(77);
        body();
        std::fflush(stdout);
        // Failures recorded in the child are unknown to the parent's gtest, so they travel as the
        // exit status.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = child.wait();
    // A child killed by a signal gives 128 plus the signal number, as shells do, so a crash cannot
    // pass for 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class SqlitePrefs : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "brk-prefs-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        folder_ = dir_ / "config" / "brakenridge";  // missing folders get created
        file_ = folder_ / "prefs.db";
        log_.silence();
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Each call logs to the same log_, so line counts in a test add up over its reopenings.
    std::unique_ptr<engine::PrefStore> open() { return platform::openPrefStore(file_, log_); }

    // Lists moved-aside files, including their -wal and -shm companions. Sorting makes two
    // listings comparable, as directory order is unspecified. folder_ must exist, or the iterator
    // throws.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder_)) {
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) {
                out.push_back(e.path());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_, folder_, file_;
    engine::Log log_;
};

void expectSame(const PrefValue& want, const std::optional<PrefValue>& got,
                const std::string& key) {
    SCOPED_TRACE("key " + key);
    ASSERT_TRUE(got.has_value());
    // The type must match first: std::get on the wrong alternative would throw.
    ASSERT_EQ(want.index(), got->index());
    if (const auto* f = std::get_if<float>(&want)) {
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*f),
                  std::bit_cast<std::uint32_t>(std::get<float>(*got)));
    } else {
        EXPECT_EQ(want, *got);
    }
}

TEST_F(SqlitePrefs, EveryValueReadsBackExactlyAfterReopen) {
    // Strings with a NUL inside are given a length; without it they would end at the NUL and the
    // case would test nothing.
    const std::vector<std::pair<std::string, PrefValue>> values = {
        {"zero", 0},
        {"minusOne", -1},
        {"intMin", std::numeric_limits<std::int32_t>::min()},
        {"intMax", std::numeric_limits<std::int32_t>::max()},
        {"tenth", 0.1f},
        {"negZero", -0.0f},
        {"whole", 3.0f},
        {"fltMax", FLT_MAX},
        {"fltMinNeg", -FLT_MIN},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"negInf", -std::numeric_limits<float>::infinity()},
        {"empty", std::string()},
        {"quotes", std::string("it's \"quoted\"")},
        {"injection", std::string("x'); DROP TABLE prefs; --")},
        {"newlines", std::string("line one\nline two\r\n")},
        {"unicode", std::string("Z\u00fcrich \u2014 \u65e5\u672c \U0001F697")},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
        // Keys are case-sensitive and may be anything.
        {"Volume", 1},
        {"volume", 0.5f},
        {"VOLUME", std::string("loud")},
        {"", 42},
        {"key with 'quote'\n", 7},
        {std::string("k\0ey", 4), 8},
    };
    auto store = open();
    ASSERT_TRUE(isSqlite(*store));
    for (const auto& [key, value] : values) {
        // Picks the setter that matches the type held in the variant, so each value goes in
        // through its own typed call.
        std::visit(
            [&, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) store->setInt(key, v);
                if constexpr (std::is_same_v<T, float>) store->setFloat(key, v);
                if constexpr (std::is_same_v<T, std::string>) store->setString(key, v);
            },
            value);
    }
    // NaN is not equal to itself, so it stays out of the table and is checked with isnan. It
    // accounts for the + 1 in the size check.
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());

    store.reset();
    store = open();
    ASSERT_TRUE(isSqlite(*store));
    EXPECT_EQ(store->all().size(), values.size() + 1);
    for (const auto& [key, value] : values) expectSame(value, store->find(key), key);
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 0.f)));
    // gtest evaluates the message only on failure, so front() is not called on an empty log.
    EXPECT_EQ(log_.totalLines(), 0u) << log_.recent().front();
}

TEST_F(SqlitePrefs, AnotherTypeReplacesTheValueAndOthersReadAsDefault) {
    auto store = open();
    store->setInt("speed", 5);
    // Same key, new type: the string takes the place of the int, which is why the store ends with
    // 2 entries and not 3.
    store->setString("speed", "fast");
    store->setFloat("gain", 0.25f);
    store.reset();

    store = open();
    EXPECT_EQ(store->getString("speed"), "fast");
    EXPECT_EQ(store->getInt("speed", -1), -1);
    EXPECT_EQ(store->getFloat("speed", -1.f), -1.f);
    EXPECT_EQ(store->getInt("gain", 9), 9);
    EXPECT_EQ(store->getString("gain", "none"), "none");
    EXPECT_EQ(store->getInt("missing", 7), 7);
    // Differs from "speed" in case alone, so it must count as missing.
    EXPECT_EQ(store->getInt("Speed", 3), 3);
    EXPECT_EQ(store->all().size(), 2u);
}

std::string sigkillKey(std::int32_t i) {
    return "k" + std::to_string(i);
}

void writeSigkillValue(engine::PrefStore& s, std::int32_t i) {
    // The type rotates with i, so each key's expected value can be rebuilt from its number: 4
    // gives the float 1.0, 5 gives the string "v5".
    switch (i % 3) {
        case 0:
            s.setInt(sigkillKey(i), i);
            break;
        case 1:
            s.setFloat(sigkillKey(i), static_cast<float>(i) * 0.25f);
            break;
        default:
            s.setString(sigkillKey(i), "v" + std::to_string(i));
            break;
    }
}

bool readInt(int fd, std::int32_t& out) {
    char* p = reinterpret_cast<char*>(&out);
    std::size_t got = 0;
    while (got < sizeof out) {
        // read may return part of the int, so the loop collects until it is complete. End of pipe
        // or an error gives false, and a partial number is dropped.
        ssize_t n = read(fd, p + got, sizeof out - got);
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST_F(SqlitePrefs, EveryReportedWriteSurvivesSigkill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(stdout);
    Child child{fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        close(fds[0]);
        engine::Log log;
        log.silence();
        auto store = platform::openPrefStore(file_, log);
        for (std::int32_t i = 0; i < 10'000'000; ++i) {
            writeSigkillValue(*store, i);
            store->setInt("last", i);
            // The number is sent after both writes have returned, so whatever the parent receives
            // is a value the store has claimed to have saved.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
        _exit(0);
    }
    // While the parent kept its own write end open, the second read loop would never see the end
    // of the pipe.
    close(fds[1]);

    std::vector<std::int32_t> reported;
    std::int32_t i = 0;
    while (reported.size() < 400 && readInt(fds[0], i)) reported.push_back(i);
    // Numbers already in the pipe stay readable after the kill, so the loop below still collects
    // them.
    kill(child.pid, SIGKILL);
    while (readInt(fds[0], i)) reported.push_back(i);  // what it managed before dying
    close(fds[0]);
    int status = child.wait();
    // If the child had ended by itself, no write would have been interrupted and the test would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own";
    ASSERT_GE(reported.size(), 400u);

    auto store = open();
    ASSERT_TRUE(isSqlite(*store));
    for (std::int32_t n : reported) {
        switch (n % 3) {
            case 0:
                ASSERT_EQ(store->getInt(sigkillKey(n), -1), n);
                break;
            case 1:
                ASSERT_EQ(store->getFloat(sigkillKey(n), -1.f), static_cast<float>(n) * 0.25f);
                break;
            default:
                ASSERT_EQ(store->getString(sigkillKey(n)), "v" + std::to_string(n));
                break;
        }
    }
    // The write in flight when it died either landed whole or not at all.
    EXPECT_GE(store->getInt("last", -1), reported.back());
    // The child may die between saving "last" and reporting it. With 731 as the last report, both
    // 731 and 732 are right.
    EXPECT_LE(store->getInt("last", -1), reported.back() + 1);
    EXPECT_EQ(log_.totalLines(), 0u);
}

TEST_F(SqlitePrefs, SaveLeavesEverythingInTheMainFile) {
    auto store = open();
    for (int n = 0; n < 50; ++n) store->setInt("n" + std::to_string(n), n);
    store->setString("name", "Ada");
    store->save();

    // Copy the main file alone, as a crash before any checkpoint would leave it.
    fs::path copy = dir_ / "copy.db";
    // The store is still open, so its log files may exist; leaving them behind shows that save()
    // moved their content into the main file.
    fs::copy_file(file_, copy);
    auto copied = platform::openPrefStore(copy, log_);
    EXPECT_EQ(copied->all().size(), 51u);
    EXPECT_EQ(copied->getInt("n49", -1), 49);
    EXPECT_EQ(copied->getString("name"), "Ada");

    store->setInt("n0", 100);  // the store keeps working after a save
    store.reset();
    EXPECT_EQ(open()->getInt("n0"), 100);
}

TEST_F(SqlitePrefs, BadRowsAreSkippedOrClampedAndTheRestLoads) {
    {
        auto store = open();
        store->setInt("good", 1);
        store->setString("name", "Ada");
    }
    // The columns are key, kind and value, with kind 0 for int, 1 for float and 2 for text. The
    // first six rows have a bad kind or a value of the wrong type and are skipped. The last three
    // have the right type but too large a value: 1099511627776 is 2^40, beyond 32 bits, and 1e300
    // is beyond float, so they are clamped.
    sqlOn(file_,
          "INSERT INTO prefs VALUES"
          "('unknownKind', 7, 1), ('kindAsText', 'int', 1),"
          "('intAsText', 0, 'x'), ('floatAsText', 1, 'x'),"
          "('textAsInt', 2, 5), ('textAsBlob', 2, X'00'),"
          "('big', 0, 1099511627776), ('small', 0, -1099511627776), ('huge', 1, 1e300)");

    auto store = open();
    ASSERT_TRUE(isSqlite(*store));
    EXPECT_EQ(store->getInt("good"), 1);
    EXPECT_EQ(store->getString("name"), "Ada");
    EXPECT_EQ(store->getInt("big"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->getInt("small"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->getFloat("huge"), FLT_MAX);
    for (const char* key :
         {"unknownKind", "kindAsText", "intAsText", "floatAsText", "textAsInt", "textAsBlob"}) {
        EXPECT_FALSE(store->hasKey(key)) << key;
    }
    for (const char* key : {"unknownKind", "kindAsText", "intAsText", "floatAsText", "textAsInt",
                            "textAsBlob", "big", "small", "huge"}) {
        // The quotes are part of the search, so a key is not found inside a longer word.
        EXPECT_EQ(linesContaining(log_, std::string("'") + key + "'").size(), 1u) << key;
    }
    EXPECT_NE(linesContaining(log_, "1099511627776").size(), 0u);
    // Six skipped rows and three clamped ones, with no extra summary line.
    EXPECT_EQ(log_.totalLines(), 9u);

    // A bad row is simply overwritten by the next write of its key.
    store->setString("unknownKind", "fixed");
    store.reset();
    // A separate log, because log_ already holds a line about this key from the first load.
    engine::Log again;
    again.silence();
    EXPECT_EQ(platform::openPrefStore(file_, again)->getString("unknownKind"), "fixed");
    EXPECT_EQ(linesContaining(again, "'unknownKind'").size(), 0u);
}

// Makes every write to a regular file fail (EFBIG) while alive; works as root too.
class NoFileWrites {
public:
    NoFileWrites() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal must be ignored before the limit drops: by default SIGXFSZ ends the process,
        // while ignored it lets write return EFBIG.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        // Only the soft limit is lowered. An ordinary process may raise it back up to the hard
        // limit, but could not restore a lowered hard limit.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoFileWrites() {
        // Undone in reverse order, so there is no moment with the limit at 0 and the signal
        // active.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

TEST_F(SqlitePrefs, FailedWritesLogOncePerStreakKeepTheValueAndSaveRetries) {
    auto store = open();
    store->setInt("a", 0);
    const std::string aLine = "prefs: could not save 'a' to " + file_.string();
    const std::string bLine = "prefs: could not save 'b' to " + file_.string();
    {
        NoFileWrites full;
        // Two failures in a row for each key: one log line per key is expected, and the newest
        // value must still be readable from the store.
        store->setInt("a", 1);
        store->setInt("a", 2);
        store->setString("b", "x");
        store->setString("b", "y");
    }
    EXPECT_EQ(store->getInt("a"), 2);
    EXPECT_EQ(store->getString("b"), "y");
    ASSERT_EQ(linesContaining(log_, aLine).size(), 1u) << log_.totalLines();
    EXPECT_EQ(linesContaining(log_, bLine).size(), 1u);

    store->setInt("a", 3);  // ends the streak for "a" only
    {
        NoFileWrites full;
        store->setInt("a", 4);
    }
    EXPECT_EQ(linesContaining(log_, aLine).size(), 2u);
    // The lines are the first streak of 'a', that of 'b' and the second streak of 'a'.
    EXPECT_EQ(log_.totalLines(), 3u);

    store->save();  // writes what failed before
    engine::Log otherLog;
    otherLog.silence();
    // A second store has no memory of the first one's values, so what it returns must have come
    // from the file.
    auto other = platform::openPrefStore(file_, otherLog);  // while the first is still open
    EXPECT_EQ(other->getInt("a"), 4);
    EXPECT_EQ(other->getString("b"), "y");
    EXPECT_EQ(log_.totalLines(), 3u);
    EXPECT_EQ(otherLog.totalLines(), 0u);
}

TEST_F(SqlitePrefs, WaitsForAnotherProcessHoldingTheFile) {
    // The file and its table exist before the fork, so the two processes compete over a write and
    // not over creation.
    open().reset();  // create the store
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(stdout);
    Child child{fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file_.c_str(), &db);
        sqlite3_busy_timeout(db, 5000);  // the parent may be opening the file right now
        // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first
        // write and leave the file unlocked.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(1);
        char locked = 1;
        if (write(fds[1], &locked, 1) != 1) _exit(1);
        usleep(300'000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    // With the parent's write end closed, a child that fails early makes the read below return 0
    // instead of hanging.
    close(fds[1]);
    auto store = open();
    char locked = 0;
    ASSERT_EQ(read(fds[0], &locked, 1), 1);
    close(fds[0]);
    // The child has just reported its lock and keeps it for 0.3 s, so this write has to wait for
    // the COMMIT. An empty log afterwards shows that the wait was not treated as a failure.
    store->setInt("k", 1);
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(log_.totalLines(), 0u) << log_.recent().front();
    store.reset();
    EXPECT_EQ(open()->getInt("k"), 1);
}

TEST_F(SqlitePrefs, ProcessesCreatingTheStoreAtOnceAllGetIt) {
    constexpr int kRounds = 10;
    constexpr int kProcesses = 8;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path file = dir_ / ("round" + std::to_string(round)) / "prefs.db";
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::fflush(stdout);
        // The vector gets its full size here and must not grow: Child is copied with its pid, and
        // destroying the old copies would kill running children.
        std::vector<Child> children(kProcesses);
        for (int k = 0; k < kProcesses; ++k) {
            children[k].pid = fork();
            ASSERT_GE(children[k].pid, 0);
            if (children[k].pid == 0) {
                // Each child must drop its copy of the write end, or the gate would stay open for
                // writing and no read would ever return.
                close(gate[1]);
                char c;
                // Nothing is ever written to the gate. read returns 0 once the last write end is
                // closed, which releases the waiting children together.
                if (read(gate[0], &c, 1) != 0) _exit(2);  // wait for the gate to open
                engine::Log log;
                log.silence();
                auto store = platform::openPrefStore(file, log);
                store->setInt("p" + std::to_string(k), k);
                // _exit skips destructors: this child inherited the pids of the siblings forked
                // before it, and ~Child would kill them. The store is not closed either, so the
                // value must be in the file when setInt returns.
                _exit(isSqlite(*store) && log.totalLines() == 0 ? 0 : 1);
            }
        }
        close(gate[0]);
        close(gate[1]);  // all start together
        for (auto& child : children) {
            int status = child.wait();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        auto store = platform::openPrefStore(file, log_);
        // Each process wrote its own key, p0 to p7, so a smaller count means that one creation
        // wiped out another's write.
        EXPECT_EQ(store->all().size(), static_cast<std::size_t>(kProcesses)) << "round " << round;
    }
    EXPECT_EQ(log_.totalLines(), 0u);
}

TEST_F(SqlitePrefs, EmptyFileIsAFreshStore) {
    // writeBytes does not create folders, and here the file must exist before the store is opened.
    fs::create_directories(folder_);
    writeBytes(file_, "");
    auto store = open();
    ASSERT_TRUE(isSqlite(*store));
    EXPECT_EQ(log_.totalLines(), 0u);
    EXPECT_TRUE(asideFiles().empty());
    store->setInt("k", 1);
    store.reset();
    EXPECT_EQ(open()->getInt("k"), 1);
}

TEST_F(SqlitePrefs, StoreFromANewerVersionIsUsedWhenItsTableFits) {
    open().reset();
    // The version number is raised but the columns stay as they were, so the store must go by the
    // table's shape and keep using the file.
    sqlOn(file_, "PRAGMA user_version = 5; INSERT INTO prefs VALUES ('k', 0, 3)");
    auto store = open();
    ASSERT_TRUE(isSqlite(*store));
    EXPECT_EQ(store->getInt("k"), 3);
    store->setInt("k", 4);
    store.reset();
    EXPECT_EQ(open()->getInt("k"), 4);
    EXPECT_EQ(log_.totalLines(), 0u);
}

// ---- Files that are not a readable store ----------------------------------

struct BadFile {
    // Becomes part of the gtest test name, so it must be unique in its table and hold just
    // letters, digits or underscores.
    const char* name;
    std::function<void(const fs::path&)> make;
    // gtest finds this by argument lookup and prints the name in place of the object's raw bytes.
    friend void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }
};

void makeTruncatedStore(const fs::path& file) {
    {
        engine::Log quiet;
        quiet.silence();
        auto store = platform::openPrefStore(file, quiet);
        for (int n = 0; n < 300; ++n)
            store->setString("key" + std::to_string(n), std::string(64, 'v'));
    }
    // The values alone take 300 * 64 = 19,200 bytes, so a cut to 6000 keeps a valid beginning but
    // loses most of the rows. The inner scope has closed the store by now.
    fs::resize_file(file, 6000);
}

const BadFile kBadFiles[] = {
    {"RandomBytes", [](const fs::path& f) { writeBytes(f, randomBytes(8192, 1)); }},
    {"AFewBytes", [](const fs::path& f) { writeBytes(f, "hello"); }},
    {"TextFile", [](const fs::path& f) { writeBytes(f, "volume=3\nname=Ada\n"); }},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& f) {
         // The length 16 takes in the NUL that ends SQLite's header string. With 4080 random bytes
         // the file is 4096 long, so it passes a look at the header and fails later.
         writeBytes(f, std::string("SQLite format 3\0", 16) + randomBytes(4080, 2));
     }},
    {"TruncatedStore", makeTruncatedStore},
    {"GarbageWithStaleLogFiles",
     [](const fs::path& f) {
         writeBytes(f, randomBytes(4096, 3));
         writeBytes(fs::path(f.string() + "-wal"), randomBytes(5000, 4));
         writeBytes(fs::path(f.string() + "-shm"), randomBytes(32768, 5));
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& f) { sqlOn(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& f) {
         sqlOn(f, "CREATE TABLE prefs(name TEXT, setting); INSERT INTO prefs VALUES('a', 1)");
     }},
    {"PrefsTableWithoutKey",
     [](const fs::path& f) { sqlOn(f, "CREATE TABLE prefs(key TEXT, kind INTEGER, value)"); }},
};

class UnreadableFile : public SqlitePrefs, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableFile, IsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(folder_);
    GetParam().make(file_);
    std::map<std::string, std::string> before;  // suffix -> bytes
    for (const char* s : {"", "-wal", "-shm"}) {
        // The empty suffix stands for the main file. Most cases have no companions, so just the
        // files that exist are recorded.
        fs::path p = file_.string() + s;
        if (fs::exists(p)) before[s] = readBytes(p);
    }

    auto store = open();
    ASSERT_TRUE(isSqlite(*store));
    EXPECT_TRUE(store->all().empty());

    // One main file moved aside, its sidecars next to it under the same name.
    const auto allAside = asideFiles();
    std::vector<fs::path> aside;
    for (const auto& p : allAside) {
        // Companions carry the same prefix as the main file and would otherwise be counted as
        // further moved files.
        if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) aside.push_back(p);
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    for (const auto& [suffix, bytes] : before) {
        const fs::path moved = aside[0].string() + suffix;
        ASSERT_TRUE(fs::exists(moved)) << moved;
        // The -shm index is rebuilt by any reader; the others must keep their bytes.
        if (suffix != "-shm") {
            // A plain comparison in EXPECT_TRUE keeps a failure from printing thousands of binary
            // bytes.
            EXPECT_TRUE(readBytes(moved) == bytes) << "changed: " << moved;
        }
    }
    ASSERT_EQ(log_.totalLines(), 1u);
    const std::string& line = log_.recent().front();
    // The space after the path matters: the moved file's name begins with the same path, so
    // without it that name alone would satisfy the search.
    EXPECT_NE(line.find(file_.string() + " "), std::string::npos) << line;
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;

    store->setString("after", "works");
    store.reset();
    store = open();
    EXPECT_EQ(store->getString("after"), "works");
    // Opening the fresh store again must move nothing more and add no second warning.
    EXPECT_EQ(asideFiles(), allAside);
    EXPECT_EQ(log_.totalLines(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SqlitePrefs, TwoCorruptionsInOneSecondKeepBothFiles) {
    fs::create_directories(folder_);
    writeBytes(file_, "first");
    open().reset();
    writeBytes(file_, "second");
    // The name of a moved file is exact to the second, and both moves normally fall within one.
    // The second must get a different name, or it would overwrite the first.
    open().reset();
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    // A set, because the test does not care which name went to which content.
    std::set<std::string> contents{readBytes(aside[0]), readBytes(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"first", "second"}));
}

// ---- Places where nothing can be written -----------------------------------

void expectWorksInMemory(engine::PrefStore& store) {
    EXPECT_TRUE(isMemory(store));
    store.setInt("k", 5);
    store.setString("s", "text");
    // save() on a memory store has no file to write to; it must return normally and leave the
    // values as they are.
    store.save();
    EXPECT_EQ(store.getInt("k"), 5);
    EXPECT_EQ(store.getString("s"), "text");
}

struct Unwritable {
    const char* name;
    // Prepares the place under `dir`; returns the store path to open there.
    std::function<fs::path(const fs::path& dir)> make;
    friend void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.name; }
};

const Unwritable kUnwritable[] = {
    {"FolderUnderARegularFile",
     [](const fs::path& dir) {
         // A regular file stands where a folder is needed, so creating the path fails for root as
         // well, whatever the permissions.
         writeBytes(dir / "plain", "x");
         return dir / "plain" / "sub" / "prefs.db";
     }},
    {"ParentIsARegularFile",
     [](const fs::path& dir) {
         writeBytes(dir / "plain", "x");
         return dir / "plain" / "prefs.db";
     }},
    {"PathIsAFolder",
     [](const fs::path& dir) {
         fs::create_directories(dir / "prefs.db" / "inside");
         return dir / "prefs.db";
     }},
    {"IncompatibleStoreFromANewerVersion",
     [](const fs::path& dir) {
         // The table does not fit, as in PrefsTableOfAnotherShape, but here the version number is
         // set to 9. Such a file is left where it is and not moved aside.
         sqlOn(dir / "prefs.db",
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, v2 BLOB); PRAGMA user_version = 9");
         return dir / "prefs.db";
     }},
};

class UnwritablePlace : public SqlitePrefs, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritablePlace, FallsBackToMemoryWithOneWarning) {
    const fs::path file = GetParam().make(dir_);
    std::map<fs::path, std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
        // Folders are entered with an empty string, so one that was created or removed also shows
        // up in the comparison.
        before[e.path()] = e.is_regular_file() ? readBytes(e.path()) : "";
    }

    auto store = platform::openPrefStore(file, log_);
    ASSERT_TRUE(store);
    ASSERT_EQ(log_.totalLines(), 1u);
    EXPECT_NE(log_.recent().front().find(file.string()), std::string::npos)
        << log_.recent().front();
    expectWorksInMemory(*store);
    // Closing comes before the second snapshot, so anything the store does on closing is compared
    // too.
    store.reset();

    std::map<fs::path, std::string> after;  // nothing created, moved or changed
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
        after[e.path()] = e.is_regular_file() ? readBytes(e.path()) : "";
    }
    EXPECT_TRUE(before == after);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritablePlace, ::testing::ValuesIn(kUnwritable),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SqlitePrefs, ReadOnlyFolderFallsBackToMemory) {
    fs::create_directories(folder_);
    // The unprivileged child has to pass through these folders to reach folder_, which alone loses
    // its write permission.
    fs::permissions(dir_, fs::perms(0755));
    fs::permissions(folder_.parent_path(), fs::perms(0755));
    fs::permissions(folder_, fs::perms(0555));
    // After the fork the child works on its own copy of log_, so the checks on its lines have to
    // run inside this body; the parent's log stays empty.
    int status = runUnprivileged(folder_, [&] {
        auto store = open();
        EXPECT_EQ(log_.totalLines(), 1u);
        EXPECT_EQ(linesContaining(log_, file_.string()).size(), 1u);
        expectWorksInMemory(*store);
    });
    if (status == 77) GTEST_SKIP() << "cannot run without privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(SqlitePrefs, ReadOnlyFileKeepsItsValuesInMemory) {
    {
        auto store = open();
        store->setInt("laps", 3);
        store->setString("name", "Ada");
    }
    // Taken after the scope has closed the store, so it is the final content that must still be
    // there at the end.
    const std::string bytes = readBytes(file_);
    fs::permissions(dir_, fs::perms(0755));
    fs::permissions(folder_.parent_path(), fs::perms(0755));
    fs::permissions(folder_, fs::perms(0777));  // the log files may still be made
    fs::permissions(file_, fs::perms(0444));
    int status = runUnprivileged(folder_, [&] {
        auto store = open();
        EXPECT_TRUE(isMemory(*store));
        EXPECT_EQ(store->getInt("laps"), 3);
        EXPECT_EQ(store->getString("name"), "Ada");
        EXPECT_EQ(log_.totalLines(), 1u);
        EXPECT_EQ(linesContaining(log_, file_.string()).size(), 1u);
        // Runs on the store that already holds the loaded values. Its writes stay in memory, which
        // the byte comparison after the child has ended confirms.
        expectWorksInMemory(*store);
    });
    if (status == 77) GTEST_SKIP() << "cannot run without privileges here";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(readBytes(file_) == bytes);
    // A file that can be read but not written is not corrupt, so it must stay in place.
    EXPECT_TRUE(asideFiles().empty());
}

}  // namespace
