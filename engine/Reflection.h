/*
 * Builds the tables that let content reach C++ members by name. TypeRegistry owns one info
 * structure per registered type; component() and record() return a builder that fills it, and each
 * field() call binds a member pointer to the Codec of its type inside type-erased load and read
 * functions. At load time a caller looks up a FieldInfo or OpInfo by name and passes it an untyped
 * pointer or a Component. The functions cast that back unchecked, so the object given must be of
 * the type the info was registered for. Registration has to be complete before validate() can
 * check it.
 */
#pragma once
// Runtime type information for components and plain records: names, fields and
// operations, registered explicitly, once per type, from one registration
// function per module:
//
//   r.component<Timer>("Timer")
//       .field("trigerTimer", &Timer::trigerTimer)
//       .op("showCounter", &Timer::showCounter);
//
// Scene files set fields by name; buttons and delayed calls run operations by name.
// Field types are handled by Codec<T>; a module adds a type by specialising it.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Types.h"

namespace engine {

using Json = nlohmann::json;

class Object;
class Content;
class TypeRegistry;

// A content error; the message names what was wrong. Loaders add file, object and field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field reads as, for scenario conditions and tools.
struct FieldValue {
    // Tells which of the members below holds the value; the others keep their defaults, except
    // that Int fills number as well as integer.
    enum class Kind { Empty, Bool, Int, Float, Text, Vector, Reference, List, Other };
    Kind kind = Kind::Empty;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0.0;
    std::string text;
    std::vector<float> vector;
    Object* object = nullptr;        // references: the object referred to
    Component* component = nullptr;  // component references: the component
    std::size_t count = 0;           // lists: number of entries

    static FieldValue ofBool(bool b) { FieldValue v; v.kind = Kind::Bool; v.boolean = b; return v; }
    // Also fills number, so a numeric comparison can read that one member for both kinds: ofInt(3)
    // gives integer 3 and number 3.0. ofFloat leaves integer at 0.
    static FieldValue ofInt(std::int64_t i) { FieldValue v; v.kind = Kind::Int; v.integer = i; v.number = double(i); return v; }
    static FieldValue ofFloat(double f) { FieldValue v; v.kind = Kind::Float; v.number = f; return v; }
    static FieldValue ofText(std::string s) { FieldValue v; v.kind = Kind::Text; v.text = std::move(s); return v; }
    static FieldValue ofVector(std::vector<float> f) { FieldValue v; v.kind = Kind::Vector; v.vector = std::move(f); return v; }
    // A null object gives Kind::Empty rather than a Reference to nothing. SceneBuilder relies on
    // this to find required references that were left unset.
    static FieldValue ofReference(Object* o, Component* c = nullptr) {
        FieldValue v; v.kind = o ? Kind::Reference : Kind::Empty; v.object = o; v.component = c; return v;
    }
    static FieldValue ofList(std::size_t n) { FieldValue v; v.kind = Kind::List; v.count = n; return v; }
    static FieldValue other(std::string what) { FieldValue v; v.kind = Kind::Other; v.text = std::move(what); return v; }
    std::string describe() const;
};

// What field loading needs from the loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // The object with this id in the file being loaded; throws LoadError when there is none.
    virtual Object* resolveObject(const std::string& id) = 0;
    virtual const TypeRegistry& types() const = 0;
    virtual Content& content() = 0;
};

// One named member of a component or record, with its C++ type hidden behind the two functions.
// Both must be given the same kind of pointer, because they cast it without a check.
struct FieldInfo {
    std::string name;
    std::string typeName;
    // A reference that must be set (an array: that must have entries); an empty
    // one fails the scene load.
    bool required = false;
    // `self` is the Component* for component fields, the record itself for record fields.
    std::function<void(void* self, const Json& value, LoadContext& ctx)> load;
    std::function<FieldValue(const void* self)> read;
};

enum class ArgKind { None, Int, Float, Bool, Text };
const char* argKindName(ArgKind k);

// One operation argument in plain storage: kind selects the member that counts, and the rest stay
// at their defaults.
struct OpArg {
    ArgKind kind = ArgKind::None;
    int integer = 0;
    float number = 0.f;
    bool boolean = false;
    std::string text;

    // Converts a value written in content (or a scenario) to the kind an operation takes.
    static std::optional<OpArg> fromJson(const Json& j, ArgKind want);
    static std::optional<OpArg> fromText(std::string_view s, ArgKind want);
    std::string describe() const;
    // Compares every member, not only the one that kind selects, so leftovers in an unused member
    // make two arguments unequal. The float is compared exactly.
    bool operator==(const OpArg&) const = default;
};

// A callable operation. invoke does not look at the argument's kind, it just reads the member that
// matches arg: an Int operation handed a Float argument of 2.5 would receive integer, which is 0.
// Convert the argument to arg first.
struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> invoke;
};

// Description of one component type. The registry owns it, and other descriptions point at it
// through base, so its address must stay the same for as long as the registry lives.
struct TypeInfo {
    std::string name;
    // std::type_index has no default constructor, so void stands in until the real type is set.
    std::type_index cppType{typeid(void)};
    const TypeInfo* base = nullptr;
    // Also left empty for types without a default constructor; test it before calling.
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    // Result of runPointMask for the type; it is handed to the object along with each new
    // component.
    unsigned runMask = 0;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* findField(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
};

// Description of a plain record. Unlike TypeInfo it has no base, factory or operations, as a
// record lives inside its owner and is never created by name.
struct RecordInfo {
    std::string name;
    std::type_index cppType{typeid(void)};
    std::vector<FieldInfo> fields;
    const FieldInfo* findField(std::string_view n) const;
};

// Names and values of an enum, in the order given at registration, with each value converted to
// int.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

// ---------------------------------------------------------------------------
// Codecs: how a C++ field type is read from content and read back as a value.

// The element type inside arrays, for checking that records are registered.
template <class T>
struct Innermost { using type = T; };
// Unwraps one level and recurses, so std::vector<std::array<Foo, 3>> ends at Foo.
template <class T>
struct Innermost<std::vector<T>> { using type = typename Innermost<T>::type; };
template <class T, std::size_t N>
struct Innermost<std::array<T, N>> { using type = typename Innermost<T>::type; };

// Fallback for types without a specialisation. Enable exists so that partial specialisations can
// select whole families, such as enums, through enable_if. Default construction is required
// because the vector codec creates its entries before loading them.
template <class T, class Enable = void>
struct Codec {
    // Any other class type is a plain record registered with TypeRegistry::record.
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "no Codec for this field type");
    static constexpr bool kRecord = true;
    static void load(const Json& j, T& out, LoadContext& ctx);
    static FieldValue read(const T&) { return FieldValue::other("record"); }
    static std::string name();
};

// Declares the specialisations for types with their own JSON form. They must be seen before any
// field of such a type is registered; otherwise class types such as std::string or Vec3 would be
// taken for records.
#define BRK_SIMPLE_CODEC(Type)                                   \
    template <>                                                  \
    struct Codec<Type> {                                         \
        static constexpr bool kRecord = false;                   \
        static void load(const Json& j, Type& out, LoadContext&); \
        static FieldValue read(const Type& v);                   \
        static std::string name();                               \
    };
// The two Ref entries are full specialisations, so they take precedence over the partial one for
// component references below.
BRK_SIMPLE_CODEC(bool)
BRK_SIMPLE_CODEC(int)
BRK_SIMPLE_CODEC(float)
BRK_SIMPLE_CODEC(double)
BRK_SIMPLE_CODEC(std::string)
BRK_SIMPLE_CODEC(Vec2)
BRK_SIMPLE_CODEC(Vec3)
BRK_SIMPLE_CODEC(Vec4)
BRK_SIMPLE_CODEC(Quat)
BRK_SIMPLE_CODEC(Color)
BRK_SIMPLE_CODEC(LayerMask)
BRK_SIMPLE_CODEC(Curve)
BRK_SIMPLE_CODEC(Ref<Object>)
BRK_SIMPLE_CODEC(Ref<Transform>)
#undef BRK_SIMPLE_CODEC

namespace detail {
Object* loadObjectRef(const Json& j, LoadContext& ctx);  // nullptr for JSON null
// Marked noreturn because the component codec goes on to use its pointer after the check.
[[noreturn]] void throwMissingComponent(const Object& o, const std::string& typeName);
// These helpers take a type_info instead of a template parameter, so the lookup code exists once
// and not per type.
int loadEnum(const Json& j, const std::type_info& type, LoadContext& ctx);
// out must point to a live object of exactly the given type; nothing in the signature can check
// that.
void loadRecord(const std::type_info& type, void* out, const Json& j, LoadContext& ctx);
std::string recordName(const std::type_info& type);
std::string componentTypeName(const std::type_info& type);
}  // namespace detail

template <class T, class E>
void Codec<T, E>::load(const Json& j, T& out, LoadContext& ctx) {
    detail::loadRecord(typeid(T), &out, j, ctx);
}
template <class T, class E>
std::string Codec<T, E>::name() {
    return detail::recordName(typeid(T));
}

// Component references: the component of that type on the named object.
template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr bool kRecord = false;
    // JSON null clears the reference. Otherwise the id must name an object that has a C, and out
    // is assigned only after both lookups succeed, so a failed load leaves the old reference in
    // place.
    static void load(const Json& j, Ref<C>& out, LoadContext& ctx) {
        Object* o = detail::loadObjectRef(j, ctx);
        if (!o) {
            out = nullptr;
            return;
        }
        C* c = o->getComponent<C>();
        if (!c) detail::throwMissingComponent(*o, name());
        out = c;
    }
    static FieldValue read(const Ref<C>& v);
    static std::string name() { return detail::componentTypeName(typeid(C)); }
};

// Content is translated to an int through the enum's registered names; the cast then restores the
// enum type.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kRecord = false;
    static void load(const Json& j, E& out, LoadContext& ctx) {
        out = static_cast<E>(detail::loadEnum(j, typeid(E), ctx));
    }
    // Reads back the underlying value, not its name: an enumerator equal to 2 gives integer 2.
    static FieldValue read(const E& v) {
        FieldValue f = FieldValue::ofInt(static_cast<int>(v));
        return f;
    }
    static std::string name() { return "enum"; }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr bool kRecord = false;
    // Loads into a separate vector and moves it over at the end, so an error in one entry leaves
    // out unchanged. The old contents are replaced, not extended.
    static void load(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) throw LoadError("expected an array of " + Codec<T>::name());
        std::vector<T> result(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::load(j[i], result[i], ctx);
            } catch (const LoadError& e) {
                // Adds the index on the way out. Nested arrays add one prefix per level, as in
                // "entry 2: entry 0: ...".
                throw LoadError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(result);
    }
    static FieldValue read(const std::vector<T>& v) { return FieldValue::ofList(v.size()); }
    static std::string name() { return "array of " + Codec<T>::name(); }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static constexpr bool kRecord = false;
    // Fills the array in place. A shorter list is accepted and leaves the remaining entries as
    // they were: with N = 4 and two values given, out[2] and out[3] keep their defaults. If an
    // entry throws, the ones before it have already been written.
    static void load(const Json& j, std::array<T, N>& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() > N)
            throw LoadError("expected an array of at most " + std::to_string(N) + " " + Codec<T>::name());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::load(j[i], out[i], ctx);
            } catch (const LoadError& e) {
                throw LoadError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static FieldValue read(const std::array<T, N>&) { return FieldValue::ofList(N); }
    static std::string name() { return "array of " + Codec<T>::name(); }
};

// ---------------------------------------------------------------------------
// Registration.

namespace detail {
// Joins a member accessor with the codec for M. The accessors alone know how to turn the untyped
// pointer into the owner, which lets components and records share this code. Both lambdas hold
// copies, so the FieldInfo does not depend on the builder.
template <class M>
FieldInfo makeField(std::string name, std::function<M*(void*)> access,
                    std::function<const M*(const void*)> caccess) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Codec<M>::name();
    f.load = [access](void* self, const Json& j, LoadContext& ctx) { Codec<M>::load(j, *access(self), ctx); };
    f.read = [caccess](const void* self) { return Codec<M>::read(*caccess(self)); };
    return f;
}
// Strips const and references first, so an operation taking const std::string& counts as Text. The
// failing assertion depends on A, so it fires only when an unsupported type is really used.
template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::Text;
    else static_assert(sizeof(A) == 0, "operations take no argument or one of int, float, bool, text");
}
// With decltype(auto), the parentheses around a.text make the return type a const reference, while
// the other branches return by value. The text is therefore not copied here, and the reference is
// good only while the OpArg lives.
template <class A>
decltype(auto) argValue(const OpArg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a.boolean;
    else if constexpr (std::is_same_v<D, int>) return a.integer;
    else if constexpr (std::is_same_v<D, float>) return a.number;
    else return (a.text);
}
}  // namespace detail

// Chained front end for filling one TypeInfo. It only holds references, so registry and info must
// outlive it.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    template <class B>
    TypeBuilder& base();

    // C is deduced as the class that declares the member, which may be a base of T, so inherited
    // members can be registered too. The name is checked before it is moved from.
    template <class M, class C>
    TypeBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        checkFieldName(name);
        info_.fields.push_back(detail::makeField<M>(
            std::move(name),
            [member](void* self) { return &(static_cast<T*>(static_cast<Component*>(self))->*member); },
            [member](const void* self) {
                // The pointer arrives as a Component*, so it must be cast to that first and to T
                // second. Going straight from void* to T would give a wrong address wherever the
                // Component part does not sit at the start of T.
                return &(static_cast<const T*>(static_cast<const Component*>(self))->*member);
            }));
        noteRecord<M>();
        return *this;
    }

    // Marks the field registered last as one the scene must set.
    TypeBuilder& required() {
        // Calling back() on an empty vector would be undefined behaviour, so a misplaced call is
        // reported instead.
        if (info_.fields.empty()) throw std::logic_error(info_.name + ": required() follows a field");
        info_.fields.back().required = true;
        return *this;
    }

    // Operations take no argument or one of int, float, bool, text; a result is ignored.
    template <class C, class R>
    TypeBuilder& op(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        // The cast to T is unchecked: the caller must pick the operation from the component's own
        // type.
        info_.ops.push_back({std::move(name), ArgKind::None,
                             [fn](Component& c, const OpArg&) { (void)(static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C, class R, class A>
    TypeBuilder& op(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        // The expected kind is worked out from A at compile time and stored, so callers can
        // convert an argument before they invoke.
        info_.ops.push_back({std::move(name), detail::argKindOf<A>(), [fn](Component& c, const OpArg& a) {
                                 (void)(static_cast<T&>(c).*fn)(detail::argValue<A>(a));
                             }});
        return *this;
    }

private:
    void checkFieldName(const std::string& name);
    template <class M>
    void noteRecord();

    TypeRegistry& registry_;
    TypeInfo& info_;
};

// Counterpart of TypeBuilder for records. Here the pointer is the record itself, so a single cast
// is enough, and names are not checked against the keys reserved for components.
template <class T>
class RecordBuilder {
public:
    RecordBuilder(TypeRegistry& registry, RecordInfo& info) : registry_(registry), info_(info) {}
    template <class M, class C>
    RecordBuilder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back(detail::makeField<M>(
            std::move(name), [member](void* self) { return &(static_cast<T*>(self)->*member); },
            [member](const void* self) { return &(static_cast<const T*>(self)->*member); }));
        noteRecord<M>();
        return *this;
    }

private:
    template <class M>
    void noteRecord();
    TypeRegistry& registry_;
    RecordInfo& info_;
};

// Owner of all type, record and enum descriptions.
class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    // Builders keep a reference to the registry and byType_ points into what byName_ owns, so the
    // registry must stay a single object. Deleting the copy operations also rules out moving.
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <class T>
    TypeBuilder<T> component(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = addType(std::move(name), typeid(T));
        // Types that cannot be default-constructed may still be registered, for instance as a
        // base; create then stays empty and content cannot make them.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.runMask = runPointMask<T>();
        return TypeBuilder<T>(*this, info);
    }

    template <class T>
    RecordBuilder<T> record(std::string name) {
        return RecordBuilder<T>(*this, addRecord(std::move(name), typeid(T)));
    }

    template <class E>
    void enumeration(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        EnumInfo& e = addEnum(std::move(name), typeid(E));
        // Values go through int, so enumerators have to fit in one.
        for (const auto& [n, v] : values) e.values.emplace_back(n, static_cast<int>(v));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& type) const;
    const RecordInfo* findRecord(const std::type_info& type) const;
    const EnumInfo* findEnum(const std::type_info& type) const;
    std::vector<const TypeInfo*> types() const;

    // Fails (throws std::logic_error) when a field uses a record or enum type nobody registered.
    void validate() const;

    // Internal, used by the builders.
    TypeInfo& addType(std::string name, const std::type_info& type);
    RecordInfo& addRecord(std::string name, const std::type_info& type);
    EnumInfo& addEnum(std::string name, const std::type_info& type);
    void requireRecord(const std::type_info& type, std::string usedBy);
    void setBase(TypeInfo& info, const std::type_info& base);

private:
    // Held by pointer, so a TypeInfo stays put when the map grows; builders, byType_ and base
    // links rely on that.
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    // Second index over the same descriptions, without ownership.
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, std::unique_ptr<RecordInfo>> records_;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
    // Record types used by fields, each with the name of the type using it.
    std::vector<std::pair<std::type_index, std::string>> requiredRecords_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    // Rejects at compile time a B that T does not derive from.
    static_assert(std::is_base_of_v<B, T>);
    registry_.setBase(info_, typeid(B));
    return *this;
}

template <class T>
void TypeBuilder<T>::checkFieldName(const std::string& name) {
    // SceneBuilder handles these two keys itself and skips them when setting fields, so a field
    // with such a name could never be loaded.
    if (name == "type" || name == "enabled")
        throw std::logic_error(info_.name + ": field name '" + name + "' is reserved in scene files");
}

template <class T>
template <class M>
void TypeBuilder<T>::noteRecord() {
    using I = typename Innermost<M>::type;
    // Looks through arrays: a std::vector<Foo> field notes Foo, while a std::vector<int> field
    // notes nothing because the int codec is not a record codec. Noting the use rather than
    // looking it up at once lets records be registered in any order.
    if constexpr (Codec<I>::kRecord) registry_.requireRecord(typeid(I), info_.name);
}
template <class T>
template <class M>
void RecordBuilder<T>::noteRecord() {
    using I = typename Innermost<M>::type;
    // Same for fields of records, so records nested in other records are noted as well.
    if constexpr (Codec<I>::kRecord) registry_.requireRecord(typeid(I), info_.name);
}

template <class C>
FieldValue Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::read(const Ref<C>& v) {
    // Without a component there is no object to ask for, and ofReference(nullptr) then reports
    // Empty.
    C* c = v.get();
    return FieldValue::ofReference(c ? &c->object() : nullptr, c);
}

}  // namespace engine
