// Per-frame run-point dispatch over 10,000 components, against a plain loop of
// virtual calls over the same components.

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/Engine.h"

namespace {

constexpr int kCount = 10000;

class Spinner : public engine::Component {
public:
    float angle = 0.f;
    void update() override { angle += 0.5f; }
};

// Components that take no part in frames must cost nothing in the frame loop.
class Idle : public engine::Component {};

void BM_Frame_ours(benchmark::State& state) {
    engine::Engine e;
    e.log().silence();
    for (int i = 0; i < kCount; ++i) {
        auto& o = e.world().createObject("spinner");
        o.addComponent<Spinner>();
        o.addComponent<Idle>();
    }
    e.world().runFrame();  // joins the lists and runs the first-frame steps
    for (auto _ : state) e.world().runFrame();
    state.SetItemsProcessed(state.iterations() * kCount);
}

// The same components in the same world, called straight from a vector.
void BM_Frame_baseline(benchmark::State& state) {
    engine::Engine e;
    e.log().silence();
    std::vector<engine::Component*> list;
    for (int i = 0; i < kCount; ++i) {
        auto& o = e.world().createObject("spinner");
        list.push_back(&o.addComponent<Spinner>());
        o.addComponent<Idle>();
    }
    for (auto _ : state) {
        for (engine::Component* c : list) c->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_Frame_ours)->Name("Frame/ours");
BENCHMARK(BM_Frame_baseline)->Name("Frame/baseline");

}  // namespace

int main(int argc, char** argv) { return bench::runWithRatios(argc, argv); }
