/*
 * Checks how registered type descriptions carry JSON scene content into C++ members, and how the
 * same descriptions serve lookup by name, button bindings and required references. The fixture
 * registers an enum, a record and a component on a fresh engine; load() then wraps a JSON fragment
 * in a small scene, loads it and hands back the component, or null with the reason in lastError().
 * Registration has to come before loading, because scenes name their component types as text.
 * Failure tests look for fragments of the message, not its full wording.
 */
#include "TestSupport.h"

#include "engine/ui/Button.h"

using namespace testing_support;
using engine::Object;

namespace {

// The gap between 0 and 5 matters: the number 5 must load as Large, while 3 must be refused
// although it lies between two valid values.
enum class Size { Small, Large = 5 };

// A plain struct registered as a record, so it can be an element of a list field and hold
// references and lists of its own.
struct Stop {
    std::string label;
    engine::Ref<engine::Transform> where;
    std::vector<float> times;
};

// Holds one member for each kind of field the tests load. A new field kind needs a member here, a
// registration in SetUp() and a value in the loading test.
class Everything : public Component {
public:
    bool flag = false;
    int count = 0;
    float amount = 0;
    std::string words;
    engine::Vec2 v2{0};
    engine::Vec3 v3{0};
    engine::Vec4 v4{0};
    engine::Quat turn{engine::kIdentityQuat};
    engine::Color tint;
    Size size = Size::Small;
    engine::LayerMask mask;
    engine::Ref<Object> thing;
    engine::Ref<engine::Transform> place;
    engine::Ref<Recorder> recorder;
    engine::TemplateRef prefab;
    std::vector<engine::Ref<Object>> things;
    std::vector<int> numbers;
    std::vector<Stop> stops;
    engine::Curve curve;
    // Starts as zeros, which shows when content gives fewer than four numbers: [1, 2] loads as {1,
    // 2, 0, 0}.
    std::array<float, 4> fixed{};
};

struct Fields : EngineFixture {
    // The base SetUp() must run first, since it provides the engine whose type registry is filled
    // here.
    void SetUp() override {
        EngineFixture::SetUp();
        auto& r = engine->types();
        // These names are what content writes and what error messages list, as in "Size (Small,
        // Large)".
        r.enumeration<Size>("Size", {{"Small", Size::Small}, {"Large", Size::Large}});
        r.record<Stop>("Stop").field("label", &Stop::label).field("where", &Stop::where).field("times", &Stop::times);
        r.component<Everything>("Everything")
            .field("flag", &Everything::flag)
            .field("count", &Everything::count)
            .field("amount", &Everything::amount)
            .field("words", &Everything::words)
            .field("v2", &Everything::v2)
            .field("v3", &Everything::v3)
            .field("v4", &Everything::v4)
            .field("turn", &Everything::turn)
            .field("tint", &Everything::tint)
            .field("size", &Everything::size)
            .field("mask", &Everything::mask)
            .field("thing", &Everything::thing)
            .field("place", &Everything::place)
            .field("recorder", &Everything::recorder)
            .field("prefab", &Everything::prefab)
            .field("things", &Everything::things)
            .field("numbers", &Everything::numbers)
            .field("stops", &Everything::stops)
            .field("curve", &Everything::curve)
            .field("fixed", &Everything::fixed);
        // Runs after the enum, the record and the component are registered, so their references to
        // each other can be resolved.
        r.validate();
        // The file behind the template name "puff": a template field names templates/<name>.json
        // without folder or ending.
        content.write("templates/puff.json", R"({"name": "Puff"})");
    }
    // Pastes the fragment behind the component's type, so it must be non-empty JSON members with
    // no trailing comma. Objects a and b are there to be referred to; a has a Recorder and b has
    // none, which the wrong-reference case relies on. Returns null if the scene doesn't load.
    Everything* load(const std::string& fields) {
        scenes({{"S", R"({"objects": [
            {"id": "a", "name": "A", "components": [{"type": "Recorder"}]},
            {"id": "b", "name": "B"},
            {"name": "E", "components": [{"type": "Everything", )" + fields + R"(}]}]})"}});
        if (!engine->scenes().loadNow("S")) return nullptr;
        return find<Everything>("E");
    }
};

TEST_F(Fields, EveryFieldTypeLoadsFromContent) {
    Everything* e = load(R"(
        "flag": true, "count": -7, "amount": 2.5, "words": "Main Menu",
        "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
        "tint": "#ff8000", "size": "Large", "mask": [0, 8], "thing": "a", "place": "b",
        "recorder": "a", "prefab": "puff", "things": ["a", null, "b"], "numbers": [3, 2, 1],
        "stops": [{"label": "first", "where": "a", "times": [0.5]}, {"label": "second"}],
        "curve": [[0, 0], [2, 10]], "fixed": [1, 2])");
    // Everything below dereferences e, so a failed load has to stop the test and show its reason.
    ASSERT_NE(e, nullptr) << engine->scenes().lastError();
    Object* a = engine->world().findByName("A");
    Object* b = engine->world().findByName("B");
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -7);
    EXPECT_FLOAT_EQ(e->amount, 2.5f);
    EXPECT_EQ(e->words, "Main Menu");
    EXPECT_EQ(e->v3, engine::Vec3(1, 2, 3));
    EXPECT_EQ(e->v4, engine::Vec4(1, 2, 3, 4));
    // Three numbers are Euler degrees: a yaw of 90 turns forward to +x, so x is 1.
    EXPECT_NEAR((e->turn * engine::kForward).x, 1.f, 1e-5f);
    // The two hex digits 80 are 128, which scales to 128 / 255, about 0.502.
    EXPECT_NEAR(e->tint.g, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(e->size, Size::Large);
    // The list names layer numbers, not bit values: layers 0 and 8 give 1 + 256 = 257.
    EXPECT_EQ(e->mask.bits, (1u << 0) | (1u << 8));
    EXPECT_EQ(e->thing.get(), a);
    // Content names an object by id, and the field's type picks what is taken from it: here the
    // Transform of b, below the Recorder of a.
    EXPECT_EQ(e->place.get(), &b->transform());
    EXPECT_EQ(e->recorder.get(), a->getComponent<Recorder>());
    ASSERT_TRUE(e->prefab);
    EXPECT_EQ(e->prefab->name, "puff");
    ASSERT_EQ(e->things.size(), 3u);
    // A null entry keeps its slot as an empty reference, so the list still has three entries and
    // later ones don't move.
    EXPECT_FALSE(e->things[1]);
    EXPECT_EQ(e->numbers, (std::vector<int>{3, 2, 1}));
    ASSERT_EQ(e->stops.size(), 2u);
    EXPECT_EQ(e->stops[0].where.get(), &a->transform());
    EXPECT_EQ(e->stops[0].times, (std::vector<float>{0.5f}));
    // The second stop leaves "where" out, and a left-out field keeps its default, an empty
    // reference.
    EXPECT_FALSE(e->stops[1].where);
    // Time 1 is halfway between the keys (0, 0) and (2, 10), so the straight line gives 5.
    EXPECT_FLOAT_EQ(e->curve.evaluate(1.f), 5.f);
    EXPECT_FLOAT_EQ(e->curve.evaluate(-1.f), 0.f);  // clamped at the ends
    EXPECT_FLOAT_EQ(e->curve.evaluate(9.f), 10.f);
    EXPECT_EQ(e->fixed, (std::array<float, 4>{1, 2, 0, 0}));
    // Enums also load by number; quaternions also as [x, y, z, w].
    e = load(R"("size": 5, "turn": [0, 0, 0, 1], "mask": "all")");
    ASSERT_NE(e, nullptr) << engine->scenes().lastError();
    EXPECT_EQ(e->size, Size::Large);
    EXPECT_EQ(e->mask, engine::LayerMask::all());
}

TEST_F(Fields, WrongValuesNameTheFieldAndWhatWasExpected) {
    // Each fragment has one mistake, and the message must point to it. Entries are counted from 0,
    // so "x" in [1, "x"] is entry 1. The count of 3000000000 is a whole number but exceeds the
    // 2147483647 a 32-bit int can hold.
    struct Case {
        const char* fields;
        const char* mentions;
    } cases[] = {
        {R"("flag": 1)", "field 'flag': expected true or false"},
        {R"("words": 3)", "field 'words': expected a text"},
        {R"("v3": [1, 2])", "field 'v3': expected [x, y, z]"},
        {R"("size": "Huge")", "\"Huge\" is not a value of Size (Small, Large)"},
        {R"("size": 3)", "3 is not a value of Size"},
        {R"("recorder": "b")", "object 'B' has no Recorder component"},
        {R"("numbers": [1, "x"])", "field 'numbers': entry 1: expected a whole number"},
        {R"("stops": [{"label": "x", "wat": 1}])", "Stop has no field 'wat'"},
        {R"("curve": [[1, 0], [0, 1]])", "curve keys must be in time order"},
        {R"("mask": [40])", "layer 40 is not a layer from 0 to 31"},
        {R"("prefab": "nothing")", "templates/nothing.json"},
        {R"("count": 3000000000)", "out of range"},
    };
    for (const auto& c : cases) {
        // One wrong field fails the whole scene load; it doesn't fall back to the default value.
        EXPECT_EQ(load(c.fields), nullptr) << c.fields;
        EXPECT_NE(engine->scenes().lastError().find(c.mentions), std::string::npos)
            << "'" << c.mentions << "' not in: " << engine->scenes().lastError();
    }
}

TEST_F(Fields, FieldsAndOperationsAreFoundByName) {
    Everything* e = load(R"("count": 4, "words": "hi")");
    ASSERT_NE(e, nullptr);
    const engine::TypeInfo* t = engine->types().find("Everything");
    ASSERT_NE(t, nullptr);
    // The reader gets the component through its base class pointer and returns a tagged value, so
    // the caller must know which member, integer or text, to look at.
    EXPECT_EQ(t->findField("count")->read(static_cast<Component*>(e)).integer, 4);
    EXPECT_EQ(t->findField("words")->read(static_cast<Component*>(e)).text, "hi");
    EXPECT_EQ(t->findField("things")->read(static_cast<Component*>(e)).kind, engine::FieldValue::Kind::List);
    const engine::TypeInfo* rec = engine->types().find("Recorder");
    Recorder* a = find("A");
    // Conversion can fail, so its result is dereferenced just where the text is known to fit the
    // kind.
    engine::OpArg arg = *engine::OpArg::fromText("hello", engine::ArgKind::Text);
    rec->findOp("Say")->invoke(*a, arg);
    EXPECT_EQ(a->said, "hello");
    rec->findOp("Count")->invoke(*a, *engine::OpArg::fromJson(3, engine::ArgKind::Int));
    EXPECT_EQ(a->pings, 3);
    // The whole text has to be a number; reading the leading 3 and dropping the x would be wrong.
    EXPECT_FALSE(engine::OpArg::fromText("3x", engine::ArgKind::Int));
    // Lookup by type name must give the same component as the typed lookup above.
    EXPECT_EQ(engine->world().findByName("A")->getComponent("Recorder"), a);
}

TEST_F(Fields, ButtonBindingsRunInOrderWithArgumentsAndAreCheckedAtLoad) {
    // Two scenes: "S" has three bindings whose arguments need converting, the number 3 to text for
    // Say and the text "2" to a number for Count. "Bad" names an operation that Recorder doesn't
    // have.
    scenes({{"S", R"({"objects": [
        {"id": "r", "name": "R", "components": [{"type": "Recorder", "label": "R"}]},
        {"name": "Go", "components": [{"type": "Button", "onClick": [
            {"target": "r", "type": "Recorder", "op": "Say", "arg": 3},
            {"target": "r", "type": "Recorder", "op": "Ping"},
            {"target": "r", "type": "Recorder", "op": "Count", "arg": "2"}]}]}
    ]})"},
            {"Bad", R"({"objects": [
        {"id": "r", "components": [{"type": "Recorder"}]},
        {"name": "Broken", "components": [{"type": "Button", "onClick": [
            {"target": "r", "type": "Recorder", "op": "Jump"}]}]}]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("S")) << engine->scenes().lastError();
    // Drops whatever loading wrote to the journal, so the next take() shows just the effects of
    // the press.
    take();
    auto* button = find<engine::Button>("Go");
    EXPECT_TRUE(button->press());
    // Count leaves no line in the journal, so its run shows in pings: 1 from Ping plus 2 from
    // Count makes 3.
    EXPECT_EQ(take(), (std::vector<std::string>{"R:Say 3", "R:Ping"}));
    EXPECT_EQ(find("R")->pings, 3);
    // A button that can't be used reports false, which lets a caller tell a refused press from one
    // that ran.
    button->interactable = false;
    EXPECT_FALSE(button->press());

    // The unknown operation is caught when the scene loads, before anyone presses the button, and
    // the message names both the object and the operation.
    EXPECT_FALSE(engine->scenes().loadNow("Bad"));
    const std::string& err = engine->scenes().lastError();
    EXPECT_NE(err.find("object 'Broken'"), std::string::npos) << err;
    EXPECT_NE(err.find("Recorder has no operation 'Jump'"), std::string::npos) << err;
}

}  // namespace

namespace {

// Has a single reference and a list of them, since "not set" means something different for each.
class Needy : public testing_support::Component {
public:
    engine::Ref<engine::Object> panel;
    std::vector<engine::Ref<engine::Object>> cars;
};

TEST_F(Fields, RequiredReferencesMustBeSetByTheScene) {
    // required() applies to the field registered just before it, so it has to be repeated for each
    // one. The type must be registered before the first scene below names it.
    engine->types().component<Needy>("Needy").field("panel", &Needy::panel).required().field("cars", &Needy::cars).required();
    struct Case {
        const char* fields;
        const char* mentions;  // nullptr: loads
    } cases[] = {
        {R"("panel": "a", "cars": ["a"])", nullptr},
        {R"("cars": ["a"])", "component 'Needy': field 'panel': must be set in the scene"},
        {R"("panel": null, "cars": ["a"])", "field 'panel': must be set"},
        {R"("panel": "a", "cars": [])", "field 'cars': must be set"},
    };
    // A field left out, an explicit null and an empty list are all refused as not set.
    for (const auto& c : cases) {
        // The explicit std::string is needed because two character pointers can't be joined with a
        // plus sign.
        scenes({{"S", std::string(R"({"objects": [{"id": "a", "name": "A"},
            {"name": "N", "components": [{"type": "Needy", )") + c.fields + "}]}]}"}});
        const bool loaded = engine->scenes().loadNow("S");
        // Works both ways: a case with no message must load, and a case with one must fail.
        EXPECT_EQ(loaded, c.mentions == nullptr) << c.fields;
        if (c.mentions) {
            EXPECT_NE(engine->scenes().lastError().find(c.mentions), std::string::npos) << engine->scenes().lastError();
            // The message must name the object too, so the mistake can be found in a large scene.
            EXPECT_NE(engine->scenes().lastError().find("object 'N'"), std::string::npos);
        }
    }
}

}  // namespace
