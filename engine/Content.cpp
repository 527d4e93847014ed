/*
 * Turns JSON files below one root folder into parsed documents, a scene list, shared templates and
 * settings. Every read goes through readJson, which reports an unopenable file or a syntax error
 * as a LoadError that starts with the relative path. Templates and settings are kept in members
 * after their first request, while readJson itself uses only root_ and locals. The template
 * checker may call back into loadTemplate for nested templates, so the names in progress are held
 * on a stack.
 */
#include "engine/Content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Line and column of a byte offset, for syntax error messages.
std::string lineColumn(const std::string& text, std::size_t offset) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

}  // namespace

void Codec<TemplateRef>::load(const Json& j, TemplateRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw LoadError("expected a template name, got " + j.dump());
    out = ctx.content().loadTemplate(j.get<std::string>());
}

FieldValue Codec<TemplateRef>::read(const TemplateRef& v) {
    return v ? FieldValue::ofText(v->name) : FieldValue{};
}

Content::Content(std::filesystem::path root) : root_(std::move(root)) {}

Json Content::readJson(const std::string& relativePath) const {
    const std::filesystem::path full = root_ / relativePath;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw LoadError(relativePath + ": cannot open " + full.string());
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Cuts the parser's own position prefix, since ours replaces it. If the marker is missing,
        // pos is npos and the whole message is kept.
        const auto pos = what.find(": ", what.find("parse error"));
        // e.byte counts from 1, so one is subtracted to get an offset; testing for 0 first
        // prevents unsigned wraparound.
        throw LoadError(relativePath + ":" + lineColumn(text, e.byte ? e.byte - 1 : 0) + ": " +
                        (pos == std::string::npos ? what : what.substr(pos + 2)));
    }
}

void Content::loadBuildList() {
    const Json doc = readJson("build.json");
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw LoadError("build.json: expected {\"scenes\": [ ... ]}");
    // Entries are gathered in a local list, so a throw halfway leaves scenes_ as it was.
    std::vector<SceneEntry> list;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const Json& e = doc["scenes"][i];
        SceneEntry s;
        if (e.is_string()) {
            s.name = e.get<std::string>();
            s.file = "scenes/" + s.name + ".json";
        } else if (e.is_object() && e.contains("name") && e["name"].is_string()) {
            s.name = e["name"].get<std::string>();
            s.file = e.value("file", "scenes/" + s.name + ".json");
        } else {
            throw LoadError("build.json: scene " + std::to_string(i) + ": expected a name or {\"name\", \"file\"}");
        }
        // Any ".." is refused, even inside a name such as "a..b". The empty test guards the access
        // to s.file[0].
        if (s.file.find("..") != std::string::npos || (!s.file.empty() && s.file[0] == '/'))
            throw LoadError("build.json: scene '" + s.name + "': file must lie inside the content folder");
        list.push_back(std::move(s));
    }
    scenes_ = std::move(list);
}

int Content::sceneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

TemplateRef Content::loadTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/')
        throw LoadError("template name \"" + name + "\" is not a name inside content/templates");
    // A name is on this stack only while its checker runs. If A holds B and B holds A, the second
    // request for A throws here instead of recursing without end.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end())
        throw LoadError("template '" + name + "' contains itself");

    auto t = std::make_shared<TemplateAsset>();
    t->name = name;
    t->file = "templates/" + name + ".json";
    t->data = readJson(t->file);
    if (!t->data.is_object()) throw LoadError(t->file + ": expected an object description");
    if (checkTemplate_) {
        loadingTemplates_.push_back(name);
        try {
            checkTemplate_(*t);
        } catch (...) {
            // Without this pop, a later request for the failed template would be reported as
            // containing itself.
            loadingTemplates_.pop_back();
            throw;
        }
        loadingTemplates_.pop_back();
    }
    // Stored only after the check passes, so a failed template is read again on the next request.
    templates_[name] = t;
    return t;
}

const Json& Content::settings() {
    if (!settingsLoaded_) {
        // Set before the read, so a broken file throws once and later calls return the empty
        // object.
        settingsLoaded_ = true;
        settings_ = Json::object();
        if (std::filesystem::exists(root_ / "settings.json")) settings_ = readJson("settings.json");
    }
    return settings_;
}

Json Content::setting(const std::string& dottedPath, const Json& fallback) {
    const Json* node = &settings();
    std::size_t start = 0;
    // For "ads.fillRate" the first pass takes "ads" and moves start to 4; the second finds no dot,
    // takes "fillRate" and stops. A missing key or a non-object on the way gives the fallback.
    while (start <= dottedPath.size()) {
        const std::size_t dot = dottedPath.find('.', start);
        const std::string key = dottedPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object() || !node->contains(key)) return fallback;
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *node;
}

}  // namespace engine
