#pragma once
// Set-up of the menu tests: a host with every item a menu names or resolves
// registered through DDDataModel, the collections and arrays computed as a
// frame computes them on opening a device, and helpers that compute a menu
// through ComputeMenuAttrs.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/dump.h"
#include "hostlib/host.h"
#include "hostlib/open.h"
#include "platform/classes.h"
#include "shell/public_classes.h"

namespace menutest {

using nlohmann::json;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;
using Values = std::map<std::string, int>;

class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hostlib::registerClasses(); }

    MenuTest() {
        auto* cl = host.commandList().get();
        auto* rl = host.relationList().get();
        model->InitVariables(cm.get(), cl, rl);
        model->InitMenus(cm.get(), cl, rl);
        model->InitMethods(cm.get(), cl, rl);
        model->InitArrays(cm.get(), cl, rl);
        model->InitCollections(cm.get(), cl, rl);
    }

    hostlib::Host host;
    Ref<host::IDDDataModel> model = platform::make<dd::DDDataModel>();
    Ref<host::IHostKernel> kernel = host.kernel();
    Ref<host::IHostComponentModel> cm = host.model();

    Names registered(int32_t kind) const {
        Names names;
        for (const auto& item : host.items())
            if (item.kind == kind) names.push_back(item.name);
        return names;
    }

    // What a frame computes on opening the device (dynamic_variables follows
    // CURROUTPASSIGN1 as it is now); no item raises.
    void openDevice() { EXPECT_TRUE(hostlib::openDevice(*model, host).empty()); }

    Ref<IUnknown> object(const std::string& name, int32_t kind) {
        Ref<IUnknown> obj = host.find(name, kind);
        EXPECT_TRUE(obj) << name;
        return obj;
    }

    // ComputeMenuAttrs on the menu's registered object; its state afterwards.
    json menu(const std::string& name) {
        Ref<IUnknown> obj = object(name, host::ItemKind::Menu);
        Ref<IUnknown> result = hostlib::computeAttrs(*model, host, host::ItemKind::Menu, Text(name), obj);
        EXPECT_EQ(result.get(), obj.get()) << name;
        return hostlib::dump(obj.get());
    }

    // The names of the menu's items, in order (null for an empty reference).
    Names itemsOf(const std::string& name) {
        Names names;
        const json state = menu(name);
        for (const auto& item : state["items"]) names.push_back(item["item"].is_null() ? "(none)" : item["item"]);
        return names;
    }

    void set(const std::string& name, const Variant& value) { host.setValue(name, value); }
    void set(const Values& values) {
        for (const auto& [name, value] : values) set(name, value);
    }
    const std::vector<std::string>& errors() const { return host.errors(); }

    // The host calls that f makes.
    Lines record(const std::function<void()>& f) {
        host.recorder().start();
        f();
        host.recorder().stop();
        return host.recorder().lines();
    }

    // Gives the registered collection a new member list with one member.
    void replaceMembers(const std::string& collection, const std::string& member, const std::string& target,
                        int32_t kind) {
        auto c = host.find(collection, host::ItemKind::Collection).query<host::IHostCollection>();
        auto list = platform::create<host::IHostCollectionMemberList>(host::clsid::HostCollectionMemberList);
        auto m = platform::create<host::IHostCollectionMember>(host::clsid::HostCollectionMember);
        auto ref = platform::create<host::IHostItemRef>(host::clsid::HostItemRef);
        ref->SetTarget(Text(target), kind);
        m->SetName(Text(member));
        m->SetItemRef(ref.get());
        list->Add(m.get());
        c->SetMembers(list.get());
    }
};

// Expected host calls of one plain item: a new menu item, a new reference
// named target, the qualifiers, then the append to the list the menu holds.
inline Lines plainItem(const std::string& menu, int item, int ref, const std::string& target, int kind,
                       const std::vector<int>& qualifiers = {}) {
    const std::string i = "MenuItem#" + std::to_string(item);
    const std::string r = "ItemRef#" + std::to_string(ref);
    Lines lines = {"new " + i, "new " + r, r + ".SetTarget(\"" + target + "\", " + std::to_string(kind) + ")",
                   i + ".SetItemRef(" + r + ")"};
    for (int q : qualifiers) lines.push_back(i + ".SetQualifier(" + std::to_string(q) + ", True)");
    lines.push_back("Menu<" + menu + ">.GetItems() -> MenuItemList#1");
    lines.push_back("MenuItemList#1.Add(" + i + ", 0, 0)");
    return lines;
}

// One read of a variable in a condition.
inline Lines read(int ref, const std::string& variable, const std::string& value) {
    const std::string r = "ItemRef#" + std::to_string(ref);
    return {"new " + r, r + ".SetTarget(\"" + variable + "\", 0)",
            "Kernel.GetVariable(" + r + ") -> Variable<" + variable + ">",
            "Variable<" + variable + ">.GetValue() -> " + value};
}

// The label (when set) and the new item list.
inline Lines opening(const std::string& menu, const char* label) {
    Lines lines;
    if (label) lines.push_back("Menu<" + menu + ">.SetLabel(\"" + label + "\")");
    lines.push_back("new MenuItemList#1");
    lines.push_back("Menu<" + menu + ">.SetItems(MenuItemList#1)");
    return lines;
}

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The variables read, in order.
inline Names readsIn(const Lines& lines) {
    Names names;
    const std::string get = ".GetValue() -> ";
    for (const auto& line : lines)
        if (line.starts_with("Variable<") && line.find(get) != std::string::npos)
            names.push_back(line.substr(9, line.find('>') - 9));
    return names;
}

}  // namespace menutest
