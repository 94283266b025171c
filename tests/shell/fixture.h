#pragma once
// Shared set-up of the shell tests: the host stand-in with its classes
// registered, and a DDDataModel of the component linked into the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/host.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/public_classes.h"

namespace shelltest {

using platform::IUnknown;
using platform::Ref;
using platform::Text;

class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hostlib::registerClasses(); }

    hostlib::Host host;
    Ref<host::IDDDataModel> model = platform::make<dd::DDDataModel>();

    Ref<host::IHostKernel> kernel = host.kernel();
    Ref<host::IHostComponentModel> cm = host.model();

    // A new host object of the given class, as IUnknown.
    static Ref<IUnknown> newObject(const platform::Guid& clsid) { return platform::create<IUnknown>(clsid); }

    // The recorded host calls of f.
    std::vector<std::string> record(const std::function<void()>& f) {
        host.recorder().start();
        f();
        host.recorder().stop();
        return host.recorder().lines();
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

}  // namespace shelltest
