/*
 * Counts every line by its exact text, keeps the latest ones in memory, and copies each to the
 * current sink if there is one. ownsSink_ marks a file this object must close; stderr is never
 * closed.
 */
#include "engine/Log.h"

namespace engine {

namespace {
constexpr std::size_t kRecentLines = 64;
}

Log::Log() : sink_(stderr) {}

Log::~Log() {
    if (ownsSink_) std::fclose(sink_);
}

void Log::write(std::string_view line) {
    ++total_;
    auto it = seen_.find(std::string(line));
    if (it == seen_.end()) {
        seen_.emplace(std::string(line), 1);
    } else {
        ++it->second;
    }
    // At 64 lines the oldest is dropped before the new one is added.
    if (recent_.size() == kRecentLines) recent_.erase(recent_.begin());
    recent_.emplace_back(line);
    if (sink_) {
        std::fwrite(line.data(), 1, line.size(), sink_);
        std::fputc('\n', sink_);
        std::fflush(sink_);
    }
}

bool Log::contains(std::string_view line) const { return seen_.count(std::string(line)) > 0; }

std::size_t Log::count(std::string_view line) const {
    auto it = seen_.find(std::string(line));
    return it == seen_.end() ? 0 : it->second;
}

void Log::toStderr() {
    if (ownsSink_) std::fclose(sink_);
    sink_ = stderr;
    ownsSink_ = false;
}

bool Log::toFile(const std::string& path) {
    // Opened before the old sink is closed, so a failure leaves logging unchanged. Mode "w"
    // empties an existing file.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    if (ownsSink_) std::fclose(sink_);
    sink_ = f;
    ownsSink_ = true;
    return true;
}

void Log::silence() {
    if (ownsSink_) std::fclose(sink_);
    sink_ = nullptr;
    ownsSink_ = false;
}

}  // namespace engine
