/*
 * Builds the device that the invariant tests query and runs each request against it. The
 * constructor registers every item on the host through a new DDDataModel, then sets the value
 * set's current values, and only then opens the device, so opening sees those values. answer
 * clears the host's error log and records host calls unless only the result is kept. It turns
 * automation errors and other exceptions into fields of the Answer instead of letting them escape.
 */
#include "device.h"

#include <exception>

#include "hostlib/dump.h"
#include "hostlib/open.h"
#include "platform/error.h"
#include "shell/public_classes.h"

namespace invariants {

using platform::Text;

Device::Device(const ValueSet& values) : model_(platform::make<dd::DDDataModel>()) {
    hostlib::registerAll(*model_, host);
    for (const auto& [name, value] : values.values) host.setValue(name, value);
    open();
}

Ref<IUnknown> Device::object(const CatalogueItem& item) const { return host.find(std::string(item.name), item.kind); }

void Device::open() {
    for (const auto& e : hostlib::openDevice(*model_, host))
        openingErrors.push_back(e.name + ": " + std::to_string(e.number) + " " + e.source);
}

template <class Call>
Answer Device::answer(const Ref<IUnknown>& obj, Keep keep, Call call) {
    Answer a;
    a.objAfter = obj;
    host.clearErrors();
    // With Keep::Result the recorder is never started, which is why that case returns before stop.
    if (keep != Keep::Result) host.recorder().start();
    try {
        a.result = call(a.objAfter);
    } catch (const platform::AutomationError& e) {
        a.error = e.number();
        a.source = e.source();
    } catch (const std::exception& e) {
        a.failure = e.what();
    }
    a.log = host.errors();
    if (keep == Keep::Result) return a;
    host.recorder().stop();
    a.calls = host.recorder().lines();
    // The dump is of the object the caller passed, not of objAfter.
    if (keep == Keep::CallsAndState) a.state = hostlib::dump(obj.get());
    return a;
}

Answer Device::ask(Request request, std::string_view name, const Ref<IUnknown>& obj, Keep keep) {
    return answer(obj, keep, [&](Ref<IUnknown>& o) {
        return ddsupport::ask(*model_, request, host, Text(name), o);
    });
}

Answer Device::executeBody(std::string_view name, const Ref<IUnknown>& obj, VBool inAbort) {
    return answer(obj, Keep::Result, [&](Ref<IUnknown>& o) {
        model_->ExecuteMethodBody(host.kernel().get(), host.model().get(), Text(name), o, inAbort);
        // ExecuteMethodBody gives no result, so the answer carries the object as the body left it
        // and an empty second part.
        return ddsupport::Result{o, {}};
    });
}

}  // namespace invariants
