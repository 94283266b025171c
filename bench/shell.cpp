// Cost of registration and of the name switches, through the public class of
// the loaded server, against the host stand-in with recording off.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/host.h"
#include "hostlib/open.h"
#include "shell/catalogue.h"
#include "shell/name_index.h"
#include "platform/classes.h"
#include "platform/loader.h"

namespace {

using platform::Ref;
using platform::Text;

// Each instance loads the server from DD_SERVER_PATH, registers hostlib's classes, builds a host
// and creates the class named DDDataModel in the server's type library; model stays empty if no
// class has that name.
struct Fixture {
    platform::LoadedServer server{DD_SERVER_PATH};
    // Held in an optional so the destructor can end the host at a chosen point, after model.
    std::optional<hostlib::Host> host;
    Ref<host::IDDDataModel> model;

    Fixture() {
        hostlib::registerClasses();
        host.emplace();
        const auto* tl = server.resources()->typeLib;
        for (size_t i = 0; i < tl->classCount; ++i)
            if (std::string(tl->classes[i].name) == "DDDataModel") model = server.create<host::IDDDataModel>(tl->classes[i].clsid);
    }
    // Releases the model, then the host; server, the first member, is destroyed last, after both.
    ~Fixture() {
        model.reset();
        host.reset();
    }

    // Registers every item of the model with the host, so it needs a non-null model.
    void initAll() { hostlib::registerAll(*model, *host); }
};

// Each iteration builds and tears down a whole Fixture, so loading the server and construction are
// timed along with registration.
void RegisterAllItems(benchmark::State& state) {
    for (auto _ : state) {
        Fixture f;
        f.initAll();
        benchmark::DoNotOptimize(f.host->items().size());
    }
}
BENCHMARK(RegisterAllItems)->Unit(benchmark::kMillisecond);

// The name lookup of the switches alone: its cost must not grow with the
// position of the name in its list.
template <const auto& Names>
void Lookup(benchmark::State& state, std::string_view name) {
    // static constexpr builds the index once, at compile time, for each Names list.
    static constexpr dd::NameIndex index(Names);
    for (auto _ : state) benchmark::DoNotOptimize(index.find(name));
}
void VariableLookup(benchmark::State& state, std::string_view name) { Lookup<dd::catalogue::variables>(state, name); }
void MenuLookup(benchmark::State& state, std::string_view name) { Lookup<dd::catalogue::menus>(state, name); }
BENCHMARK_CAPTURE(VariableLookup, first, dd::catalogue::variables[0]);
// The fixed indices assume at least 650 variables and 186 menus, unlike Request below, which takes
// std::size minus one.
BENCHMARK_CAPTURE(VariableLookup, last, dd::catalogue::variables[649]);
BENCHMARK_CAPTURE(VariableLookup, unknown, "no_such_variable");
BENCHMARK_CAPTURE(MenuLookup, first, dd::catalogue::menus[0]);
BENCHMARK_CAPTURE(MenuLookup, last, dd::catalogue::menus[185]);
BENCHMARK_CAPTURE(MenuLookup, unknown, "no_such_menu");

// Whole requests through the public class: the first and the last name of
// each switch, and a name of no item.
void Request(benchmark::State& state, int32_t kind, std::string_view name) {
    // All setup happens before the loop, so only the Compute call is timed.
    Fixture f;
    f.initAll();
    auto kernel = f.host->kernel();
    auto cm = f.host->model();
    // A name with no item gets a new object from the class table: Variable when kind is Variable
    // and Menu for any other kind.
    Ref<platform::IUnknown> obj = f.host->find(std::string(name), kind);
    if (!obj) obj = platform::create<platform::IUnknown>(kind == host::ItemKind::Variable ? host::clsid::HostVariable : host::clsid::HostMenu);
    // Converted once, so the loop does not time building the Text.
    Text n{std::string(name)};
    auto* m = f.model.get();
    for (auto _ : state) {
        // A kind outside these seven cases times an empty loop.
        switch (kind) {
            case host::ItemKind::Variable: benchmark::DoNotOptimize(m->ComputeVarAttrs(kernel.get(), cm.get(), n, obj)); break;
            case host::ItemKind::Command: benchmark::DoNotOptimize(m->ComputeCmdAttrs(kernel.get(), cm.get(), n, obj)); break;
            case host::ItemKind::Menu: benchmark::DoNotOptimize(m->ComputeMenuAttrs(kernel.get(), cm.get(), n, obj)); break;
            case host::ItemKind::Method: benchmark::DoNotOptimize(m->ComputeMethodAttrs(kernel.get(), cm.get(), n, obj)); break;
            case host::ItemKind::RefreshRelation: benchmark::DoNotOptimize(m->ComputeRefreshSpecifier(kernel.get(), cm.get(), n, obj)); break;
            case host::ItemKind::Array: benchmark::DoNotOptimize(m->ComputeArrayAttrs(kernel.get(), cm.get(), n, obj)); break;
            case host::ItemKind::Collection: benchmark::DoNotOptimize(m->ComputeCollectionAttrs(kernel.get(), cm.get(), n, obj)); break;
        }
    }
}
// Adds a _first and a _last benchmark per list; the last index comes from std::size, so a list of
// 186 names gives index 185.
#define DD_REQUESTS(label, kind, list)                                                          \
    BENCHMARK_CAPTURE(Request, label##_first, kind, dd::catalogue::list[0]);                  \
    BENCHMARK_CAPTURE(Request, label##_last, kind, dd::catalogue::list[std::size(dd::catalogue::list) - 1])
DD_REQUESTS(variable, host::ItemKind::Variable, variables);
DD_REQUESTS(command, host::ItemKind::Command, commands);
DD_REQUESTS(menu, host::ItemKind::Menu, menus);
DD_REQUESTS(method, host::ItemKind::Method, methods);
DD_REQUESTS(relation, host::ItemKind::RefreshRelation, relations);
DD_REQUESTS(array, host::ItemKind::Array, arrays);
DD_REQUESTS(collection, host::ItemKind::Collection, collections);
BENCHMARK_CAPTURE(Request, variable_unknown, host::ItemKind::Variable, "no_such_variable");

}  // namespace
