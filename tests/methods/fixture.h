#pragma once
// Shared set-up of the method tests: the methods registered through
// DDDataModel with the host stand-in, whose scripted user and simulated
// device answer the bodies, and builders of expected call sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/dump.h"
#include "hostlib/host.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/public_classes.h"

namespace methodstest {

using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;
using platform::VBool;
using Lines = std::vector<std::string>;

inline Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class MethodsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hostlib::registerClasses(); }

    MethodsTest() { model->InitMethods(cm.get(), host.commandList().get(), host.relationList().get()); }

    hostlib::Host host;
    Ref<host::IDDDataModel> model = platform::make<dd::DDDataModel>();
    Ref<host::IHostKernel> kernel = host.kernel();
    Ref<host::IHostComponentModel> cm = host.model();

    Ref<IUnknown> method(const std::string& name) { return host.find(name, host::ItemKind::Method); }

    void set(std::initializer_list<std::pair<const char*, Variant>> values) {
        for (const auto& [name, value] : values) host.setValue(name, value);
    }

    // ExecuteMethodBody on the method's own object.
    void run(const std::string& name, VBool inAbort = platform::VFalse) {
        Ref<IUnknown> obj = method(name);
        model->ExecuteMethodBody(kernel.get(), cm.get(), Text(name), obj, inAbort);
    }

    // The host calls of a run.
    Lines record(const std::string& name, VBool inAbort = platform::VFalse) {
        host.recorder().start();
        run(name, inAbort);
        host.recorder().stop();
        return host.recorder().lines();
    }

    // The operations of the run's interactions, "!" marking the one the user aborted.
    Lines interactions() const {
        Lines out;
        for (const auto& i : host.interactions())
            out.push_back(i.method + " " + i.operation + (i.command ? " " + std::to_string(i.command) : "") +
                          (i.aborted ? " !" : ""));
        return out;
    }
};

// ---- builders of expected lines; context n is MethodContext#n ----

inline std::string ctx(int n = 1) { return "MethodContext#" + std::to_string(n); }

inline Lines contextOf(const std::string& method, const std::string& name, int n = 1) {
    return {"Model.GetMethodContext(Method<" + method + ">, \"" + name + "\") -> " + ctx(n)};
}

inline Lines newCharArray(int n, int size) {
    const std::string a = "CharArray#" + std::to_string(n);
    return {"new " + a, a + ".SetSize(" + std::to_string(size) + ")"};
}

inline Lines abortCheck(bool aborted = false, int n = 1) {
    return {ctx(n) + ".IsAborted() -> " + (aborted ? "True" : "False")};
}

// The helpers' handling settings.
inline Lines helperHandling() {
    return {ctx() + ".SetDefaultAction(0)", ctx() + ".SetStatusMaskAction(255, 0)", ctx() + ".SetDefaultAction2(0)",
            ctx() + ".SetStatusMaskAction2(255, 0)"};
}

inline std::string call(const std::string& op, const std::string& result = "") {
    return ctx() + "." + op + (result.empty() ? "" : " -> " + result);
}

}  // namespace methodstest
