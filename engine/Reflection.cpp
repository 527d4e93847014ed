/*
 * Describes component, record and enumeration types at run time and uses those descriptions to
 * fill C++ fields from JSON. Types are registered first, a base before its subclasses, and
 * validate() then checks that the records that fields need exist. Loading goes through a Codec per
 * field type: load() throws LoadError on a mismatch, and read() gives a FieldValue that describe()
 * can print. Records and enumerations are looked up through the LoadContext, and records recurse
 * into their fields' loaders. OpArg converts operation arguments separately and reports a mismatch
 * as an empty optional.
 */
#include "engine/Reflection.h"

#include <cxxabi.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/Object.h"

namespace engine {

// --- FieldValue / OpArg -----------------------------------------------------------

std::string FieldValue::describe() const {
    std::ostringstream s;
    switch (kind) {
        case Kind::Empty: return "nothing";
        case Kind::Bool: return boolean ? "true" : "false";
        case Kind::Int: return std::to_string(integer);
        case Kind::Float: s << number; return s.str();
        case Kind::Text: return "\"" + text + "\"";
        case Kind::Vector:
            s << "(";
            for (std::size_t i = 0; i < vector.size(); ++i) s << (i ? ", " : "") << vector[i];
            s << ")";
            return s.str();
        case Kind::Reference: return object ? "object '" + object->name() + "'" : "nothing";
        case Kind::List: return "a list of " + std::to_string(count);
        case Kind::Other: return text;
    }
    return "?";
}

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "a flag";
        case ArgKind::Text: return "a text";
    }
    return "?";
}

// An empty optional means the JSON doesn't fit the wanted kind. Numbers may also arrive as text
// and then follow fromText's rules, so "12" works for an integer. Flags have no such route: the
// text "true" is refused here though fromText takes it.
std::optional<OpArg> OpArg::fromJson(const Json& j, ArgKind want) {
    OpArg a;
    a.kind = want;
    switch (want) {
        case ArgKind::None: return j.is_null() ? std::optional<OpArg>(a) : std::nullopt;
        case ArgKind::Int:
            // A number written with a decimal point, even 3.0, is a float to the JSON library and
            // so is refused for an integer.
            if (j.is_number_integer()) { a.integer = j.get<int>(); return a; }
            if (j.is_string()) return fromText(j.get<std::string>(), want);
            return std::nullopt;
        case ArgKind::Float:
            if (j.is_number()) { a.number = j.get<float>(); return a; }
            if (j.is_string()) return fromText(j.get<std::string>(), want);
            return std::nullopt;
        case ArgKind::Bool:
            if (j.is_boolean()) { a.boolean = j.get<bool>(); return a; }
            return std::nullopt;
        case ArgKind::Text:
            if (j.is_string()) { a.text = j.get<std::string>(); return a; }
            if (j.is_number_integer()) { a.text = std::to_string(j.get<long long>()); return a; }
            if (j.is_null()) return a;
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<OpArg> OpArg::fromText(std::string_view s, ArgKind want) {
    OpArg a;
    a.kind = want;
    const std::string str(s);
    // std::stoi and std::stof throw on text with no number and on overflow; both cases end in the
    // empty result at the bottom.
    try {
        switch (want) {
            case ArgKind::None: return s.empty() ? std::optional<OpArg>(a) : std::nullopt;
            case ArgKind::Int: {
                std::size_t used = 0;
                // used is the number of characters parsed, so trailing text is refused: "12ab"
                // gives 2 against a size of 4. Leading blanks are skipped by the parser but
                // counted, so " 7" passes.
                a.integer = std::stoi(str, &used);
                return used == str.size() ? std::optional<OpArg>(a) : std::nullopt;
            }
            case ArgKind::Float: {
                std::size_t used = 0;
                a.number = std::stof(str, &used);
                return used == str.size() ? std::optional<OpArg>(a) : std::nullopt;
            }
            case ArgKind::Bool:
                if (s == "true") { a.boolean = true; return a; }
                if (s == "false") { a.boolean = false; return a; }
                return std::nullopt;
            case ArgKind::Text: a.text = str; return a;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string OpArg::describe() const {
    switch (kind) {
        case ArgKind::None: return "";
        case ArgKind::Int: return std::to_string(integer);
        case ArgKind::Float: { std::ostringstream s; s << number; return s.str(); }
        case ArgKind::Bool: return boolean ? "true" : "false";
        case ArgKind::Text: return text;
    }
    return "";
}

namespace {
std::string demangle(const char* mangled);
}

// --- Type info ----------------------------------------------------------------------

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    // The search starts at the type itself and climbs, so a field there hides one of the same name
    // in a base. The result points into the registered type, not at a copy.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::findOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// Compares addresses, not names, so both infos must come from the same registry. A type counts as
// being itself, and ancestors match through the base links.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* RecordInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

TypeInfo& TypeRegistry::addType(std::string name, const std::type_info& type) {
    if (byName_.count(name)) throw std::logic_error("component type '" + name + "' registered twice");
    // The info lives on the heap and byName_ owns it, so the plain pointer in byType_ and the
    // returned reference survive later registrations.
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = std::type_index(type);
    TypeInfo& ref = *info;
    byType_[info->cppType] = &ref;
    byName_[name] = std::move(info);
    return ref;
}

RecordInfo& TypeRegistry::addRecord(std::string name, const std::type_info& type) {
    // operator[] makes an empty slot for a type seen for the first time; a filled one means a
    // second registration. The key is the C++ type, not the name.
    auto& slot = records_[std::type_index(type)];
    if (slot) throw std::logic_error("record type '" + name + "' registered twice");
    slot = std::make_unique<RecordInfo>();
    slot->name = std::move(name);
    slot->cppType = std::type_index(type);
    return *slot;
}

EnumInfo& TypeRegistry::addEnum(std::string name, const std::type_info& type) {
    auto& slot = enums_[std::type_index(type)];
    if (slot) throw std::logic_error("enumeration '" + name + "' registered twice");
    slot = std::make_unique<EnumInfo>();
    slot->name = std::move(name);
    return *slot;
}

// Only notes the need, so a record may be registered after the type that uses it; validate() does
// the check.
void TypeRegistry::requireRecord(const std::type_info& type, std::string usedBy) {
    requiredRecords_.emplace_back(std::type_index(type), std::move(usedBy));
}

void TypeRegistry::setBase(TypeInfo& info, const std::type_info& base) {
    // Requiring the base first means info.base can point straight at an existing entry, which
    // findField, findOp and isA then follow.
    const TypeInfo* b = find(base);
    if (!b) throw std::logic_error(info.name + ": its base type must be registered first");
    info.base = b;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

const RecordInfo* TypeRegistry::findRecord(const std::type_info& type) const {
    auto it = records_.find(std::type_index(type));
    return it == records_.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::findEnum(const std::type_info& type) const {
    auto it = enums_.find(std::type_index(type));
    return it == enums_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

// Belongs after all registration: it throws at the first required record that is still missing.
// Without it the gap would show only when loadRecord meets such a field.
void TypeRegistry::validate() const {
    for (const auto& [type, usedBy] : requiredRecords_)
        if (!records_.count(type))
            throw std::logic_error(usedBy + " has a field of record type " + demangle(type.name()) +
                                   " that is not registered");
}

// --- Codecs -----------------------------------------------------------------------------

namespace {

std::string jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a flag";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Cuts long values so messages stay short: a dump of 61 characters becomes the first 57 plus three
// dots, 60 in all.
[[noreturn]] void wrongType(const std::string& expected, const Json& j) {
    std::string shown = j.dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw LoadError("expected " + expected + ", got " + jsonKind(j) + " " + shown);
}

float number(const Json& j, const char* what = "a number") {
    if (!j.is_number()) wrongType(what, j);
    return j.get<float>();
}

// Writes N floats in a row from out, so the callers' members have to lie next to each other in
// memory. The length is checked before anything is written, but elements are checked one by one:
// [1, "a", 3] sets the first float and then throws.
template <int N>
void floats(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) wrongType(what, j);
    for (int i = 0; i < N; ++i) out[i] = number(j[static_cast<std::size_t>(i)], what);
}

std::string demangle(const char* mangled) {
    int status = 0;
    // The result is allocated with malloc and has to be freed here; free accepts the null of a
    // failed call, in which case the mangled name is used.
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string s = status == 0 && d ? d : mangled;
    std::free(d);
    // Keeps what follows the last "::", so engine::Object becomes Object.
    const auto colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

}  // namespace

void Codec<bool>::load(const Json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) wrongType("true or false", j);
    out = j.get<bool>();
}
FieldValue Codec<bool>::read(const bool& v) { return FieldValue::ofBool(v); }
std::string Codec<bool>::name() { return "flag"; }

void Codec<int>::load(const Json& j, int& out, LoadContext&) {
    // 3.0 is taken as 3, while 3.5 is refused.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d != std::floor(d)) wrongType("a whole number", j);
    } else if (!j.is_number()) {
        wrongType("a whole number", j);
    }
    // A double holds each 32-bit integer exactly, so the range can be tested before the cast;
    // casting an out-of-range double to int is undefined. 2147483647 passes, 2147483648 ends in
    // the error.
    const double d = j.get<double>();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        throw LoadError("number " + j.dump() + " is out of range for a 32-bit integer");
    out = static_cast<int>(d);
}
FieldValue Codec<int>::read(const int& v) { return FieldValue::ofInt(v); }
std::string Codec<int>::name() { return "integer"; }

void Codec<float>::load(const Json& j, float& out, LoadContext&) { out = number(j); }
FieldValue Codec<float>::read(const float& v) { return FieldValue::ofFloat(v); }
std::string Codec<float>::name() { return "number"; }

void Codec<double>::load(const Json& j, double& out, LoadContext&) {
    if (!j.is_number()) wrongType("a number", j);
    out = j.get<double>();
}
FieldValue Codec<double>::read(const double& v) { return FieldValue::ofFloat(v); }
std::string Codec<double>::name() { return "number"; }

void Codec<std::string>::load(const Json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) wrongType("a text", j);
    out = j.get<std::string>();
}
FieldValue Codec<std::string>::read(const std::string& v) { return FieldValue::ofText(v); }
std::string Codec<std::string>::name() { return "text"; }

void Codec<Vec2>::load(const Json& j, Vec2& out, LoadContext&) { floats<2>(j, &out.x, "[x, y]"); }
FieldValue Codec<Vec2>::read(const Vec2& v) { return FieldValue::ofVector({v.x, v.y}); }
std::string Codec<Vec2>::name() { return "2-vector"; }

void Codec<Vec3>::load(const Json& j, Vec3& out, LoadContext&) { floats<3>(j, &out.x, "[x, y, z]"); }
FieldValue Codec<Vec3>::read(const Vec3& v) { return FieldValue::ofVector({v.x, v.y, v.z}); }
std::string Codec<Vec3>::name() { return "3-vector"; }

void Codec<Vec4>::load(const Json& j, Vec4& out, LoadContext&) { floats<4>(j, &out.x, "[x, y, z, w]"); }
FieldValue Codec<Vec4>::read(const Vec4& v) { return FieldValue::ofVector({v.x, v.y, v.z, v.w}); }
std::string Codec<Vec4>::name() { return "4-vector"; }

// Three numbers are Euler degrees; four are a quaternion (x, y, z, w).
void Codec<Quat>::load(const Json& j, Quat& out, LoadContext&) {
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        floats<3>(j, &e.x, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        out = fromEuler(e);
        return;
    }
    float q[4];
    floats<4>(j, q, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    // JSON has w last, while the constructor takes it first: [0, 0, 0, 1] becomes Quat(1, 0, 0,
    // 0), no rotation.
    Quat r(q[3], q[0], q[1], q[2]);
    // A quaternion near length 0 has no direction to normalise, so it is refused first. Other
    // lengths are fine: [0, 0, 0, 2] ends up as [0, 0, 0, 1].
    if (glm::length(r) < 1e-6f) throw LoadError("a quaternion of length 0 is no rotation");
    out = glm::normalize(r);
}
FieldValue Codec<Quat>::read(const Quat& v) { return FieldValue::ofVector({v.x, v.y, v.z, v.w}); }
std::string Codec<Quat>::name() { return "rotation"; }

// [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
void Codec<Color>::load(const Json& j, Color& out, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        auto hex = [&](std::size_t at) -> float {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.f;
        };
        // Length and digits are checked before hex() runs, because std::stoi would accept "1g" as
        // 1 and throw something other than LoadError on "gg". "#ff8000" gives 255/255 = 1, 128/255
        // = about 0.502, 0 and, with no alpha digits, alpha 1.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
            return;
        }
        wrongType("a colour \"#rrggbb\" or [r, g, b, a]", j);
    }
    if (j.is_array() && j.size() == 3) {
        floats<3>(j, &out.r, "[r, g, b]");
        out.a = 1.f;
        return;
    }
    floats<4>(j, &out.r, "a colour [r, g, b, a]");
}
FieldValue Codec<Color>::read(const Color& v) { return FieldValue::ofVector({v.r, v.g, v.b, v.a}); }
std::string Codec<Color>::name() { return "colour"; }

// A number (the bits), an array of layer numbers, or "all" / "none".
void Codec<LayerMask>::load(const Json& j, LayerMask& out, LoadContext&) {
    if (j.is_string()) {
        if (j == "all") { out = LayerMask::all(); return; }
        if (j == "none") { out = LayerMask::none(); return; }
        wrongType("a layer mask", j);
    }
    if (j.is_number_integer()) {
        const long long v = j.get<long long>();
        if (v < 0 || v > 0xffffffffLL) throw LoadError("layer mask " + j.dump() + " is out of range");
        out.bits = static_cast<std::uint32_t>(v);
        return;
    }
    if (!j.is_array()) wrongType("a layer mask (number, list of layers, \"all\" or \"none\")", j);
    // Starts from no layers and sets one bit per entry: [0, 3] gives 1 | 8 = 9. An empty array is
    // a mask with no layers, and a repeated layer changes nothing.
    out = LayerMask::none();
    for (const auto& e : j) {
        if (!e.is_number_integer() || e.get<int>() < 0 || e.get<int>() > 31)
            throw LoadError("layer " + e.dump() + " is not a layer from 0 to 31");
        out.bits |= 1u << e.get<int>();
    }
}
FieldValue Codec<LayerMask>::read(const LayerMask& v) { return FieldValue::ofInt(v.bits); }
std::string Codec<LayerMask>::name() { return "layer mask"; }

// [[time, value], ...] with times ascending.
void Codec<Curve>::load(const Json& j, Curve& out, LoadContext&) {
    if (!j.is_array()) wrongType("a curve [[time, value], ...]", j);
    // Built aside and moved into out at the end, so a bad key leaves the old curve untouched.
    Curve c;
    for (const auto& k : j) {
        Vec2 tv;
        floats<2>(k, &tv.x, "a curve key [time, value]");
        // Only a step back in time is refused; two keys at the same time pass and keep their
        // order.
        if (!c.keys.empty() && tv.x < c.keys.back().time)
            throw LoadError("curve keys must be in time order");
        c.keys.push_back({tv.x, tv.y});
    }
    out = std::move(c);
}
FieldValue Codec<Curve>::read(const Curve& v) { return FieldValue::ofList(v.keys.size()); }
std::string Codec<Curve>::name() { return "curve"; }

void Codec<Ref<Object>>::load(const Json& j, Ref<Object>& out, LoadContext& ctx) {
    out = detail::loadObjectRef(j, ctx);
}
FieldValue Codec<Ref<Object>>::read(const Ref<Object>& v) { return FieldValue::ofReference(v.get()); }
std::string Codec<Ref<Object>>::name() { return "object"; }

void Codec<Ref<Transform>>::load(const Json& j, Ref<Transform>& out, LoadContext& ctx) {
    // A transform is named by the id of its object, since each object holds exactly one. A JSON
    // null gives a null reference.
    Object* o = detail::loadObjectRef(j, ctx);
    out = o ? &o->transform() : nullptr;
}
FieldValue Codec<Ref<Transform>>::read(const Ref<Transform>& v) {
    return FieldValue::ofReference(v ? &v->object() : nullptr);
}
std::string Codec<Ref<Transform>>::name() { return "transform"; }

namespace detail {

Object* loadObjectRef(const Json& j, LoadContext& ctx) {
    // null is a valid way to say no object; an id goes to the context, which decides what it
    // stands for.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) wrongType("an object id", j);
    return ctx.resolveObject(j.get<std::string>());
}

void throwMissingComponent(const Object& o, const std::string& typeName) {
    throw LoadError("object '" + o.name() + "' has no " + typeName + " component");
}

// Takes a registered name or a number equal to a registered value, so no other value gets into the
// field. Names are matched exactly, case included.
int loadEnum(const Json& j, const std::type_info& type, LoadContext& ctx) {
    const EnumInfo* e = ctx.types().findEnum(type);
    if (!e) throw LoadError("enumeration " + demangle(type.name()) + " is not registered");
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        for (const auto& [n, value] : e->values)
            if (value == v) return v;
        throw LoadError(std::to_string(v) + " is not a value of " + e->name);
    }
    if (j.is_string()) {
        for (const auto& [n, value] : e->values)
            if (n == j.get<std::string>()) return value;
        std::string names;
        for (const auto& [n, value] : e->values) names += (names.empty() ? "" : ", ") + n;
        throw LoadError("\"" + j.get<std::string>() + "\" is not a value of " + e->name + " (" + names + ")");
    }
    // wrongType never returns, so no value has to be returned here.
    wrongType("a value of " + e->name, j);
}

// out has to point at an object of the C++ type that type describes, because the field loaders get
// it as a bare pointer. The loop goes over the JSON keys, not the registered fields: a field the
// JSON leaves out keeps its value, and an unknown key is an error. Fields loaded before a failure
// stay written.
void loadRecord(const std::type_info& type, void* out, const Json& j, LoadContext& ctx) {
    const RecordInfo* r = ctx.types().findRecord(type);
    if (!r) throw LoadError("record type " + demangle(type.name()) + " is not registered");
    if (!j.is_object()) wrongType("a " + r->name + " record {\"field\": value, ...}", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = r->findField(it.key());
        if (!f) throw LoadError(r->name + " has no field '" + it.key() + "'");
        // Each level of nesting puts its own field in front, so the message reads as a path: field
        // 'a': field 'b': expected a number, got ...
        try {
            f->load(out, it.value(), ctx);
        } catch (const LoadError& e) {
            throw LoadError("field '" + it.key() + "': " + e.what());
        }
    }
}

// Taken from the C++ type rather than the registry, so a name is available even for a type that
// was not registered.
std::string recordName(const std::type_info& type) { return demangle(type.name()); }
std::string componentTypeName(const std::type_info& type) { return demangle(type.name()); }

}  // namespace detail
}  // namespace engine
