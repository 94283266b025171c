// Cost of registration and of the name switches, through the public class of
// the loaded server, against the host stand-in with recording off.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/host.h"
#include "platform/classes.h"
#include "platform/loader.h"

namespace {

using platform::Ref;
using platform::Text;

struct Fixture {
    platform::LoadedServer server{DD_SERVER_PATH};
    std::optional<hostlib::Host> host;
    Ref<host::IDDDataModel> model;

    Fixture() {
        hostlib::registerClasses();
        host.emplace();
        const auto* tl = server.resources()->typeLib;
        for (size_t i = 0; i < tl->classCount; ++i)
            if (std::string(tl->classes[i].name) == "DDDataModel") model = server.create<host::IDDDataModel>(tl->classes[i].clsid);
    }
    ~Fixture() {
        model.reset();
        host.reset();
    }

    void initAll() {
        auto cm = host->model();
        auto cl = host->commandList();
        auto rl = host->relationList();
        model->InitVariables(cm.get(), cl.get(), rl.get());
        model->InitCommands(cm.get(), cl.get(), rl.get());
        model->InitMenus(cm.get(), cl.get(), rl.get());
        model->InitMethods(cm.get(), cl.get(), rl.get());
        model->InitRelations(cm.get(), cl.get(), rl.get());
        model->InitArrays(cm.get(), cl.get(), rl.get());
        model->InitCollections(cm.get(), cl.get(), rl.get());
        model->InitEditDisplays(cm.get(), cl.get(), rl.get());
    }
};

void RegisterAllItems(benchmark::State& state) {
    for (auto _ : state) {
        Fixture f;
        f.initAll();
        benchmark::DoNotOptimize(f.host->items().size());
    }
}
BENCHMARK(RegisterAllItems)->Unit(benchmark::kMillisecond);

// One variable request by name: the first, the last, and a name of no item.
void VarAttrsByName(benchmark::State& state, const char* name) {
    Fixture f;
    f.initAll();
    auto kernel = f.host->kernel();
    auto cm = f.host->model();
    Ref<platform::IUnknown> obj = platform::create<platform::IUnknown>(host::clsid::HostVariable);
    Text n(name);
    for (auto _ : state) benchmark::DoNotOptimize(f.model->ComputeVarValidity(kernel.get(), cm.get(), n, obj));
}
BENCHMARK_CAPTURE(VarAttrsByName, first, "company_identification_code");
BENCHMARK_CAPTURE(VarAttrsByName, last, "__XLQ__InterfaceVersion");
BENCHMARK_CAPTURE(VarAttrsByName, unknown, "no_such_variable");

// Menu requests: the first and the last name of the largest other switch.
void MenuAttrsByName(benchmark::State& state, const char* name) {
    Fixture f;
    f.initAll();
    auto kernel = f.host->kernel();
    auto cm = f.host->model();
    Ref<platform::IUnknown> obj = platform::create<platform::IUnknown>(host::clsid::HostMenu);
    Text n(name);
    for (auto _ : state) benchmark::DoNotOptimize(f.model->ComputeMenuAttrs(kernel.get(), cm.get(), n, obj));
}
BENCHMARK_CAPTURE(MenuAttrsByName, first, "flow_root_hart");
BENCHMARK_CAPTURE(MenuAttrsByName, last, "menu_Simulation_Output_CH_3");
BENCHMARK_CAPTURE(MenuAttrsByName, unknown, "no_such_menu");

}  // namespace
