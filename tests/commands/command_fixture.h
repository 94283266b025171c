#pragma once
// Set-up of the command and index map tests: a host with the variables,
// commands, arrays and collections registered through DDDataModel, helpers
// that compute them, and helpers that put array elements and collection
// members straight into the host's objects, as if computed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/dump.h"
#include "hostlib/host.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/public_classes.h"

namespace commandtest {

using nlohmann::json;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;
using Lines = std::vector<std::string>;

// The seven parameter index maps with the index variable of each.
struct IndexMap {
    const char* array;
    const char* indexVariable;
};
inline constexpr IndexMap indexMaps[] = {
    {"arrVarParams1SubIdx1", "varIdx11"}, {"arrVarParams2SubIdx1", "varIdx21"}, {"arrVarParams1SubIdx2", "varIdx12"},
    {"arrVarParams1SubIdx3", "varIdx13"}, {"arrVarParams1SubIdx4", "varIdx14"}, {"arrVarParams1SubIdx5", "varIdx15"},
    {"arrVarParams1SubIdx6", "varIdx16"},
};

class CommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hostlib::registerClasses(); }

    CommandTest() {
        auto* cl = host.commandList().get();
        auto* rl = host.relationList().get();
        model->InitVariables(cm.get(), cl, rl);
        model->InitCommands(cm.get(), cl, rl);
        model->InitArrays(cm.get(), cl, rl);
        model->InitCollections(cm.get(), cl, rl);
    }

    hostlib::Host host;
    Ref<host::IDDDataModel> model = platform::make<dd::DDDataModel>();
    Ref<host::IHostKernel> kernel = host.kernel();
    Ref<host::IHostComponentModel> cm = host.model();

    // ComputeCmdAttrs on the command's registered object; its state afterwards.
    json command(const std::string& name) {
        Ref<IUnknown> obj = host.find(name, host::ItemKind::Command);
        EXPECT_TRUE(obj) << name;
        Ref<IUnknown> result = model->ComputeCmdAttrs(kernel.get(), cm.get(), Text(name), obj);
        EXPECT_EQ(result.get(), obj.get()) << name;
        return hostlib::dump(obj.get());
    }

    json array(const std::string& name) {
        Ref<IUnknown> obj = host.find(name, host::ItemKind::Array);
        model->ComputeArrayAttrs(kernel.get(), cm.get(), Text(name), obj);
        return hostlib::dump(obj.get());
    }

    json variable(const std::string& name) {
        Ref<IUnknown> obj = host.find(name, host::ItemKind::Variable);
        model->ComputeVarAttrs(kernel.get(), cm.get(), Text(name), obj);
        return hostlib::dump(obj.get());
    }

    void computeIndexMaps() {
        for (const IndexMap& m : indexMaps) array(m.array);
    }

    void set(const std::string& name, const Variant& value) { host.setValue(name, value); }
    const std::vector<std::string>& errors() const { return host.errors(); }

    // The host calls that f makes.
    Lines record(const std::function<void()>& f) {
        host.recorder().start();
        f();
        host.recorder().stop();
        return host.recorder().lines();
    }

    // A new reference to name of that kind.
    static Ref<host::IHostItemRef> ref(const std::string& name, int32_t kind) {
        auto r = platform::create<host::IHostItemRef>(host::clsid::HostItemRef);
        r->SetTarget(Text(name), kind);
        return r;
    }

    // Gives the registered array one element: index, referring to target.
    void setElement(const std::string& array, int16_t index, const std::string& target, int32_t kind) {
        auto a = host.find(array, host::ItemKind::Array).query<host::IHostArray>();
        auto list = platform::create<host::IHostArrayElementList>(host::clsid::HostArrayElementList);
        auto element = platform::create<host::IHostArrayElement>(host::clsid::HostArrayElement);
        element->SetIndex(index);
        element->SetItemRef(ref(target, kind).get());
        list->Add(element.get(), host::ListPosition::Append, 0);
        a->SetElements(list.get());
    }

    struct Member {
        std::string name;
        std::string target;
        int32_t kind;
    };
    // Gives the registered collection exactly these members.
    void setMembers(const std::string& collection, const std::vector<Member>& members) {
        auto c = host.find(collection, host::ItemKind::Collection).query<host::IHostCollection>();
        auto list = platform::create<host::IHostCollectionMemberList>(host::clsid::HostCollectionMemberList);
        for (const Member& m : members) {
            auto member = platform::create<host::IHostCollectionMember>(host::clsid::HostCollectionMember);
            member->SetName(Text(m.name));
            member->SetItemRef(ref(m.target, m.kind).get());
            list->Add(member.get());
        }
        c->SetMembers(list.get());
    }

    // dynamic_variables[1] standing for massflow_collection, with the two
    // members that commands 2 and 40 use.
    void primaryVariableIsMassFlow() {
        setElement("dynamic_variables", 1, "massflow_collection", host::ItemKind::Collection);
        setMembers("massflow_collection", {{"ANALOG_VALUE", "CURROUTPNOMINALCURR1", host::ItemKind::Variable},
                                           {"PERCENT_RANGE", "flow_percent_range", host::ItemKind::Variable}});
    }
};

// The automation error number that f raises, or 0.
inline int32_t errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::AutomationError& e) {
        return e.number();
    }
    return 0;
}

// Expected data items and response codes, as the dump shows them.
inline json item(const std::string& name, int32_t mask = 0) { return {{"kind", 1}, {"item", name}, {"mask", mask}}; }
inline json infoItem(const std::string& name) {
    json j = item(name);
    j["info"] = true;
    return j;
}
inline json indexItem(const std::string& name) {
    json j = infoItem(name);
    j["index"] = true;
    return j;
}
inline json constantItem(int16_t value) { return {{"kind", 0}, {"constant", value}}; }
inline json emptyItem() { return {{"kind", 1}, {"item", nullptr}, {"mask", 0}}; }
inline json statusPair() { return json::array({item("response_code"), item("device_status")}); }
inline json items(json first, const std::vector<json>& rest) {
    for (const auto& i : rest) first.push_back(i);
    return first;
}
inline json code(int16_t c, int32_t type, const std::string& text) {
    return {{"code", c}, {"type", type}, {"description", text}, {"help", ""}};
}

}  // namespace commandtest
