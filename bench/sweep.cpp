// Cost of a full sweep: registration of every item and one computation of
// each, through the public class of the loaded server, against the host
// stand-in (recording off) and against a host whose operations do nothing,
// which leaves the component's own share. Every kind also alone, for the cost
// of one request of that kind.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "hostlib/host.h"
#include "null_host.h"
#include "platform/loader.h"
#include "support/requests.h"

namespace {

using ddsupport::CatalogueItem;
using platform::IUnknown;
using platform::Ref;

// The loaded server and its DDDataModel class.
class Server {
public:
    Server() {
        const auto* tl = server_.resources()->typeLib;
        for (size_t i = 0; i < tl->classCount; ++i)
            if (std::string(tl->classes[i].name) == "DDDataModel") dataModel_ = tl->classes[i].clsid;
    }
    Ref<host::IDDDataModel> create() const { return server_.create<host::IDDDataModel>(dataModel_); }

private:
    platform::LoadedServer server_{DD_SERVER_PATH};
    platform::Guid dataModel_{};
};

const Server& server() {
    static const Server s;
    return s;
}

// The host stand-in: items registered in its store, recording off.
struct StandIn {
    static constexpr bool counting = false;
    static void use() {
        hostlib::revokeClasses();
        hostlib::registerClasses();
    }
    hostlib::Host host;
    host::IHostKernel* kernel() { return host.kernel().get(); }
    host::IHostComponentModel* model() { return host.model().get(); }
    host::IHostItemRefList* commandList() { return host.commandList().get(); }
    host::IHostItemRefList* relationList() { return host.relationList().get(); }
    Ref<IUnknown> object(const CatalogueItem& item) { return host.find(std::string(item.name), item.kind); }
};

// The host whose operations do nothing; it keeps no items, so each item gets
// a new object of its kind.
struct Null {
    static constexpr bool counting = true;  // host calls
    static void use() { nullhost::registerClasses(); }
    nullhost::Host host;
    host::IHostKernel* kernel() { return host.kernel.get(); }
    host::IHostComponentModel* model() { return host.model.get(); }
    host::IHostItemRefList* commandList() { return host.commandList.get(); }
    host::IHostItemRefList* relationList() { return host.relationList.get(); }
    Ref<IUnknown> object(const CatalogueItem& item) {
        return platform::create<IUnknown>(ddsupport::hostClassOf(item.kind));
    }
};

constexpr int64_t AllKinds = -1;

// A host of kind H with every item registered, and the object of each item.
template <class H>
struct Session {
    H h;
    Ref<host::IDDDataModel> model = server().create();
    std::vector<Ref<IUnknown>> objects;

    Session() {
        hostlib::registerAll(*model, h.model(), h.commandList(), h.relationList());
        for (const CatalogueItem& item : ddsupport::catalogueItems()) objects.push_back(h.object(item));
    }

    // One computation of every item of the kind (or of every kind); the
    // number of requests. An automation error is counted as an answer.
    int64_t computeAll(int64_t kind) {
        int64_t n = 0;
        const auto& items = ddsupport::catalogueItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (kind != AllKinds && items[i].kind != kind) continue;
            try {
                ddsupport::ask(*model, ddsupport::attrsRequestOf(items[i].kind), h.kernel(), h.model(),
                               platform::Text(items[i].name), objects[i]);
            } catch (const platform::AutomationError&) {
            }
            ++n;
        }
        return n;
    }
};

void report(benchmark::State& state, int64_t requests) {
    state.counters["requests"] = double(requests) / double(state.iterations());
    state.counters["per_request"] =
        benchmark::Counter(double(requests), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Drops a session outside the timing: the host's teardown is not the sweep's.
template <class H>
void dropUntimed(benchmark::State& state, std::unique_ptr<Session<H>>& s) {
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
}

// Registration of every item plus one computation of each.
template <class H>
void Sweep(benchmark::State& state) {
    H::use();
    int64_t requests = 0;
    for (auto _ : state) {
        auto s = std::make_unique<Session<H>>();
        requests += s->computeAll(AllKinds);
        dropUntimed(state, s);
    }
    report(state, requests);
}
BENCHMARK(Sweep<StandIn>)->Unit(benchmark::kMillisecond);
BENCHMARK(Sweep<Null>)->Unit(benchmark::kMillisecond);

// Registration alone.
template <class H>
void Register(benchmark::State& state) {
    H::use();
    for (auto _ : state) {
        auto s = std::make_unique<Session<H>>();
        dropUntimed(state, s);
    }
}
BENCHMARK(Register<StandIn>)->Unit(benchmark::kMillisecond);
BENCHMARK(Register<Null>)->Unit(benchmark::kMillisecond);

// One computation of every item of a kind (argument: ItemKind, -1 every
// kind), each sweep on a freshly registered host as after opening a device.
template <class H>
void Compute(benchmark::State& state) {
    H::use();
    int64_t requests = 0;
    nullhost::Counts counted;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session<H>>();
        const nullhost::Counts before = nullhost::counts;
        state.ResumeTiming();
        requests += s->computeAll(state.range(0));
        state.PauseTiming();
        counted.calls += nullhost::counts.calls - before.calls;
        counted.created += nullhost::counts.created - before.created;
        state.ResumeTiming();
        dropUntimed(state, s);
    }
    report(state, requests);
    if (H::counting) {
        state.counters["host_calls_per_request"] = double(counted.calls) / double(requests);
        state.counters["created_per_request"] = double(counted.created) / double(requests);
    }
}

void kinds(benchmark::internal::Benchmark* b) {
    b->ArgName("kind")->Unit(benchmark::kMicrosecond);
    for (int64_t kind : {AllKinds, int64_t(host::ItemKind::Variable), int64_t(host::ItemKind::Command),
                         int64_t(host::ItemKind::Menu), int64_t(host::ItemKind::Method),
                         int64_t(host::ItemKind::RefreshRelation), int64_t(host::ItemKind::Array),
                         int64_t(host::ItemKind::Collection)})
        b->Arg(kind);
}
BENCHMARK(Compute<StandIn>)->Apply(kinds);
BENCHMARK(Compute<Null>)->Apply(kinds);

// One object created through the class table, as the component creates
// each reference, list and entry: the platform's and the host's share of it.
template <class H>
void Create(benchmark::State& state) {
    H::use();
    for (auto _ : state) benchmark::DoNotOptimize(platform::create<IUnknown>(host::clsid::HostItemRef));
}
BENCHMARK(Create<StandIn>);
BENCHMARK(Create<Null>);

}  // namespace
