#pragma once
// The game's diagnostic log: plain text lines, no levels or prefixes.
// Every line is kept (distinct texts only) so tests and scenarios can ask
// whether a line was written.

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Log {
public:
    Log();
    ~Log();

    void write(std::string_view line);
    // Lines from the engine itself about bad content or stores; same channel.
    void warn(std::string_view line) { write(line); }

    bool contains(std::string_view line) const;
    std::size_t count(std::string_view line) const;
    std::size_t totalLines() const { return total_; }
    const std::vector<std::string>& recent() const { return recent_; }

    // Where lines go: stderr by default; a file replaces it; null keeps them in memory only.
    void toStderr();
    bool toFile(const std::string& path);
    void silence();

private:
    std::FILE* sink_;
    bool ownsSink_ = false;
    std::unordered_map<std::string, std::size_t> seen_;
    std::vector<std::string> recent_;  // the last lines, for error reports
    std::size_t total_ = 0;
};

}  // namespace engine
