/*
 * Walks a JSON description recursively, making objects, applying their common properties and
 * attaching components at once, while the components' field values are queued in tasks_.
 * buildScene and buildTemplate both finish the walk before they call runFieldTasks, which needs
 * ids_ complete to resolve references. Ids are stored with a scope prefix, so several instances of
 * one template can live in one file. ids_ is not emptied after a build, so a second build with the
 * same builder would still see the ids of the first.
 */
#include "engine/SceneBuilder.h"

#include "engine/Engine.h"

namespace engine {

namespace {

// Stops a template that contains itself from recursing without end. Only template nesting counts,
// not children: objects at depth 0 to 15 may be instances, so a chain of 16 works and the next one
// fails.
constexpr int kMaxTemplateDepth = 16;

// Returns null when the key is absent, also when desc is not an object at all. A key whose value
// is JSON null still gives a pointer, so callers reject it by its type. The pointer leads into
// desc and lives no longer than it.
const Json* member(const Json& desc, const char* key) {
    auto it = desc.find(key);
    return it == desc.end() ? nullptr : &*it;
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string fileLabel)
    : engine_(engine), file_(std::move(fileLabel)) {}

const TypeRegistry& SceneBuilder::types() const { return engine_.types(); }
Content& SceneBuilder::content() { return engine_.content(); }

// An empty place is left out: file "a.json", place "object 'Cam'" and message "bad" give "a.json:
// object 'Cam': bad".
void SceneBuilder::fail(const std::string& place, const std::string& message) const {
    throw LoadError(file_ + ": " + (place.empty() ? "" : place + ": ") + message);
}

// Runs before the description has been checked, so keys of the wrong type are passed over instead
// of raising an error. With scope "crate1/", id "lid" and name "Lid" it gives "object 'Lid' (id
// 'crate1/lid')".
std::string SceneBuilder::placeOf(const Json& desc, const std::string& scope) const {
    std::string p = "object";
    if (const Json* n = member(desc, "name"); n && n->is_string()) p += " '" + n->get<std::string>() + "'";
    if (const Json* id = member(desc, "id"); id && id->is_string()) p += " (id '" + scope + id->get<std::string>() + "')";
    if (const Json* t = member(desc, "template"); t && t->is_string())
        p += " (template '" + t->get<std::string>() + "')";
    return p;
}

Object* SceneBuilder::resolveObject(const std::string& id) {
    // The id is taken relative to the field being set: under scope "crate1/", "lid" finds
    // "crate1/lid". scope_ is valid only while runFieldTasks runs. The error carries no place
    // here, as the caller adds it.
    auto it = ids_.find(scope_ + id);
    if (it == ids_.end()) throw LoadError("refers to id '" + id + "', which no object in the file has");
    return it->second;
}

std::vector<std::unique_ptr<Object>> SceneBuilder::buildScene(const Json& document) {
    if (!document.is_object()) fail("", "expected a scene {\"objects\": [ ... ]}");
    const Json* objects = member(document, "objects");
    if (!objects || !objects->is_array()) fail("", "expected an \"objects\" array");
    std::vector<std::unique_ptr<Object>> roots;
    for (const Json& desc : *objects) roots.push_back(makeObject(desc, "", 0));
    // Must wait until all roots exist, or a reference to an object later in the file would not be
    // found. If it throws, roots destroys everything made so far.
    runFieldTasks();
    return roots;
}

// A template built on its own uses the empty scope, so its ids carry no prefix.
std::unique_ptr<Object> SceneBuilder::buildTemplate(const TemplateAsset& asset) {
    auto root = makeObject(asset.data, "", 0);
    runFieldTasks();
    return root;
}

// Name, tag, layer, active flag and local pose, where the description gives them.
void SceneBuilder::applyCommon(Object& o, const Json& desc, const std::string& place) {
    // Includes keys that other methods handle, so a misspelt key is reported instead of being
    // ignored. A new object key has to be added here too.
    static const char* const kKnown[] = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                         "scale", "components", "children", "template", "overrides"};
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        bool known = false;
        for (const char* k : kKnown) known = known || it.key() == k;
        if (!known) fail(place, "unknown key '" + it.key() + "'");
    }
    try {
        // Absent keys change nothing. This matters for template instances and overrides, where the
        // object already has values from the template.
        if (const Json* n = member(desc, "name")) {
            if (!n->is_string()) throw LoadError("\"name\": expected a text");
            o.setName(n->get<std::string>());
        }
        if (const Json* t = member(desc, "tag")) {
            if (!t->is_string()) throw LoadError("\"tag\": expected a text");
            o.setTag(t->get<std::string>());
        }
        if (const Json* l = member(desc, "layer")) {
            if (!l->is_number_integer() || l->get<int>() < 0 || l->get<int>() > 31)
                throw LoadError("\"layer\": expected a layer from 0 to 31, got " + l->dump());
            o.setLayer(l->get<int>());
        }
        if (const Json* a = member(desc, "active")) {
            if (!a->is_boolean()) throw LoadError("\"active\": expected true or false");
            o.setActive(a->get<bool>());
        }
        if (const Json* p = member(desc, "position")) {
            Vec3 v;
            Codec<Vec3>::load(*p, v, *this);
            o.transform().setLocalPosition(v);
        }
        if (const Json* r = member(desc, "rotation")) {
            Quat q;
            Codec<Quat>::load(*r, q, *this);
            o.transform().setLocalRotation(q);
        }
        if (const Json* s = member(desc, "scale")) {
            Vec3 v;
            // Scale alone may also be given as a single number instead of a vector.
            if (s->is_number())
                v = Vec3(s->get<float>());
            else
                Codec<Vec3>::load(*s, v, *this);
            o.transform().setLocalScale(v);
        }
    } catch (const LoadError& e) {
        // Errors raised in the block, including those from codecs, do not know the object; this
        // adds file and place.
        fail(place, e.what());
    }
}

void SceneBuilder::addComponents(Object& o, const Json& list, const std::string& scope, const std::string& place,
                                 bool mergeByType) {
    // With mergeByType the entries change components the object already has; without it each entry
    // creates a new one.
    if (!list.is_array()) fail(place, "\"components\": expected an array");
    for (const Json& cdesc : list) {
        if (!cdesc.is_object()) fail(place, "component: expected {\"type\": ..., fields...}");
        const Json* typeName = member(cdesc, "type");
        if (!typeName || !typeName->is_string()) fail(place, "component without a \"type\"");
        const std::string tname = typeName->get<std::string>();
        const std::string cplace = place + ": component '" + tname + "'";
        const TypeInfo* type = engine_.types().find(tname);
        if (!type) fail(cplace, "unknown component type");

        Component* target = nullptr;
        if (mergeByType) {
            for (const auto& c : o.components())
                if (c->type() == type) {
                    // The match is on the exact type, not a derived one, and the first hit wins:
                    // with two components of one type, only the first can be overridden.
                    target = c.get();
                    break;
                }
            if (!target) fail(cplace, "the template's object has no such component to override");
        } else {
            if (!type->create) fail(cplace, "this type cannot be created from content");
            // The object takes ownership; target is a plain pointer that stays in use until the
            // field tasks have run.
            target = &o.attachComponent(type->create(), type->runMask);
        }
        if (const Json* en = member(cdesc, "enabled")) {
            if (!en->is_boolean()) fail(cplace, "\"enabled\": expected true or false");
            target->setEnabled(en->get<bool>());
        }
        // Only a pointer to the description is kept, so the JSON has to stay alive and unchanged
        // until runFieldTasks is done.
        tasks_.push_back({target, &cdesc, scope, cplace});
    }
}

std::unique_ptr<Object> SceneBuilder::makeObject(const Json& desc, const std::string& scope, int depth) {
    // The dump is cut to 60 characters to keep the message readable.
    if (!desc.is_object()) fail("", "expected an object description, got " + desc.dump().substr(0, 60));
    const std::string place = placeOf(desc, scope);
    std::string id;
    if (const Json* idj = member(desc, "id")) {
        if (!idj->is_string() || idj->get<std::string>().empty()) fail(place, "\"id\": expected a non-empty text");
        id = scope + idj->get<std::string>();
        if (ids_.count(id)) fail(place, "id '" + id + "' is used twice");
    }

    std::unique_ptr<Object> o;
    if (const Json* tname = member(desc, "template")) {
        if (!tname->is_string()) fail(place, "\"template\": expected a template name");
        if (depth >= kMaxTemplateDepth) fail(place, "templates nested too deeply");
        // An instance without an id still needs a unique prefix for its inner objects. With three
        // ids known it becomes "#3" and its insides "#3/...". It is entered in ids_ below, which
        // raises the count for the next one.
        if (id.empty()) id = scope + "#" + std::to_string(ids_.size());  // a scope for its insides
        TemplateRef t;
        try {
            t = engine_.content().loadTemplate(tname->get<std::string>());
        } catch (const LoadError& e) {
            fail(place, e.what());
        }
        const std::string inner = id + "/";
        // The contents are built one level deeper under their own prefix, so equal ids in two
        // instances do not clash.
        o = makeObject(t->data, inner, depth + 1);
        // The asset's stored pose replaces the one in its root description. It must come before
        // applyCommon, or it would undo a position given by the instance.
        o->transform().setLocalPosition(t->position);
        o->transform().setLocalRotation(t->rotation);
        o->transform().setLocalScale(t->scale);
        applyCommon(*o, desc, place);
        // These fields are written in the file that places the instance, so their references
        // resolve in scope, not in inner.
        if (const Json* comps = member(desc, "components")) addComponents(*o, *comps, scope, place, true);
        if (const Json* ov = member(desc, "overrides")) applyOverrides(*ov, inner, scope);
        if (member(desc, "children")) fail(place, "a template instance cannot add children");
    } else {
        // Falls back from name to id to "Object". A name that is not a text is passed over here
        // and then rejected by applyCommon.
        std::string name = "Object";
        if (const Json* n = member(desc, "name"); n && n->is_string())
            name = n->get<std::string>();
        else if (const Json* idj = member(desc, "id"); idj && idj->is_string())
            name = idj->get<std::string>();
        o = engine_.world().createDetached(name);
        applyCommon(*o, desc, place);
        if (const Json* comps = member(desc, "components")) addComponents(*o, *comps, scope, place, false);
        if (const Json* kids = member(desc, "children")) {
            if (!kids->is_array()) fail(place, "\"children\": expected an array");
            for (const Json& k : *kids) {
                // Children keep the scope and depth of their parent; only a template changes
                // either.
                auto child = makeObject(k, scope, depth);
                // The parent owns the child through children_, and parent_ is the plain link back.
                child->parent_ = o.get();
                o->children_.push_back(std::move(child));
            }
        }
        if (member(desc, "overrides")) fail(place, "\"overrides\" belongs on template instances");
    }
    // For an instance this adds a second key: if the template's root has id "box", both
    // "crate1/box" and "crate1" lead to the same object.
    if (!id.empty()) ids_[id] = o.get();
    return o;
}

// Overrides find their objects inside the instance; their fields refer to the file's scope,
// where the instance's insides are "instance/inner".
void SceneBuilder::applyOverrides(const Json& overrides, const std::string& inner, const std::string& outer) {
    const std::string& scope = inner;
    if (!overrides.is_object()) fail("", "\"overrides\": expected {\"inner id\": {...}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        // The inner objects are already in ids_, because makeObject built them first. A key may be
        // a path: "a/lid" inside "crate1" finds an object in a nested instance.
        auto found = ids_.find(scope + it.key());
        if (found == ids_.end()) fail("", "override of '" + it.key() + "': the template has no object with that id");
        Object& target = *found->second;
        const std::string place = "object '" + target.name() + "' (id '" + scope + it.key() + "')";
        if (!it.value().is_object()) fail(place, "an override is an object description");
        if (member(it.value(), "children") || member(it.value(), "template") || member(it.value(), "id"))
            fail(place, "an override can change name, tag, layer, active, pose and component fields only");
        applyCommon(target, it.value(), place);
        // Merges only, so an override can change components but not add any.
        if (const Json* comps = member(it.value(), "components")) addComponents(target, *comps, outer, place, true);
    }
}

void SceneBuilder::runFieldTasks() {
    // Tasks of a template's own components come before the overrides of its instances.
    auto tasks = std::move(tasks_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    tasks_.clear();
    // Runs in queue order and the last write wins: if a template sets a field to 60 and its
    // instance to 40, the result is 40.
    for (const FieldTask& t : tasks) {
        // resolveObject reads this, so it has to be set before any field of the task is loaded.
        scope_ = t.scope;
        const TypeInfo* type = t.component->type();
        for (auto it = t.fields->begin(); it != t.fields->end(); ++it) {
            // Both were dealt with in addComponents and are not fields.
            if (it.key() == "type" || it.key() == "enabled") continue;
            const FieldInfo* f = type->findField(it.key());
            if (!f) fail(t.place, "unknown field '" + it.key() + "'");
            try {
                // load takes a void* and casts it back to Component*, so exactly that pointer type
                // must go in.
                f->load(static_cast<Component*>(t.component), it.value(), *this);
            } catch (const LoadError& e) {
                fail(t.place + ": field '" + it.key() + "'", e.what());
            }
        }
    }
    scope_.clear();

    // References the scene must set, checked once every field is in.
    for (const FieldTask& t : tasks) {
        // Follows the base links so that required fields declared by base types are checked too.
        for (const TypeInfo* type = t.component->type(); type; type = type->base) {
            for (const FieldInfo& f : type->fields) {
                if (!f.required) continue;
                const FieldValue v = f.read(static_cast<Component*>(t.component));
                // Unset means a null reference or a list with no entries; a number 0 or an empty
                // text has another kind and passes.
                const bool empty = v.kind == FieldValue::Kind::Empty ||
                                   (v.kind == FieldValue::Kind::List && v.count == 0);
                if (empty) fail(t.place + ": field '" + f.name + "'", "must be set in the scene");
            }
        }
    }
}

}  // namespace engine
