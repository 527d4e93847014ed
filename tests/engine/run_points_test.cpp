/*
 * Checks when and in what order components get their steps, using Recorder components that add
 * "label:step" entries to a shared journal. frames() advances the engine in steps of 1/60 s, and
 * take() returns the journal and empties it, so a bare take() throws away the entries of the
 * setup. Creation and enabling are expected inside the call that causes them, while the start step
 * waits for a later frame. Many expectations compare whole sequences, so one additional or
 * reordered step fails them.
 */
#include "TestSupport.h"

using namespace testing_support;
using engine::Object;
using Strings = std::vector<std::string>;

namespace {

struct RunPoints : EngineFixture {};

// "C" sits under "B" to show hierarchy order and subtree effects. "D" is an inactive object and
// "E" a disabled component on an active object, two states that differ at load: "E" still gets its
// created step, "D" gets nothing.
constexpr const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "A"}]},
  {"name": "B", "components": [{"type": "Recorder", "label": "B"}],
   "children": [{"name": "C", "components": [{"type": "Recorder", "label": "C"}]}]},
  {"name": "D", "active": false, "components": [{"type": "Recorder", "label": "D"}]},
  {"name": "E", "components": [{"type": "Recorder", "label": "E", "enabled": false}]}
]})";

TEST_F(RunPoints, ObjectsPresentAtLoadRunInHierarchyOrder) {
    scenes({{"S", kScene}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    // Created (even when disabled) and enabled at load, nothing for the inactive object.
    EXPECT_EQ(take(), (Strings{"A:awake", "A:enable", "B:awake", "B:enable", "C:awake", "C:enable", "E:awake"}));
    frames(1);  // 1/60 s: no physics step yet
    EXPECT_EQ(take(), (Strings{"A:start", "B:start", "C:start", "A:frame", "B:frame", "C:frame", "A:after",
                               "B:after", "C:after"}));
    // One frame adds about 0.0167 s, short of the 0.02 s step. Two frames make 0.0333 s, which
    // pays for one step and leaves about 0.0133 s over.
    frames(1);  // the accumulator reaches one step
    EXPECT_EQ(take(), (Strings{"A:physics", "B:physics", "C:physics", "A:frame", "B:frame", "C:frame", "A:after",
                               "B:after", "C:after"}));
}

TEST_F(RunPoints, ActivationRunsCreatedAndEnabledInsideTheCallAndFramesLater) {
    scenes({{"S", kScene}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    // Gets the start steps out of the way and charges the accumulator, so the next frame opens
    // with a physics step.
    frames(1);
    take();
    Object* d = &find("D")->object();
    find("A")->hooks["frame"] = [d](Recorder& self) {
        d->setActive(true);
        // The marker shows that D's created and enabled steps ran before setActive() returned, and
        // were not queued for later.
        journal().push_back("returned");
        self.hooks.clear();
    };
    frames(1);
    const Strings j = take();
    const Strings head(j.begin(), j.begin() + 6);
    EXPECT_EQ(head, (Strings{"A:physics", "B:physics", "C:physics", "A:frame", "D:awake", "D:enable"}));
    EXPECT_EQ(j[6], "returned");
    // Not mid-iteration: no frame step for D in this loop; it starts before the next loop that has it.
    EXPECT_EQ(std::count(j.begin(), j.end(), "D:frame"), 0);
    const auto start = std::find(j.begin(), j.end(), "D:start");
    ASSERT_NE(start, j.end());
    // The after-frame loop is the next one that includes "D", so its start step comes directly
    // before that loop's first entry.
    EXPECT_EQ(*(start + 1), "A:after");
    frames(1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "D:frame"), 1);
}

TEST_F(RunPoints, DisableAndReenableSkipFramesButStartOnlyOnce) {
    scenes({{"S", kScene}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    frames(1);
    Recorder* a = find("A");
    take();
    a->setEnabled(false);
    EXPECT_EQ(take(), (Strings{"A:disable"}));
    frames(3);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "A:frame"), 0);
    take();
    a->setEnabled(true);
    EXPECT_EQ(take(), (Strings{"A:enable"}));
    frames(1);
    const Strings j = take();
    // The start step belongs to the component's lifetime and not to each enabling, so only the
    // frame step comes back.
    EXPECT_EQ(std::count(j.begin(), j.end(), "A:start"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "A:frame"), 1);

    // A component created disabled has its created step only, and starts when first enabled.
    Recorder* e = find("E");
    e->setEnabled(true);
    frames(1);
    const Strings k = take();
    // setEnabled() writes its entry at once, before the frame runs, which puts it ahead of
    // everything that frame adds.
    EXPECT_EQ(k.front(), "E:enable");
    EXPECT_NE(std::find(k.begin(), k.end(), "E:start"), k.end());
}

TEST_F(RunPoints, DeactivatingAParentDisablesTheSubtreeAndStopsItsFrames) {
    scenes({{"S", kScene}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    frames(1);
    take();
    Object& b = find("B")->object();
    b.setActive(false);
    EXPECT_EQ(take(), (Strings{"B:disable", "C:disable"}));
    // activeInHierarchy() takes the ancestors into account, while activeSelf() is the object's own
    // flag. Keeping that flag untouched is what lets "C" come back by itself when "B" is activated
    // again.
    EXPECT_FALSE(find("C")->object().activeInHierarchy());
    EXPECT_TRUE(find("C")->object().activeSelf());
    frames(2);
    // Labels here are single letters, so the first character of an entry tells whose step it was.
    for (const auto& s : take()) EXPECT_TRUE(s[0] != 'B' && s[0] != 'C') << s;
    b.setActive(true);
    EXPECT_EQ(take(), (Strings{"B:enable", "C:enable"}));  // created steps do not repeat
}

TEST_F(RunPoints, DestroyDuringIterationIsSafeAndImmediate) {
    scenes({{"S", kScene}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    frames(1);
    take();
    Recorder* a = find("A");
    Recorder* b = find("B");
    // One reference to a component and one to the transform of a child: both must turn empty when
    // "B" goes, although "C" is never destroyed by name.
    engine::Ref<Recorder> refB(b);
    engine::Ref<engine::Transform> refC(&find("C")->transform());
    a->hooks["frame"] = [b](Recorder& self) {
        self.world().destroy(&b->object());
        self.world().destroy(&b->object());  // a second destroy does nothing
        // The component destroys its own object last, while its frame step is still running;
        // nothing may use `self` after this.
        self.world().destroy(&self.object());
    };
    frames(1);
    const Strings j = take();
    // The whole subtree is disabled first and destroyed afterwards, parent before child in both
    // passes. The entries for "A" follow only once those of "B" are complete.
    const Strings expected{"A:physics", "B:physics", "C:physics", "A:frame", "B:disable", "C:disable",
                           "B:destroy", "C:destroy", "A:disable", "A:destroy"};
    EXPECT_EQ(j, expected);  // no further steps for any of them in that frame
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refC);
    EXPECT_EQ(find("A"), nullptr);
    EXPECT_EQ(engine->world().findByName("B"), nullptr);
    // Silence is the right result here: "D" is inactive and "E" disabled, so no remaining object
    // has a step to run.
    frames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(RunPoints, ComponentsAddedAndRemovedAtRunTime) {
    Object& o = engine->world().createObject("X");
    auto& r = o.addComponent<Recorder>();
    r.label = "X";
    EXPECT_EQ(take(), (Strings{"r:awake", "r:enable"}));  // label set after creation
    frames(1);
    // A single frame on a fresh engine does not reach a physics step, so none is listed.
    EXPECT_EQ(take(), (Strings{"X:start", "X:frame", "X:after"}));
    engine::Ref<Recorder> ref(&r);
    // Removes just the component; the object stays alive, and the lookup on `o` below depends on
    // that.
    engine->world().destroy(&r);
    EXPECT_EQ(take(), (Strings{"X:disable", "X:destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    frames(1);
    EXPECT_TRUE(take().empty());
}

TEST_F(RunPoints, CopiedTemplatesRunCreatedAndEnabledInsideTheCopy) {
    content.write("templates/thing.json",
                  R"({"name": "Thing", "components": [{"type": "Recorder", "label": "T"}]})");
    scenes({{"S", R"({"objects": []})"}});
    ASSERT_TRUE(engine->scenes().loadNow("S"));
    auto t = engine->content().loadTemplate("thing");
    // Clears the journal after the template is loaded, so the entries checked below can come only
    // from the copy.
    take();
    Object* copy = engine->instantiate(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(take(), (Strings{"T:awake", "T:enable"}));
    frames(1);
    EXPECT_EQ(take(), (Strings{"T:start", "T:frame", "T:after"}));
}

TEST_F(RunPoints, PerFrameListsHoldOnlyTypesThatTakePart) {
    // The mask is worked out from the type alone, without an instance, and holds just the steps
    // that repeat; created, enabled and start steps are not part of it.
    EXPECT_EQ(engine::runPointMask<FrameOnly>(), unsigned(engine::kRunFrame));
    EXPECT_EQ(engine::runPointMask<Recorder>(),
              unsigned(engine::kRunPhysicsStep | engine::kRunFrame | engine::kRunAfterFrame));
    auto& f = engine->world().createObject("F").addComponent<FrameOnly>();
    frames(5);
    EXPECT_EQ(f.frames, 5);
}

TEST_F(RunPoints, LookupsSeeActiveObjectsInHierarchyOrder) {
    auto& w = engine->world();
    Object& a = w.createObject("a");
    Object& b = w.createObject("b");
    Object& b1 = w.createObject("b1", &b);
    a.setTag("Player");
    b1.setTag("Player");
    auto& rb1 = b1.addComponent<Recorder>();
    b1.addComponent<Recorder>();
    EXPECT_EQ(w.findWithTag("Player"), &a);
    EXPECT_EQ(w.findAllWithTag("Player"), (std::vector<Object*>{&a, &b1}));
    a.setActive(false);
    EXPECT_EQ(w.findWithTag("Player"), &b1);
    // "b" has no Recorder itself, so the search goes down to "b1" and returns the first of its
    // two.
    EXPECT_EQ(b.getComponentInChildren<Recorder>(), &rb1);
    EXPECT_EQ(b.getComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(b1.getComponent("Recorder"), &rb1);
    EXPECT_EQ(w.findComponent("Recorder"), &rb1);
    // "b1" keeps its own active flag but is hidden through its parent. Lookups skip it unless they
    // are passed true to include inactive objects.
    b.setActive(false);
    EXPECT_EQ(b.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(b.getComponentInChildren<Recorder>(true), &rb1);
    EXPECT_EQ(w.findComponent<Recorder>(), nullptr);
    EXPECT_EQ(w.findComponent<Recorder>(true), &rb1);
    EXPECT_EQ(b.child(0), &b1);
    // An index past the last child gives null.
    EXPECT_EQ(b.child(1), nullptr);
}

TEST_F(RunPoints, TapsReachEveryEnabledComponentOfTheObject) {
    Object& o = engine->world().createObject("o");
    o.addComponent<Recorder>().label = "one";
    o.addComponent<Recorder>().label = "two";
    o.getComponents<Recorder>()[1]->setEnabled(false);
    take();
    engine->world().tap(o);
    EXPECT_EQ(take(), (Strings{"one:tap"}));
}

}  // namespace
