#pragma once
// Scenario files drive a headless run line by line: advance time, act as a
// player would (click, tap, keys, axes), write preferences, and expect
// conditions. Exit status: 0 when every expectation held, 1 at the first that
// did not ("FILE:LINE: expected ..., got ..."), 2 for a malformed line.
// Modules add their own commands and conditions with addCommand/addCondition.

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct Word {
    std::string text;
    bool quoted = false;
};
using Words = std::vector<Word>;

// Splits a line into words; double quotes group words ("Main Menu"), \" and \\ escape.
// Returns nullopt (with `error` set) for an unterminated quote.
std::optional<Words> splitWords(const std::string& line, std::string& error);

struct ScenarioLine {
    int number = 0;
    std::string text;  // the line as written, trimmed
    Words words;
};

class ScenarioRunner {
public:
    struct Outcome {
        bool holds = false;
        std::string got;  // what was seen, for the failure message
    };
    // Syntax check of the words after the name: an error message, or nullopt when fine.
    using Check = std::function<std::optional<std::string>(const Words& args)>;
    using Evaluate = std::function<Outcome(const Words& args)>;
    // Runs a command: a failure message (exit 1), or nullopt.
    using Run = std::function<std::optional<std::string>(const Words& args)>;

    // `step` runs one frame of `frameTime` seconds.
    ScenarioRunner(engine::Engine& engine, std::function<void()> step, double frameTime);

    void addCondition(const std::string& name, Check check, Evaluate eval);
    // Commands that advance time or click end the prelude of `set pref` lines.
    void addCommand(const std::string& name, Check check, Run run, bool endsPrelude = false);

    // Parses the file; on a malformed line returns "FILE:LINE: message".
    std::optional<std::string> load(const std::string& path);
    std::optional<std::string> loadText(const std::string& label, const std::string& text);

    // Runs the `set pref` lines that come before the first wait, frames, until or click.
    void runPrelude();
    // Runs the rest; returns the exit status and prints a failure to `err`.
    int run(std::ostream& err);

    // For conditions made of conditions.
    std::optional<std::string> checkCondition(const Words& words) const;
    Outcome evaluate(const Words& words) const;

    engine::Engine& engine() { return engine_; }
    void runFrames(std::int64_t n);
    // Runs frames while `keepGoing` holds and the game has not asked to quit.
    void runWhile(const std::function<bool()>& keepGoing);
    bool stopped() const;

private:
    struct Cond {
        Check check;
        Evaluate eval;
    };
    struct Cmd {
        Check check;
        Run run;
        bool endsPrelude;
    };
    void addBuiltins();
    std::optional<std::string> checkLine(const ScenarioLine& line) const;

    engine::Engine& engine_;
    std::function<void()> step_;
    double frameTime_;
    std::string file_;
    std::vector<ScenarioLine> lines_;
    std::vector<bool> prelude_;
    std::map<std::string, Cond> conditions_;
    std::map<std::string, Cmd> commands_;
    bool quit_ = false;
};

// Compares numbers with OP (== != < <= > >=); == and != allow `tolerance`.
std::optional<bool> compareNumbers(double a, const std::string& op, double b, double tolerance);
bool isComparison(const std::string& op);

}  // namespace app
