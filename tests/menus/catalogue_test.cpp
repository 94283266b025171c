// Every menu of the catalogue: what it lists under device states that between
// them switch every guarded run on, and under one that switches all off.
#include <set>
#include <tuple>

#include "fixture.h"

namespace menutest {
namespace {

// Options, service access, every output, totalizer, recipe 1 and process
// parameter assigned or switched on; current output 1 simulating.
const Values everythingOn = {
    {"VERSIONINFOPCARDDENSFCT", 1},   {"VERSIONINFOPCARDBATCHFCT", 1},  {"VERSIONINFOPCARDADVDIG", 1},
    {"HMISTATELOCKING", 3},           {"DENSITYPARADENSFUNCTIONASSIGN", 1},
    {"TOTASSIGN1", 1},                {"TOTASSIGN2", 1},                {"TOTASSIGN3", 1},
    {"CURROUTPASSIGN1", 2},           {"CURROUTPASSIGN2", 2},           {"CURROUTPASSIGN3", 2},
    {"CURROUTPSIMMODE1", 1},          {"STATERELOUTPASSIGN1", 1},       {"STATERELOUTPASSIGN2", 1},
    {"STATEINPASSIGN", 1},            {"PULSEFREQOUTPOPERATIONMODE1", 1}, {"PULSEFREQOUTPOPERATIONMODE2", 1},
    {"FREQOUTPASSIGN1", 1},           {"FREQOUTPASSIGN2", 1},           {"BATCHINGBATCHSELECTOR", 0},
    {"BATCHINGASSIGN1", 1},           {"PROCPARAASSIGNLOWFLOW", 1},     {"PROCPARAEPD", 1},
    {"PROCPARAREFERENCEMODE", 1},
};

const char* const lines[] = {"HMIASSIGNLINE",        "HMIASSIGNLINEMULTMAIN", "HMIASSIGNLINEADD",
                             "HMIASSIGNLINEMULTADD", "HMIASSIGNLINEINFO",     "HMIASSIGNLINEMULTINFO"};

// The slot codes and the assignment of every display line of one state.
struct State {
    int slot2, slot3, slot4;
    int line;
};

// Current outputs 2 and 3 and the status input with flow in percent;
// pulse/frequency outputs 1 and 2 and relay 1 with corrected flow in percent;
// relays 1 and 2 with a bar graph.
const State onStates[] = {{96, 96, 76, 2}, {68, 68, 72, 6}, {72, 72, 72, 10}};

// An item as the menu lists it.
using Listed = std::tuple<std::string, int, std::string>;  // name, kind, qualifiers

class Catalogue : public MenuTest {
protected:
    Names menus = registered(host::ItemKind::Menu);

    void enter(const State& s) {
        set(everythingOn);
        set({{"HWBLOCKTABLEENTRY2", s.slot2}, {"HWBLOCKTABLEENTRY3", s.slot3}, {"HWBLOCKTABLEENTRY4", s.slot4}});
        for (const char* line : lines) set(line, s.line);
    }

    // Every slot empty, every other value 0: no condition holds.
    void enterAllOff() {
        for (const auto& [name, value] : everythingOn) set(name, 0);
        for (const char* line : lines) set(line, 0);
        set({{"HWBLOCKTABLEENTRY2", 255}, {"HWBLOCKTABLEENTRY3", 255}, {"HWBLOCKTABLEENTRY4", 255}});
    }
};

TEST_F(Catalogue, EveryMenuListsRegisteredItemsOfTheirKinds) {
    ASSERT_EQ(menus.size(), 186u);
    std::map<std::string, std::set<Listed>> listed;  // over all on-states
    std::map<std::string, size_t> allOff;
    int labelled = 0;
    for (const State& s : onStates) {
        enter(s);
        openDevice();
        for (const auto& name : menus) {
            json state = menu(name);
            ASSERT_TRUE(state.contains("items")) << name << " attached no item list";
            if (&s == &onStates[0]) labelled += state.contains("label");
            for (const auto& item : state["items"]) {
                ASSERT_TRUE(item.contains("kind")) << name << ": an item without reference";
                std::string qualifiers = item.contains("qualifiers") ? item["qualifiers"].dump() : "";
                listed[name].insert({item["item"], item["kind"], qualifiers});
                EXPECT_TRUE(host.find(item["item"], item["kind"])) << name << ": " << item;
            }
        }
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(labelled, 184);
    EXPECT_FALSE(menu("menu_Print_Online").contains("label"));
    EXPECT_EQ(menu("menuObserveTrend")["label"], "");

    enterAllOff();
    openDevice();
    for (const auto& name : menus) allOff[name] = menu(name)["items"].size();

    std::map<int, int> byKind;
    std::map<std::string, int> byQualifiers;
    int guarded = 0, guardedMenus = 0;
    for (const auto& name : menus) {
        for (const auto& [item, kind, qualifiers] : listed[name]) {
            ++byKind[kind];
            if (!qualifiers.empty()) ++byQualifiers[qualifiers];
        }
        int hidden = int(listed[name].size()) - int(allOff[name]);
        EXPECT_GE(hidden, 0) << name;
        guarded += hidden;
        guardedMenus += hidden > 0;
    }
    // 853 variables and the 6 resolved members, all variables here; 177 menus; 2 methods.
    EXPECT_EQ(byKind, (std::map<int, int>{{0, 859}, {2, 177}, {4, 2}}));
    EXPECT_EQ(byQualifiers, (std::map<std::string, int>{{"[0,1]", 36}, {"[0]", 8}, {"[1]", 13}}));
    EXPECT_EQ(guarded, 136);
    EXPECT_EQ(guardedMenus, 39);
}

// The menus the host opens for its standard functions are registered menus,
// but for the status display, which the description does not hold.
TEST_F(Catalogue, StandardMenuNamesAreRegisteredMenus) {
    auto info = platform::make<dd::KernelInformation>();
    std::set<std::string> names;
    for (int32_t id = 1; id <= 12; ++id) {
        Text name = info->StdMenuEntry(id);
        if (!name.empty()) names.insert(std::string(name.str()));
    }
    EXPECT_EQ(names.size(), 7u);
    for (const auto& name : names) {
        if (name == "__XLQ__status_display") {
            EXPECT_FALSE(host.find(name, host::ItemKind::Menu));
            continue;
        }
        EXPECT_TRUE(host.find(name, host::ItemKind::Menu)) << name;
        EXPECT_TRUE(menu(name).contains("items")) << name;
    }
    // Asked for by that name, the host's object comes back as it was.
    Ref<IUnknown> obj = platform::create<host::IHostMenu>(host::clsid::HostMenu);
    model->ComputeMenuAttrs(kernel.get(), cm.get(), Text("__XLQ__status_display"), obj);
    EXPECT_EQ(hostlib::dump(obj.get()), json::object());
}

}  // namespace
}  // namespace menutest
