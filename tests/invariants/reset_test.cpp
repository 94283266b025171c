// A host reset after a session with every item registered answers like a
// newly registered host: the same calls and the same object states for every
// request and every method run (the fuzz target relies on it).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostlib/dump.h"
#include "hostlib/host.h"
#include "platform/error.h"
#include "shell/public_classes.h"
#include "support/requests.h"
#include "values.h"

namespace invariants {
namespace {

using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::VBool;

// A host with every item registered, and a session of requests on it.
class Session {
public:
    Session() {
        hostlib::registerClasses();
        hostlib::registerAll(*model_, host);
        host.markRegistered();
    }

    // Every attribute request of every item with its own object, then every
    // method body with the device and the user scripted; the calls, the
    // errors, and the state each request left.
    nlohmann::json run(const Values& values, int abortAt) {
        for (const auto& [name, value] : values) host.setValue(name, value);
        host.device().respond(38, 7);
        host.device().reply(174, "CURROUTPADJSEL1", platform::Variant(int32_t(2)));
        host.device().setStatus(128);
        host.user().answer(platform::Variant(4.5));
        host.user().abortAt(abortAt);
        nlohmann::json out = nlohmann::json::array();
        host.recorder().start();
        for (const auto& item : ddsupport::catalogueItems()) {
            Ref<IUnknown> obj = host.find(std::string(item.name), item.kind);
            const Ref<IUnknown> given = obj;
            out.push_back(answer([&] {
                ddsupport::ask(*model_, ddsupport::attrsRequestOf(item.kind), host, Text(item.name), obj);
            }));
            out.back()["state"] = hostlib::dump(given.get());
        }
        for (std::string_view method : dd::catalogue::methods) {
            host.clearInteractions();
            Ref<IUnknown> obj = host.find(std::string(method), host::ItemKind::Method);
            VBool inAbort = platform::VFalse;
            out.push_back(answer([&] {
                model_->ExecuteMethodBody(host.kernel().get(), host.model().get(), Text(method), obj, inAbort);
            }));
            out.back()["interactions"] = host.interactions().size();
        }
        out.push_back(host.errors());
        return out;
    }

    hostlib::Host host;

private:
    template <class Call>
    nlohmann::json answer(Call call) {
        nlohmann::json a;
        try {
            call();
        } catch (const platform::AutomationError& e) {
            a["error"] = e.number();
        }
        a["calls"] = host.recorder().lines();
        host.recorder().clear();
        return a;
    }

    Ref<host::IDDDataModel> model_ = platform::make<dd::DDDataModel>();
};

const ValueSet& valueSet(const std::string& name) {
    static const std::vector<ValueSet> sets = valueSets();
    for (const auto& set : sets)
        if (set.name == name) return set;
    throw std::runtime_error("no value set " + name);
}

TEST(HostReset, AnswersLikeANewlyRegisteredHost) {
    const Values& typical = valueSet("Typical").values;
    nlohmann::json fresh;
    {
        Session session;
        fresh = session.run(typical, 3);
    }
    Session session;
    const long registered = hostlib::liveObjects();
    // Other values, another abort, the requests twice over, and a run left recording.
    session.run(valueSet("MixedEdges").values, 5);
    session.run(typical, 0);
    session.host.reset();
    EXPECT_EQ(hostlib::liveObjects(), registered);
    const nlohmann::json afterReset = session.run(typical, 3);
    ASSERT_EQ(afterReset.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) ASSERT_EQ(afterReset[i], fresh[i]) << "answer " << i;
}

}  // namespace
}  // namespace invariants
