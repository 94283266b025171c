// Fuzz target: a host that reports whatever current values the input makes
// up, of every variant subtype, and sends requests of every kind for
// registered names and near misses, with the item's object, a fresh one, one
// of another kind or none. An automation error is an answer; any other
// exception, a crash or a sanitizer report is a fault, and so is a request
// that returns another object than the one it was given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "hostlib/host.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/public_classes.h"
#include "support/requests.h"

namespace {

using ddsupport::CatalogueItem;
using ddsupport::Request;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;
using platform::VBool;

const std::vector<CatalogueItem>& items() { return ddsupport::catalogueItems(); }

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fault: %s\n", what.c_str());
    std::abort();
}

// ---- current values ----

double pickDouble(FuzzedDataProvider& in) {
    constexpr double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::lowest(),
                                   std::numeric_limits<double>::denorm_min(),
                                   -0.0,
                                   32767.5,
                                   2147483647.5,
                                   1e21};
    if (in.ConsumeBool()) return specials[in.ConsumeIntegralInRange<size_t>(0, std::size(specials) - 1)];
    return in.ConsumeFloatingPoint<double>();
}

// A text that reads as a number, in one of the forms the runtime parses.
std::string numericText(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return std::to_string(in.ConsumeIntegral<int32_t>());
        case 1: return std::to_string(pickDouble(in));
        case 2: return " " + std::to_string(in.ConsumeIntegral<int16_t>()) + " ";
        default: return "1E+" + std::to_string(in.ConsumeIntegralInRange(0, 400));
    }
}

Variant makeValue(FuzzedDataProvider& in, int depth = 0) {
    switch (in.ConsumeIntegralInRange(0, 16)) {
        case 0: return Variant();
        case 1: return Variant::null();
        case 2: return Variant::boolean(in.ConsumeBool());
        case 3: return Variant::byte(in.ConsumeIntegral<uint8_t>());
        case 4: return Variant(in.ConsumeIntegral<int16_t>());
        case 5: return Variant(in.ConsumeIntegral<int32_t>());
        case 6: return Variant(static_cast<float>(pickDouble(in)));
        case 7: return Variant(pickDouble(in));
        case 8: return Variant::currency(in.ConsumeIntegral<int64_t>());
        case 9: return Variant::date(pickDouble(in));
        case 10: return Variant(numericText(in));
        case 11: return Variant(in.ConsumeRandomLengthString(24));
        case 12: return Variant(Ref<IUnknown>());
        case 13: return Variant::error(in.ConsumeIntegral<int32_t>());
        case 14: return Variant::decimal(pickDouble(in));
        case 15: {
            std::vector<Variant> elements;
            if (depth < 2)
                for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) elements.push_back(makeValue(in, depth + 1));
            return Variant::array(std::move(elements));
        }
        default: return Variant(int16_t(in.ConsumeIntegralInRange(0, 255)));  // a plausible code
    }
}

// ---- names ----

// A registered name as given, or a near miss of it.
std::string makeName(FuzzedDataProvider& in, std::string_view registered) {
    std::string name(registered);
    const size_t at = name.empty() ? 0 : in.ConsumeIntegralInRange<size_t>(0, name.size() - 1);
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            if (!name.empty()) {
                auto c = static_cast<unsigned char>(name[at]);
                name[at] = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
            }
            break;
        case 1: name += ' '; break;
        case 2: name.insert(at, 1, '\0'); break;
        case 3: name.resize(at); break;
        case 4: name = in.ConsumeRandomLengthString(40); break;
        default: break;  // the name itself, most often
    }
    return name;
}

const CatalogueItem& pickItem(FuzzedDataProvider& in) {
    return items()[in.ConsumeIntegralInRange<size_t>(0, items().size() - 1)];
}

// ---- one input ----

// A host with every item registered, and the steps of one input run on it.
class Session {
public:
    Session() {
        ddsupport::initAll(*model_, host_.model().get(), host_.commandList().get(), host_.relationList().get());
    }

    void run(FuzzedDataProvider& in) {
        host_.clearValues();
        host_.clearErrors();
        for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
            try {
                switch (in.ConsumeIntegralInRange(0, 4)) {
                    case 0:
                    case 1: setValue(in); break;
                    case 2:
                    case 3: request(in); break;
                    default: methodBody(in); break;
                }
            } catch (const platform::AutomationError&) {
                // The runtime's answer to what it cannot use.
            }
        }
    }

private:
    void setValue(FuzzedDataProvider& in) {
        const auto& variables = dd::catalogue::variables;
        std::string_view name = variables[in.ConsumeIntegralInRange<size_t>(0, std::size(variables) - 1)];
        host_.setValue(std::string(name), makeValue(in));
    }

    // The object a request goes with: the item's own, a fresh one of the
    // request's kind, the item's own whatever its kind, or none.
    Ref<IUnknown> makeObject(FuzzedDataProvider& in, const CatalogueItem& item, int32_t requestKind) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
                if (requestKind == ddsupport::NoKind) return platform::create<IUnknown>(host::clsid::HostItemRef);
                return platform::create<IUnknown>(ddsupport::hostClassOf(requestKind));
            case 1: return host_.find(std::string(item.name), item.kind);
            case 2: return {};
            default: return host_.find(std::string(item.name), requestKind);
        }
    }

    void request(FuzzedDataProvider& in) {
        const auto& r = ddsupport::requests[in.ConsumeIntegralInRange<size_t>(0, std::size(ddsupport::requests) - 1)];
        const CatalogueItem& item = pickItem(in);
        const Text name(makeName(in, item.name));
        const Ref<IUnknown> given = makeObject(in, item, r.itemKind);
        Ref<IUnknown> obj = given;
        ddsupport::Result result =
            ddsupport::ask(*model_, r.request, host_.kernel().get(), host_.model().get(), name, obj);
        if (!platform::sameObject(obj, given) || !platform::sameObject(result.object, given))
            fault(std::string(r.member) + "(" + name.str() + ") returned another object than Obj");
    }

    void methodBody(FuzzedDataProvider& in) {
        const CatalogueItem& item = pickItem(in);
        const Text name(makeName(in, item.name));
        Ref<IUnknown> obj = makeObject(in, item, host::ItemKind::Method);
        VBool inAbort = in.ConsumeBool() ? platform::VTrue : in.ConsumeIntegral<VBool>();
        model_->ExecuteMethodBody(host_.kernel().get(), host_.model().get(), name, obj, inAbort);
    }

    hostlib::Host host_;
    Ref<host::IDDDataModel> model_ = platform::make<dd::DDDataModel>();
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hostlib::registerClasses();
    return 0;
}

// One registered host serves many inputs, since registering anew for each
// would cost more than its requests; each input starts with no values. The
// host is replaced every 256 inputs, so that what the item objects gather (a
// command appends its transactions) stays small. An input run alone (a crash
// reproduced) gets a new host.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<Session> session;
    static unsigned inputs = 0;
    if (inputs++ % 256 == 0) {
        session.reset();
        session = std::make_unique<Session>();
    }
    FuzzedDataProvider in(data, size);
    session->run(in);
    return 0;
}
