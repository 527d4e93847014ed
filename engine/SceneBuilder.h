#pragma once
// Turns scene and template descriptions into detached objects. Two passes: every
// object and component is made first, then fields are set, so references can
// point anywhere in the file. Any fault throws a LoadError naming the file, the
// object, the component and the field; nothing of a failed build goes live.
//
// An object:   {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "layer": 0,
//               "active": true, "position": [0, 1, -10], "rotation": [10, 0, 0],
//               "scale": [1, 1, 1], "components": [{"type": "Camera", "fieldOfView": 60}],
//               "children": [ ... ]}
// A template:  {"template": "crate", "id": "crate1", "position": [3, 0, 4],
//               "overrides": {"lid": {"active": false, "components": [{"type": ..., ...}]}}}
// Objects inside a template instance are referred to as "crate1/lid".

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Content.h"
#include "engine/Reflection.h"

namespace engine {

class Engine;

class SceneBuilder : public LoadContext {
public:
    SceneBuilder(Engine& engine, std::string fileLabel);

    // {"objects": [ ... ]}
    std::vector<std::unique_ptr<Object>> buildScene(const Json& document);
    std::unique_ptr<Object> buildTemplate(const TemplateAsset& asset);

    Object* resolveObject(const std::string& id) override;
    const TypeRegistry& types() const override;
    Content& content() override;

private:
    struct FieldTask {
        Component* component;
        const Json* fields;
        std::string scope;
        std::string place;  // "object 'x' (id 'y'): component 'T'"
    };
    std::unique_ptr<Object> makeObject(const Json& desc, const std::string& scope, int depth);
    void applyCommon(Object& o, const Json& desc, const std::string& place);
    void addComponents(Object& o, const Json& list, const std::string& scope, const std::string& place,
                       bool mergeByType);
    void applyOverrides(const Json& overrides, const std::string& inner, const std::string& outer);
    void runFieldTasks();
    [[noreturn]] void fail(const std::string& place, const std::string& message) const;
    std::string placeOf(const Json& desc, const std::string& scope) const;

    Engine& engine_;
    std::string file_;
    std::unordered_map<std::string, Object*> ids_;
    std::vector<FieldTask> tasks_;
    std::string scope_;  // scope of the field task being run
};

}  // namespace engine
