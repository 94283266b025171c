#pragma once
// Set-up of the tests of arrays, collections and refresh relations: a host
// with every variable, collection, array and relation registered through
// DDDataModel, and their computation through its Compute members.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/component.h"
#include "hostlib/dump.h"
#include "hostlib/host.h"
#include "platform/classes.h"
#include "shell/public_classes.h"

namespace deviceitems {

using nlohmann::json;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using Names = std::vector<std::string>;

class DeviceItemsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hostlib::registerClasses(); }

    DeviceItemsTest() {
        auto* cl = host.commandList().get();
        auto* rl = host.relationList().get();
        model->InitVariables(cm.get(), cl, rl);
        model->InitCollections(cm.get(), cl, rl);
        model->InitArrays(cm.get(), cl, rl);
        model->InitRelations(cm.get(), cl, rl);
    }

    hostlib::Host host;
    Ref<host::IDDDataModel> model = platform::make<dd::DDDataModel>();
    Ref<host::IHostKernel> kernel = host.kernel();
    Ref<host::IHostComponentModel> cm = host.model();

    using Compute = Ref<IUnknown> (host::IDDDataModel::*)(host::IHostKernel*, host::IHostComponentModel*, const Text&,
                                                          Ref<IUnknown>&);

    // Computes the registered item through the member and returns its state.
    json compute(Compute member, int32_t kind, const std::string& name) {
        Ref<IUnknown> obj = host.find(name, kind);
        EXPECT_TRUE(obj) << name;
        Ref<IUnknown> result = ((*model).*member)(kernel.get(), cm.get(), Text(name), obj);
        EXPECT_EQ(result.get(), obj.get()) << name;
        return hostlib::dump(obj.get());
    }
    json collection(const std::string& name) {
        return compute(&host::IDDDataModel::ComputeCollectionAttrs, host::ItemKind::Collection, name);
    }
    json array(const std::string& name) {
        return compute(&host::IDDDataModel::ComputeArrayAttrs, host::ItemKind::Array, name);
    }
    json relation(const std::string& name) {
        return compute(&host::IDDDataModel::ComputeRefreshSpecifier, host::ItemKind::RefreshRelation, name);
    }

    // Names of the registered items of a kind, in registration order.
    Names registered(int32_t kind) const {
        Names names;
        for (const auto& item : host.items())
            if (item.kind == kind) names.push_back(item.name);
        return names;
    }
    bool isRegistered(const std::string& name, int32_t kind) const { return bool(host.find(name, kind)); }

    // The host calls that f makes.
    Names record(const std::function<void()>& f) {
        host.recorder().start();
        f();
        host.recorder().stop();
        return host.recorder().lines();
    }
};

}  // namespace deviceitems
