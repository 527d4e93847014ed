/*
 * Turns a text script into checked commands and runs them against a live engine, stepping frames
 * as the script asks. Loading splits each line into words and calls the command's check, so a
 * malformed script is refused before it starts; the run functions then index and dereference their
 * arguments without testing them again. Commands act or wait, while conditions return whether they
 * hold and what was found instead, and until, expect and not share them. The order is load, then
 * the prelude, then the run, which stops at the first failure.
 */
#include "app/Scenario.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/Raycast.h"
#include "engine/Screen.h"
#include "engine/os/OsServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// Carriage return counts as blank, so files with Windows line endings read the same. A line of
// blanks gives an empty string.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The whole string must be a number: 1.5 parses, while 1.5s, an empty string or a leading blank
// gives nullopt. Checks call this first, which is why the run functions can dereference the result
// directly.
std::optional<double> number(const std::string& s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// Rebuilds a line for messages, putting quotes back around words that had them so that the reader
// can tell a quoted text from a bare word.
std::string joined(const Words& w, std::size_t from = 0) {
    std::string s;
    for (std::size_t i = from; i < w.size(); ++i) {
        if (i > from) s += ' ';
        s += w[i].quoted ? "\"" + w[i].text + "\"" : w[i].text;
    }
    return s;
}

// Uses the stream's default of six significant digits, so 0.5 prints as 0.5 but 1234567 prints as
// 1.23457e+06. Meant for messages, not for comparing values.
std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The start is clamped to the size, so asking for the tail of a list that is too short gives an
// empty list instead of an invalid range.
Words tail(const Words& w, std::size_t from) { return Words(w.begin() + static_cast<long>(std::min(from, w.size())), w.end()); }

// Returns nullopt when the count is right, as the checks do; otherwise the form becomes the error
// text shown with the line.
std::optional<std::string> needCount(const Words& a, std::size_t n, const char* form) {
    if (a.size() != n) return std::string("expected ") + form;
    return std::nullopt;
}

// "Type.field" split at the first dot.
bool splitTypeField(const std::string& s, std::string& type, std::string& field) {
    // Only the first dot divides, so A.b.c gives type A and field b.c. Names with nothing before
    // or after that dot, such as .b or A., are refused, and the outputs are then left untouched.
    const auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    type = s.substr(0, dot);
    field = s.substr(dot + 1);
    return true;
}

}  // namespace

// Must list the same operators as compareNumbers, because callers dereference that function's
// result once this one has accepted the operator.
bool isComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// The tolerance applies to == and != alone; the ordering operators compare exactly. With a
// tolerance of 0.0001, 0.30001 == 0.3 holds, and 0.30001 > 0.3 holds as well. An unknown operator
// gives nullopt.
std::optional<bool> compareNumbers(double a, const std::string& op, double b, double tolerance) {
    if (op == "==") return std::fabs(a - b) <= tolerance;
    if (op == "!=") return std::fabs(a - b) > tolerance;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return std::nullopt;
}

// Splits at blanks, with double quotes keeping blanks inside one word. An empty pair of quotes
// still yields a word, which lets a script compare with an empty text. A quote opens a quoted word
// only at the start of a word; in the middle, as in a"b, it is an ordinary character. The quoted
// flag is kept so that callers can tell a keyword from a text that happens to read the same.
std::optional<Words> splitWords(const std::string& line, std::string& error) {
    Words out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        Word w;
        if (line[i] == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    w.text += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w.text += c;
                }
            }
            // The loop also ends when the line runs out, so the flag is what separates a finished
            // text from one missing its closing quote.
            if (!closed) {
                error = "unterminated quote";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w.text += line[i++];
        }
        // Reached for empty quoted words too, since nothing here depends on the text having any
        // characters.
        out.push_back(std::move(w));
    }
    return out;
}

// The built-in commands capture this runner and the engine by reference, so the runner must stay
// at the same address and the engine must outlive it.
ScenarioRunner::ScenarioRunner(engine::Engine& engine, std::function<void()> step, double frameTime)
    : engine_(engine), step_(std::move(step)), frameTime_(frameTime) {
    addBuiltins();
}

// Adding a name again replaces the earlier entry. The evaluator may assume its check accepted the
// same words, and both receive them without the condition's name.
void ScenarioRunner::addCondition(const std::string& name, Check check, Evaluate eval) {
    conditions_[name] = {std::move(check), std::move(eval)};
}

// Set endsPrelude for a command that steps frames or acts on the game, so that preference lines
// after it keep their place in the script.
void ScenarioRunner::addCommand(const std::string& name, Check check, Run run, bool endsPrelude) {
    commands_[name] = {std::move(check), std::move(run), endsPrelude};
}

// Two sources count: the script's own quit and a quit requested from the engine. Frame loops test
// both, while run looks at the script's flag alone.
bool ScenarioRunner::stopped() const { return quit_ || engine_.quitRequested(); }

// The stop test comes before each step, so a quit during a frame ends the loop without another
// one. A count of zero runs nothing.
void ScenarioRunner::runFrames(std::int64_t n) {
    for (std::int64_t i = 0; i < n && !stopped(); ++i) step_();
}

// The stop test comes first here too, so the predicate is not called once the run has stopped.
void ScenarioRunner::runWhile(const std::function<bool()>& keepGoing) {
    while (!stopped() && keepGoing()) step_();
}

// Also called by commands and conditions that take a condition as their arguments, which is how
// nested forms such as until not scene Menu are checked to the innermost word. A quoted name is
// refused, because quotes mark a text.
std::optional<std::string> ScenarioRunner::checkCondition(const Words& w) const {
    if (w.empty()) return "expected a condition";
    auto it = conditions_.find(w[0].text);
    if (it == conditions_.end() || w[0].quoted) return "unknown condition '" + w[0].text + "'";
    return it->second.check(tail(w, 1));
}

// Precondition: checkCondition accepted these words. The lookup uses at, which throws for an
// unknown name, and the evaluator relies on its arguments being well formed.
ScenarioRunner::Outcome ScenarioRunner::evaluate(const Words& w) const {
    return conditions_.at(w[0].text).eval(tail(w, 1));
}

// The first word can be read without a test because loadText drops blank lines before it gets
// here.
std::optional<std::string> ScenarioRunner::checkLine(const ScenarioLine& line) const {
    const Words& w = line.words;
    auto it = commands_.find(w[0].text);
    if (it == commands_.end() || w[0].quoted) return "unknown command '" + w[0].text + "'";
    return it->second.check(tail(w, 1));
}

// Reads the whole file at once and hands it to loadText with the path as label, so errors from
// both start with the path.
std::optional<std::string> ScenarioRunner::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return path + ": cannot open the scenario";
    std::stringstream buf;
    buf << in.rdbuf();
    return loadText(path, buf.str());
}

// Replaces any script loaded before and returns the first error as label:line: reason: text. The
// runner is ready for runPrelude and run only after a nullopt result, because the prelude flags
// are rebuilt at the very end.
std::optional<std::string> ScenarioRunner::loadText(const std::string& label, const std::string& text) {
    file_ = label;
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the file.
        ++number;
        const std::string t = trim(raw);
        // A # starts a comment only as the first character of the trimmed line; further along it
        // is part of a word.
        if (t.empty() || t[0] == '#') continue;
        std::string error;
        auto words = splitWords(t, error);
        ScenarioLine line{number, t, words ? *words : Words{}};
        if (!words) return label + ":" + std::to_string(number) + ": " + error + ": " + t;
        // Commands must be registered before loading, since a line whose command is not yet known
        // is refused here.
        if (auto bad = checkLine(line)) return label + ":" + std::to_string(number) + ": " + *bad + ": " + t;
        lines_.push_back(std::move(line));
    }
    // The prelude: `set pref` lines before the first line that advances time or clicks.
    prelude_.assign(lines_.size(), false);
    // Commands that don't end the prelude may stand between its lines. For set, key, set, wait,
    // set the first two set lines are marked and the last is not, so the second set takes effect
    // before key does.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& cmd = lines_[i].words[0].text;
        if (commands_.at(cmd).endsPrelude) break;
        if (cmd == "set") prelude_[i] = true;
    }
    return std::nullopt;
}

// Kept apart from run so that the caller can store these preferences earlier, for example before
// the game starts reading them. Since run skips the marked lines, leaving this call out means they
// are not applied at all. The results are dropped, as the run of set reports no failure.
void ScenarioRunner::runPrelude() {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (prelude_[i]) commands_.at(lines_[i].words[0].text).run(tail(lines_[i].words, 1));
}

// Returns 0 when the script passes and 1 at the first failure, with the message written to err.
// Lines after a failure don't run, because they may depend on the state it expected.
int ScenarioRunner::run(std::ostream& err) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Running a prelude line a second time could overwrite a preference the game has changed
        // since.
        if (prelude_[i]) continue;
        // After the game asks to quit no frame runs, but the expectations left are still checked.
        if (quit_) return 0;
        const ScenarioLine& line = lines_[i];
        if (auto failure = commands_.at(line.words[0].text).run(tail(line.words, 1))) {
            err << file_ << ":" << line.number << ": " << *failure << "\n";
            return 1;
        }
    }
    return 0;
}

// --- The built-in commands and conditions ------------------------------------------

void ScenarioRunner::addBuiltins() {
    // The lambdas below outlive this function. Capturing e by reference binds to the engine
    // itself, not to this local name, so it stays valid after the return.
    engine::Engine& e = engine_;

    // Time.
    addCommand(
        "wait",
        [](const Words& a) -> std::optional<std::string> {
            // The order of the tests matters: the number is dereferenced only once it is known to
            // parse.
            if (a.size() != 1 || !number(a[0].text) || *number(a[0].text) < 0) return "expected wait SECONDS";
            return std::nullopt;
        },
        [this, &e](const Words& a) -> std::optional<std::string> {
            const double until = e.time().realTime() + *number(a[0].text);
            // The small slack absorbs rounding in summed frame times. Ten steps of 0.1 add up to
            // 0.9999999999999999, and without the slack wait 1 would then run an eleventh frame.
            runWhile([&] { return e.time().realTime() + 1e-9 < until; });
            return std::nullopt;
        },
        true);
    addCommand(
        "frames",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 1 || !number(a[0].text) || *number(a[0].text) < 0) return "expected frames N";
            return std::nullopt;
        },
        [this](const Words& a) -> std::optional<std::string> {
            // The cast drops a fraction, so frames 2.7 runs two frames.
            runFrames(static_cast<std::int64_t>(*number(a[0].text)));
            return std::nullopt;
        },
        true);
    addCommand(
        "until",
        [this](const Words& a) -> std::optional<std::string> {
            Words cond = a;
            // Peels an optional limit off the end: until scene Menu within 5 leaves scene Menu as
            // the condition. A quoted "within" is taken as a text and stays in the condition.
            if (cond.size() >= 2 && cond[cond.size() - 2].text == "within" && !cond[cond.size() - 2].quoted) {
                if (!number(cond.back().text)) return "expected within SECONDS";
                cond.resize(cond.size() - 2);
            }
            return checkCondition(cond);
        },
        [this, &e](const Words& a) -> std::optional<std::string> {
            Words cond = a;
            // The limit in seconds when the line names none.
            double limit = 60.0;
            // Must split the words exactly as the check does, or evaluate would receive a
            // condition that was not checked.
            if (cond.size() >= 2 && cond[cond.size() - 2].text == "within" && !cond[cond.size() - 2].quoted) {
                limit = *number(cond.back().text);
                cond.resize(cond.size() - 2);
            }
            const double start = e.time().realTime();
            // Evaluated once before any frame, so a condition that already holds costs no time.
            // After that it is tested after each step, and a state that lasts a single frame is
            // still seen.
            Outcome o = evaluate(cond);
            while (!o.holds && !stopped() && e.time().realTime() - start < limit - 1e-9) {
                step_();
                o = evaluate(cond);
            }
            if (o.holds) return std::nullopt;
            // The two messages separate a game that ended early from one that ran out of time;
            // both show the last value found.
            if (stopped()) return "expected " + joined(cond) + " before the game quit, got " + o.got;
            return "expected " + joined(cond) + " within " + fmt(limit) + " s, got " + o.got;
        },
        true);
    addCommand(
        "expect", [this](const Words& a) { return checkCondition(a); },
        [this](const Words& a) -> std::optional<std::string> {
            // Looks at the present moment and steps no frame. Use until for something that needs
            // time to come about.
            Outcome o = evaluate(a);
            if (o.holds) return std::nullopt;
            return "expected " + joined(a) + ", got " + o.got;
        });
    addCommand(
        "quit", [](const Words& a) { return needCount(a, 0, "quit"); },
        [this](const Words&) -> std::optional<std::string> {
            // The flag is seen before the next line outside the prelude, where run returns 0, so
            // expectations after this line are not checked. A quit requested by the game differs:
            // frames stop but the remaining lines still run.
            quit_ = true;
            return std::nullopt;
        });

    // Acting as a player.
    addCommand(
        "click",
        [](const Words& a) -> std::optional<std::string> {
            std::string t, f;
            if (a.empty() || a.size() > 2 || !splitTypeField(a[0].text, t, f))
                return "expected click TYPE.OPERATION [ARG]";
            return std::nullopt;
        },
        [&e](const Words& a) -> std::optional<std::string> {
            std::string type, op;
            // The result can be ignored, since the check already split the same word successfully.
            splitTypeField(a[0].text, type, op);
            // A null argument means the script named none; the binding decides what that matches.
            const std::string* arg = a.size() > 1 ? &a[1].text : nullptr;
            // The button is tapped at its place on the screen, so whatever covers it takes the tap.
            engine::UiSystem& ui = engine::UiSystem::of(e);
            std::string why = "none";
            for (engine::Button* b : e.world().findComponents<engine::Button>()) {
                // Hidden or disabled buttons are passed over, so an active one elsewhere with the
                // same operation can still be found.
                if (!b->interactable || !b->isActiveAndEnabled()) continue;
                bool bound = false;
                // A button may carry several bindings, and one match is enough.
                for (const auto& binding : b->onClick) bound = bound || binding.runs(type, op, arg);
                if (!bound) continue;
                const auto check = ui.checkTap(*b);
                if (!check.onCanvas) {  // not laid out on a screen: nothing can cover it
                    b->press();
                    return std::nullopt;
                }
                // The first matching button that the tap can reach ends the search. A covered one
                // does not, because another button may run the same operation.
                if (check.reaches) {
                    ui.tap(check.point);
                    return std::nullopt;
                }
                // Keeps the first covered button for the message. If no button matched at all, the
                // message ends in none.
                if (why == "none") why = "'" + b->object().name() + "' " + check.blocker;
            }
            return "expected an active, interactable button that runs " + joined(a) + ", got " + why;
        },
        true);
    addCommand(
        "tap", [](const Words& a) { return needCount(a, 1, "tap NAME"); },
        [&e](const Words& a) -> std::optional<std::string> {
            engine::Object* o = e.world().findByName(a[0].text);
            if (!o) return "expected an active object named \"" + a[0].text + "\" to tap, got none";
            // At the object's place on the screen, so whatever is in front of it takes the tap.
            engine::UiSystem& ui = engine::UiSystem::of(e);
            const auto inside = [o](const engine::Object* hit) {
                // Walks up from what was hit, so a hit on a child counts as a hit on the named
                // object, as when a label lies on its button. A null hit gives false.
                for (; hit; hit = hit->parent())
                    if (hit == o) return true;
                return false;
            };
            engine::Vec2 pixel;
            if (const auto* rect = o->getComponent<engine::RectTransform>()) {
                std::array<engine::Vec2, 4> q;
                if (!ui.screenCorners(*rect, q)) return "expected \"" + a[0].text + "\" on a shown canvas, got none";
                // The mean of the four corners is the centre, also for a rotated widget. Corners
                // (0,0), (0,20), (100,20) and (100,0) give (50,10).
                pixel = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
                const engine::Object* hit = ui.widgetAt(pixel);
                if (!inside(hit))
                    return "expected to tap \"" + a[0].text + "\", got " + (hit ? "'" + hit->name() + "' on top" : "no widget there");
            } else {
                const engine::Camera* camera = engine::Camera::main(e.world());
                auto* raycaster = e.system<engine::Raycaster>();
                if (!camera || !raycaster) return std::string("expected a main camera and physics to tap through, got none");
                const engine::Screen& screen = engine::Screen::of(e);
                const engine::Vec2 size(float(screen.width()), float(screen.height()));
                const engine::Vec3 p = camera->worldToScreenPoint(o->transform().position(), size);
                pixel = engine::Vec2(p.x, p.y);
                // A depth of zero or less means the point is not in front of the camera, where its
                // pixel position would mislead. Points exactly on the screen's edge still count as
                // in view.
                if (p.z <= 0.f || pixel.x < 0.f || pixel.y < 0.f || pixel.x > size.x || pixel.y > size.y)
                    return "expected \"" + a[0].text + "\" in view of the main camera, got it off the screen";
                // Widgets are asked before the ray is cast, because a widget at that pixel would
                // take the tap ahead of anything in the world.
                if (const engine::Object* widget = ui.widgetAt(pixel))
                    return "expected to tap \"" + a[0].text + "\", got '" + widget->name() + "' in front";
                // Keeps only layers in both masks, so an object the camera doesn't draw neither
                // takes the tap nor blocks it. The ray likewise ends at the far clip plane.
                const engine::LayerMask mask{engine::kDefaultRaycastLayers.bits & camera->cullingMask.bits};
                const auto hit = raycaster->raycast(camera->screenPointToRay(pixel, size), camera->farClipPlane, mask);
                // The ray aims at the object's position, so this fails when another collider is
                // hit first or when the object has nothing there to hit.
                if (!hit || !inside(hit->object))
                    return "expected to tap \"" + a[0].text + "\", got " +
                           (hit && hit->object ? "'" + hit->object->name() + "' in front" : "nothing there to hit");
            }
            // Both branches have set the pixel and confirmed that the named object is what lies
            // under it.
            ui.tap(pixel);
            return std::nullopt;
        },
        true);
    addCommand(
        "drag",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 3 || !number(a[1].text) || !number(a[2].text)) return "expected drag NAME DX DY";
            return std::nullopt;
        },
        [&e](const Words& a) -> std::optional<std::string> {
            engine::Object* o = e.world().findByName(a[0].text);
            // Stays null for a missing object as well as for one without a rectangle, so a single
            // test below covers both.
            const auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
            engine::UiSystem& ui = engine::UiSystem::of(e);
            std::array<engine::Vec2, 4> q;
            if (!rect || !ui.screenCorners(*rect, q))
                return "expected an active widget named \"" + a[0].text + "\" on a shown canvas, got none";
            // From the widget's centre, in one movement, as a quick swipe would come.
            const engine::Vec2 from = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
            const engine::Vec2 by{float(*number(a[1].text)), float(*number(a[2].text))};
            // The order begin, move, end must be kept, and only the middle event carries the
            // movement. Dragging by 100 0 from (50,10) begins there, then moves and ends at
            // (150,10). No frame runs between the three.
            ui.pointer({engine::PointerPhase::DragBegin, from, engine::Vec2(0.f)});
            ui.pointer({engine::PointerPhase::Drag, from + by, by});
            ui.pointer({engine::PointerPhase::DragEnd, from + by, engine::Vec2(0.f)});
            return std::nullopt;
        },
        true);
    addCommand(
        "key",
        [](const Words& a) -> std::optional<std::string> {
            // An unknown key name is refused at load, so the run can dereference the lookup.
            if (a.size() != 2 || !engine::keyFromName(a[0].text) || (a[1].text != "down" && a[1].text != "up"))
                return "expected key NAME down|up with a known key name";
            return std::nullopt;
        },
        [&e](const Words& a) -> std::optional<std::string> {
            // Steps no frame; the script needs a wait, frames or until line before the matching up
            // for the game to run with the key held.
            e.input().setKey(*engine::keyFromName(a[0].text), a[1].text == "down");
            return std::nullopt;
        });
    addCommand(
        "axis",
        [](const Words& a) -> std::optional<std::string> {
            // Only the value is checked. A misspelt axis name is not reported at load.
            if (a.size() != 2 || !number(a[1].text)) return "expected axis NAME VALUE";
            return std::nullopt;
        },
        [&e](const Words& a) -> std::optional<std::string> {
            e.input().setAxis(a[0].text, static_cast<float>(*number(a[1].text)));
            return std::nullopt;
        });
    addCommand(
        "set",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 4 || a[0].text != "pref" ||
                (a[1].text != "int" && a[1].text != "float" && a[1].text != "text"))
                return "expected set pref int|float|text KEY VALUE";
            if (a[1].text == "int") {
                auto v = number(a[3].text);
                // Numbers are parsed as doubles, so whole values and the range are tested here to
                // keep the later cast exact: 2.0 passes, 2.5 and 3000000000 don't.
                if (!v || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0) return "expected a 32-bit integer value";
            }
            if (a[1].text == "float" && !number(a[3].text)) return "expected a number value";
            return std::nullopt;
        },
        [&e](const Words& a) -> std::optional<std::string> {
            // The word pref is still the first argument here, which puts the key at index 2. In
            // the pref condition it is the condition's own name and already removed, so the key is
            // at index 1.
            const std::string& key = a[2].text;
            if (a[1].text == "int")
                e.prefs().setInt(key, static_cast<std::int32_t>(*number(a[3].text)));
            else if (a[1].text == "float")
                e.prefs().setFloat(key, static_cast<float>(*number(a[3].text)));
            else
                e.prefs().setString(key, a[3].text);
            return std::nullopt;
        });

    // Conditions.
    addCondition(
        "scene", [](const Words& a) { return needCount(a, 1, "scene NAME"); },
        [&e](const Words& a) {
            // The name must match exactly, including case.
            return Outcome{e.scenes().current() == a[0].text, "scene \"" + e.scenes().current() + "\""};
        });
    addCondition(
        "pref",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 4 || (a[0].text != "int" && a[0].text != "float" && a[0].text != "text") ||
                !isComparison(a[2].text))
                return "expected pref int|float|text KEY OP VALUE";
            if (a[0].text != "text" && !number(a[3].text)) return "expected a number to compare with";
            // Ordering is refused for texts at load, so the evaluator needs to tell only == from
            // !=.
            if (a[0].text == "text" && a[2].text != "==" && a[2].text != "!=") return "texts compare with == or !=";
            return std::nullopt;
        },
        [&e](const Words& a) {
            const std::string& key = a[1].text;
            const std::string& op = a[2].text;
            // Looked up separately because the getters return a value for a missing key too; the
            // note in the message tells a stored value from a fallback.
            const auto stored = e.prefs().find(key);
            const std::string shown = stored ? "" : " (not set)";
            if (a[0].text == "text") {
                const std::string v = e.prefs().getString(key);
                const bool eq = v == a[3].text;
                return Outcome{op == "==" ? eq : !eq, "\"" + v + "\"" + shown};
            }
            double v = a[0].text == "int" ? double(e.prefs().getInt(key)) : double(e.prefs().getFloat(key));
            // A float can't hold most decimal fractions exactly: 0.1 stored as a float reads back
            // as about 0.1000000015. The tolerance lets == 0.1 hold, while integers are compared
            // exactly.
            const double tol = a[0].text == "float" ? 1e-4 : 0.0;
            return Outcome{*compareNumbers(v, op, *number(a[3].text), tol), fmt(v) + shown};
        });

    // Resolves TYPE.FIELD to its current value, or returns false with the reason in why. The
    // conditions below capture this lambda by copy, since the local one is gone once this function
    // returns.
    auto fieldOf = [&e](const std::string& spec, engine::FieldValue& out, std::string& why) -> bool {
        std::string type, field;
        splitTypeField(spec, type, field);
        // Two searches with the flag changed, so a component the first one finds is preferred and
        // the second is only a fallback.
        engine::Component* c = e.world().findComponent(type, false);
        if (!c) c = e.world().findComponent(type, true);
        if (!c) {
            why = "no " + type + " component in the loaded scenes";
            return false;
        }
        const engine::FieldInfo* f = c->type()->findField(field);
        if (!f) {
            why = type + " has no field '" + field + "'";
            return false;
        }
        out = f->read(static_cast<engine::Component*>(c));
        return true;
    };
    // Checks the form alone. Whether the type and field exist is decided when the line runs,
    // because the component may belong to a scene that is loaded later.
    auto checkTypeField = [](const Words& a, std::size_t n, const char* form) -> std::optional<std::string> {
        std::string t, f;
        if (a.size() != n || !splitTypeField(a[0].text, t, f)) return std::string("expected ") + form;
        return std::nullopt;
    };

    addCondition(
        "field",
        [checkTypeField](const Words& a) -> std::optional<std::string> {
            if (auto bad = checkTypeField(a, 3, "field TYPE.FIELD OP VALUE")) return bad;
            if (!isComparison(a[1].text)) return "expected a comparison (== != < <= > >=)";
            return std::nullopt;
        },
        [fieldOf](const Words& a) {
            engine::FieldValue v;
            std::string why;
            if (!fieldOf(a[0].text, v, why)) return Outcome{false, why};
            const std::string& op = a[1].text;
            const std::string& want = a[2].text;
            using K = engine::FieldValue::Kind;
            // The field's kind is known only now, so a value that doesn't suit it counts as a
            // condition that doesn't hold, with the reason in the message, not as a load error.
            switch (v.kind) {
                case K::Int:
                case K::Float:
                case K::List: {
                    // A list is compared by its number of elements, so field Bag.items >= 3 asks
                    // for at least three. Only Float gets a tolerance.
                    const double have = v.kind == K::List ? double(v.count) : v.number;
                    auto w = number(want);
                    if (!w) return Outcome{false, v.describe() + " (not comparable with " + want + ")"};
                    return Outcome{*compareNumbers(have, op, *w, v.kind == K::Float ? 1e-4 : 0.0), v.describe()};
                }
                case K::Bool:
                case K::Text: {
                    // A bool is compared as the word true or false, so == 1 does not match a true
                    // field.
                    const std::string have = v.kind == K::Bool ? (v.boolean ? "true" : "false") : v.text;
                    if (op != "==" && op != "!=") return Outcome{false, v.describe() + " (compare with == or !=)"};
                    // Equality is matched against the operator: true != false gives false ==
                    // false, so the condition holds.
                    return Outcome{(have == want) == (op == "=="), v.describe()};
                }
                case K::Empty:
                case K::Reference: {
                    const bool empty = v.kind == K::Empty;
                    // A reference can only be tested against null. With != null, an assigned
                    // reference gives false == false and holds; an empty one gives true == false
                    // and doesn't.
                    if (want != "null" || (op != "==" && op != "!=")) return Outcome{false, v.describe()};
                    return Outcome{empty == (op == "=="), v.describe()};
                }
                default: return Outcome{false, v.describe()};
            }
        });
    addCondition(
        "active",
        [checkTypeField](const Words& a) -> std::optional<std::string> {
            if (auto bad = checkTypeField(a, 2, "active TYPE.FIELD true|false")) return bad;
            if (a[1].text != "true" && a[1].text != "false") return "expected true or false";
            return std::nullopt;
        },
        [fieldOf](const Words& a) {
            engine::FieldValue v;
            std::string why;
            if (!fieldOf(a[0].text, v, why)) return Outcome{false, why};
            if (!v.object) return Outcome{false, "the field refers to nothing"};
            // Asks for the state in the hierarchy, so an object under an inactive parent counts as
            // inactive.
            const bool active = v.object->activeInHierarchy();
            return Outcome{active == (a[1].text == "true"), active ? "active" : "inactive"};
        });
    addCondition(
        "text", [checkTypeField](const Words& a) { return checkTypeField(a, 2, "text TYPE.FIELD \"TEXT\""); },
        [fieldOf](const Words& a) {
            engine::FieldValue v;
            std::string why;
            if (!fieldOf(a[0].text, v, why)) return Outcome{false, why};
            // The field may hold the label itself or an object that carries one. The cast gives
            // null for an unset component, which leads on to the object.
            engine::Text* label = dynamic_cast<engine::Text*>(v.component);
            if (!label && v.object) label = v.object->getComponent<engine::Text>();
            if (!label) return Outcome{false, "the field refers to no text label"};
            return Outcome{label->text == a[1].text, "\"" + label->text + "\""};
        });
    addCondition(
        "label", [](const Words& a) { return needCount(a, 2, "label NAME \"TEXT\""); },
        [&e](const Words& a) {
            // Finds the label by object name, for texts that no component field refers to.
            engine::Object* o = e.world().findByName(a[0].text);
            if (!o) return Outcome{false, "no active object named \"" + a[0].text + "\""};
            const engine::Text* label = o->getComponent<engine::Text>();
            if (!label) return Outcome{false, "object \"" + a[0].text + "\" has no text label"};
            return Outcome{label->text == a[1].text, "\"" + label->text + "\""};
        });
    addCondition(
        "played",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() == 1) return std::nullopt;
            if (a.size() != 3 || !isComparison(a[1].text) || !number(a[2].text)) return "expected played CLIP [OP N]";
            return std::nullopt;
        },
        [&e, fieldOf](const Words& a) {
            // CLIP is a clip name, or TYPE.FIELD naming a component field that holds a clip or a source.
            std::string clip = a[0].text, type, field;
            // A bare dotted word is read as a field only if its type is registered; otherwise it
            // is a clip name that contains a dot. Quotes force the clip name.
            if (!a[0].quoted && splitTypeField(clip, type, field) && e.types().find(type)) {
                engine::FieldValue v;
                std::string why;
                if (!fieldOf(a[0].text, v, why)) return Outcome{false, why};
                // Tested before the text kind, so a field that refers to a source yields the name
                // of the clip set on it at this moment, not one it held earlier.
                if (auto* source = dynamic_cast<engine::AudioSource*>(v.component)) {
                    if (!source->clip) return Outcome{false, "the audio source has no clip"};
                    clip = source->clip->name;
                } else if (v.kind == engine::FieldValue::Kind::Text) {
                    clip = v.text;
                } else {
                    return Outcome{false, a[0].text + " holds no clip (" + v.describe() + ")"};
                }
            }
            auto* audio = e.system<engine::AudioSystem>();
            // Play counts exist only with the recording backend. Without it the condition fails
            // with a reason instead of reporting zero plays.
            const auto* heard = audio ? audio->recorder() : nullptr;
            if (!heard) return Outcome{false, "no recording audio backend"};
            const double n = double(heard->count(clip));
            // Without an operator one play is enough. To require silence, write played CLIP == 0
            // or put not in front.
            const bool holds = a.size() == 1 ? n >= 1 : *compareNumbers(n, a[1].text, *number(a[2].text), 0.0);
            return Outcome{holds, "\"" + clip + "\" played " + fmt(n) + " times"};
        });
    addCondition(
        "opened", [](const Words& a) { return needCount(a, 1, "opened \"TEXT\""); },
        [&e](const Words& a) {
            // The cast succeeds only when the engine runs with the recording services, which keep
            // the list of what was opened.
            const auto* os = dynamic_cast<const engine::RecordingOs*>(e.system<engine::OsServices>());
            if (!os) return Outcome{false, "no recording OS services"};
            std::string got;
            for (const std::string& u : os->opened()) got += (got.empty() ? "" : ", ") + u;
            return Outcome{os->openedContaining(a[0].text), got.empty() ? "nothing opened" : got};
        });
    addCondition(
        "quitting", [](const Words& a) { return needCount(a, 0, "quitting"); },
        [&e](const Words&) { return Outcome{e.quitRequested(), e.quitRequested() ? "quitting" : "not quitting"}; });
    addCondition(
        "log", [](const Words& a) { return needCount(a, 1, "log \"TEXT\""); },
        [&e](const Words& a) {
            const auto& recent = e.log().recent();
            // The message quotes the latest line, if there is one, as a hint of how far the game
            // got.
            return Outcome{e.log().contains(a[0].text),
                           "no such line (last: " + (recent.empty() ? std::string("none") : "\"" + recent.back() + "\"") + ")"};
        });
    addCondition(
        "timescale",
        [](const Words& a) -> std::optional<std::string> {
            if (a.size() != 2 || !isComparison(a[0].text) || !number(a[1].text)) return "expected timescale OP VALUE";
            return std::nullopt;
        },
        [&e](const Words& a) {
            const double s = e.time().timeScale();
            // A small tolerance for == and !=, so a scale reached by arithmetic still matches the
            // decimal in the script.
            return Outcome{*compareNumbers(s, a[0].text, *number(a[1].text), 1e-6), fmt(s)};
        });
    addCondition(
        "not", [this](const Words& a) { return checkCondition(a); },
        [this](const Words& a) {
            // Takes any registered condition, itself included. A condition that can't be evaluated
            // doesn't hold, so its negation does: not label Title "Go" also passes when no active
            // object is named Title.
            Outcome o = evaluate(a);
            return Outcome{!o.holds, o.got};
        });
}

}  // namespace app
