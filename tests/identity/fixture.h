#pragma once
// Shared set-up of the identity tests: a host with every variable registered
// through DDDataModel, and helpers to compute a variable through its members.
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

namespace identitytest {

using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;
using Lines = std::vector<std::string>;

class IdentityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hostlib::registerClasses(); }

    IdentityTest() { model->InitVariables(cm.get(), host.commandList().get(), host.relationList().get()); }

    hostlib::Host host;
    Ref<host::IDDDataModel> model = platform::make<dd::DDDataModel>();
    Ref<host::IHostKernel> kernel = host.kernel();
    Ref<host::IHostComponentModel> cm = host.model();

    // The registered host object of a variable.
    Ref<IUnknown> variable(const std::string& name) { return host.find(name, host::ItemKind::Variable); }

    // ComputeVarAttrs on the variable's own object; its state afterwards.
    nlohmann::json attrs(const std::string& name) {
        Ref<IUnknown> obj = variable(name);
        model->ComputeVarAttrs(kernel.get(), cm.get(), Text(name), obj);
        return hostlib::dump(obj.get());
    }

    // ComputeVarValidity on the variable's own object.
    platform::VBool validity(const std::string& name) {
        Ref<IUnknown> obj = variable(name);
        return model->ComputeVarValidity(kernel.get(), cm.get(), Text(name), obj);
    }

    // The host calls that f makes.
    Lines record(const std::function<void()>& f) {
        host.recorder().start();
        f();
        host.recorder().stop();
        return host.recorder().lines();
    }

    // The host calls of ComputeVarAttrs for name.
    Lines recordAttrs(const std::string& name) {
        return record([&] { attrs(name); });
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

}  // namespace identitytest
