#pragma once
// The content folder: the build list of scenes, scene and template files (JSON),
// and content settings. Templates are parsed once and shared; their root pose
// can be changed in memory and copies take the pose it has then.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Reflection.h"

namespace engine {

struct TemplateAsset {
    std::string name;
    std::string file;  // for messages, relative to the content folder
    Json data;         // the root object's description
    Vec3 position{0.f};
    Quat rotation{kIdentityQuat};
    Vec3 scale{1.f};
};
using TemplateRef = std::shared_ptr<TemplateAsset>;

template <>
struct Codec<TemplateRef> {
    static constexpr bool kRecord = false;
    static void load(const Json& j, TemplateRef& out, LoadContext& ctx);
    static FieldValue read(const TemplateRef& v);
    static std::string name() { return "template"; }
};

struct SceneEntry {
    std::string name;
    std::string file;  // relative to the content folder
};

class Content {
public:
    explicit Content(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Reads and parses a JSON file of the content folder; LoadError names the file
    // (and the line and column of a syntax error). Safe to call from any thread.
    Json readJson(const std::string& relativePath) const;

    // content/build.json: {"scenes": ["Name", {"name": "Other", "file": "scenes/other.json"}]}
    void loadBuildList();
    const std::vector<SceneEntry>& scenes() const { return scenes_; }
    int sceneIndex(const std::string& name) const;  // -1 when absent

    // content/templates/NAME.json, parsed and checked once.
    TemplateRef loadTemplate(const std::string& name);
    void setTemplateChecker(std::function<void(TemplateAsset&)> check) {
        checkTemplate_ = std::move(check);
    }

    // content/settings.json, or an empty object when there is none.
    const Json& settings();
    // A value of settings.json by dotted path ("ads.fillRate"), or the fallback.
    Json setting(const std::string& dottedPath, const Json& fallback) ;

private:
    std::filesystem::path root_;
    std::vector<SceneEntry> scenes_;
    std::unordered_map<std::string, TemplateRef> templates_;
    std::vector<std::string> loadingTemplates_;  // guards against a template that holds itself
    std::function<void(TemplateAsset&)> checkTemplate_;
    Json settings_;
    bool settingsLoaded_ = false;
};

}  // namespace engine
