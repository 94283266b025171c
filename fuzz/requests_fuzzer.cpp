// Fuzz target: a host with every item registered that reports whatever
// current values the input makes up, sends requests of every kind for
// registered names and near misses, and runs method bodies against a scripted
// device and user.
//
// Each input starts from the registered state: the host is reset after every
// input (Host::reset frees all that the input created), so an input replayed
// alone runs as it ran in the fuzzing, and libFuzzer's leak check stays on.
//
// Input format: a sequence of steps, read from the front; the input ends
// where its bytes do (missing bytes of the last step read as 0). Numbers are
// little-endian; u8/u16/i16/i32/i64 are their sizes in bits.
//
//   step     op:u8, then by op % 9:
//     0 value     var:u16 value          variables[var % 650] holds value
//     1 request   req:u8 item:u16 name obj
//                                        requests[req % 13] (ComputeVarAttrs ..
//                                        ComputeEditDisplayAttrs, as in
//                                        support/requests.h) for an item: below
//                                        0x8000, item indexes the items of the
//                                        request's kind (all items for the three
//                                        kinds without items); from 0x8000 on,
//                                        item - 0x8000 indexes all 993 items
//     2 method    m:u8 name obj inAbort  ExecuteMethodBody of methods[m % 33];
//                                        interactions are numbered from 1 for
//                                        each method step
//     3 respond   cmd:u8 code:i32        the device answers command cmd with code
//     4 reply     cmd:u8 trans:u8 var:u16 value
//                                        with command cmd (trans 255: any
//                                        transaction, else transaction trans)
//                                        the device sends back value for
//                                        variables[var % 650]
//     5 status    s:u8                   the device status byte
//     6 answer    value                  the user's next answer at a value prompt
//     7 abort     n:u8                   the user aborts during interaction n (0: never)
//     8 language  l:u8                   texts in en, fr, de, kt or xx (l % 5)
//   value    t:u8, then by t % 18:
//     0 Empty  1 Null  2 Boolean b:u8 (odd: True)  3 Byte u8  4 Integer i16
//     5 Long i32  6 Single real (narrowed as the method bodies narrow: beyond
//     the range an infinity)  7 Double real  8 Currency i64 (scaled by 10^4)
//     9 Date real  10 numeric text  11 text  12 object Nothing  13 Error i32
//     14 Decimal real  15 array n:u8 and n % 4 values (nested two deep at most)
//     16 Integer u8 (a plausible code)  17 object: a new item reference
//   real     k:u8; k < 10: NaN, +inf, -inf, largest, most negative, smallest
//            denormal, -0, 32767.5, 2147483647.5, 1e21; else an f64 follows
//   numeric  f:u8, by f % 4: i32 in decimal; real as printed; " i16 "; "1E+" u16 % 401
//   text     n:u8, then n bytes
//   name     f:u8, by f % 8: 0 letter case flipped at a:u8; 1 a trailing blank;
//            2 NUL inserted at a:u8; 3 cut at a:u8; 4 a text; else the name as it is
//   obj      f:u8, by f % 4: 0 a new object of the request's kind (an item
//            reference for the kinds without items); 1 the item's own; 2 none;
//            3 the object of item i:u16 % 993 among all items, whatever its kind
//   inAbort  b:u8: 0 False, 1 True, else an i16 follows (any VBool)
//
// The oracle. An automation error is an answer only where the host broke its
// side: a request whose Obj is empty (91) or lacks the interface of the
// request's kind (13); error 91 right after a call on a host object answered
// nothing (Host::answeredNothing: a table variable whose entries no request
// has computed yet, say); or an error that a host operation raised itself and
// the component passed on unchanged (the stand-in's conversions in a method
// run, told apart by Host::raisedError). Any other automation error, any other
// exception, a crash, a sanitizer report or a leak is a fault; so is a request
// that returns another object than Obj, a method run that changes Obj or
// InAbort, and a body that goes on with its own interactions after the user
// aborted it (InAbort False).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/classes.h"
#include "hostlib/host.h"
#include "items/methods/frame.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "shell/public_classes.h"
#include "support/requests.h"

namespace {

using ddsupport::CatalogueItem;
using ddsupport::RequestInfo;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::Variant;
using platform::VBool;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fault: %s\n", what.c_str());
    std::abort();
}

// ---- reading the input ----

class Input {
public:
    Input(const uint8_t* data, size_t size) : at_(data), end_(data + size) {}

    bool more() const { return at_ < end_; }
    uint8_t u8() { return more() ? *at_++ : 0; }
    template <class T>
    T number() {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        for (size_t i = 0; i < sizeof(T); ++i) u = U(u | U(U(u8()) << (8 * i)));
        return static_cast<T>(u);
    }
    double f64() {
        const auto bits = number<uint64_t>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    std::string text() {
        const size_t n = std::min<size_t>(u8(), size_t(end_ - at_));
        std::string s(reinterpret_cast<const char*>(at_), n);
        at_ += n;
        return s;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

// ---- values ----

double real(Input& in) {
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
    const uint8_t k = in.u8();
    return k < std::size(specials) ? specials[k] : in.f64();
}

// A text that reads as a number, in one of the forms the runtime parses.
std::string numericText(Input& in) {
    switch (in.u8() % 4) {
        case 0: return std::to_string(in.number<int32_t>());
        case 1: return std::to_string(real(in));
        case 2: return " " + std::to_string(in.number<int16_t>()) + " ";
        default: return "1E+" + std::to_string(in.number<uint16_t>() % 401);
    }
}

Variant value(Input& in, int depth = 0) {
    switch (in.u8() % 18) {
        case 0: return Variant();
        case 1: return Variant::null();
        case 2: return Variant::boolean(in.u8() & 1);
        case 3: return Variant::byte(in.u8());
        case 4: return Variant(in.number<int16_t>());
        case 5: return Variant(in.number<int32_t>());
        case 6: return Variant(dd::methods::single(real(in)));  // narrowed as the method bodies narrow
        case 7: return Variant(real(in));
        case 8: return Variant::currency(in.number<int64_t>());
        case 9: return Variant::date(real(in));
        case 10: return Variant(numericText(in));
        case 11: return Variant(in.text());
        case 12: return Variant(Ref<IUnknown>());
        case 13: return Variant::error(in.number<int32_t>());
        case 14: return Variant::decimal(real(in));
        case 15: {
            std::vector<Variant> elements;
            for (int n = in.u8() % 4; n > 0 && depth < 2; --n) elements.push_back(value(in, depth + 1));
            return Variant::array(std::move(elements));
        }
        case 16: return Variant(int16_t(in.u8()));
        default: return Variant(platform::create<IUnknown>(host::clsid::HostItemRef));
    }
}

// ---- items, names, objects ----

const std::vector<CatalogueItem>& allItems() { return ddsupport::catalogueItems(); }

// The items of each kind, and all items for the kinds without items.
const std::vector<CatalogueItem>& itemsOfKind(int32_t kind) {
    static const auto byKind = [] {
        std::vector<std::vector<CatalogueItem>> lists(10);
        for (const auto& item : allItems()) lists[size_t(item.kind)].push_back(item);
        return lists;
    }();
    return kind == ddsupport::NoKind ? allItems() : byKind[size_t(kind)];
}

const std::string& variableName(Input& in) {
    static const std::vector<std::string> names(std::begin(dd::catalogue::variables),
                                                std::end(dd::catalogue::variables));
    return names[in.number<uint16_t>() % names.size()];
}

// A registered name as given, or a near miss of it.
std::string makeName(Input& in, std::string_view registered) {
    std::string s(registered);
    const uint8_t form = in.u8() % 8;
    auto at = [&] { return s.empty() ? size_t(0) : size_t(in.u8()) % s.size(); };
    switch (form) {
        case 0:
            if (!s.empty()) {
                char& c = s[at()];
                if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            }
            break;
        case 1: s += ' '; break;
        case 2: s.insert(at(), 1, '\0'); break;
        case 3: s.resize(at()); break;
        case 4: s = in.text(); break;
        default: break;
    }
    return s;
}

bool hasKind(const Ref<IUnknown>& obj, int32_t kind) {
    switch (kind) {
        case host::ItemKind::Variable: return bool(obj.query<host::IHostVariable>());
        case host::ItemKind::Command: return bool(obj.query<host::IHostCommand>());
        case host::ItemKind::Menu: return bool(obj.query<host::IHostMenu>());
        case host::ItemKind::Method: return bool(obj.query<host::IHostMethod>());
        case host::ItemKind::RefreshRelation: return bool(obj.query<host::IHostRefreshRelation>());
        case host::ItemKind::Array: return bool(obj.query<host::IHostArray>());
        case host::ItemKind::Collection: return bool(obj.query<host::IHostCollection>());
        default: return true;
    }
}

std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c >= ' ' && c < 127 && c != '"' && c != '\\') {
            q += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(static_cast<unsigned char>(c)));
            q += hex;
        }
    }
    return q + "\"";
}

// ---- one input ----

// A host with every item registered, and the steps of one input run on it.
class Session {
public:
    Session() {
        hostlib::registerAll(*model_, host_);
        host_.markRegistered();
    }

    void run(const uint8_t* data, size_t size) {
        Input in(data, size);
        for (int step = 0; step < 128 && in.more(); ++step) {
            switch (in.u8() % 9) {
                case 0: {
                    const std::string& variable = variableName(in);
                    host_.setValue(variable, value(in));
                    break;
                }
                case 1: request(in); break;
                case 2: methodBody(in); break;
                case 3: {
                    const int16_t command = in.u8();
                    host_.device().respond(command, in.number<int32_t>());
                    break;
                }
                case 4: {
                    const int16_t command = in.u8();
                    const uint8_t transaction = in.u8();
                    const std::string& variable = variableName(in);
                    host_.device().reply(command, variable, value(in),
                                         transaction == 255 ? std::nullopt : std::optional<int16_t>(transaction));
                    break;
                }
                case 5: host_.device().setStatus(in.u8()); break;
                case 6: host_.user().answer(value(in)); break;
                case 7: host_.user().abortAt(in.u8()); break;
                default: {
                    static const char* const languages[] = {"en", "fr", "de", "kt", "xx"};
                    host_.setLanguage(languages[in.u8() % 5]);
                    break;
                }
            }
        }
        host_.reset();
    }

private:
    // What a step gave as Obj, for the fault report.
    struct Given {
        Ref<IUnknown> obj;
        std::string what;
    };

    Given object(Input& in, const CatalogueItem& item, int32_t requestKind) {
        switch (in.u8() % 4) {
            case 0:
                if (requestKind == ddsupport::NoKind)
                    return {platform::create<IUnknown>(host::clsid::HostItemRef), "a new item reference"};
                return {platform::create<IUnknown>(ddsupport::hostClassOf(requestKind)), "a new object"};
            case 1: return {host_.find(std::string(item.name), item.kind), "its own object"};
            case 2: return {{}, "no object"};
            default: {
                const CatalogueItem& other = allItems()[in.number<uint16_t>() % allItems().size()];
                return {host_.find(std::string(other.name), other.kind), "the object of " + std::string(other.name)};
            }
        }
    }

    // The automation error being handled is an answer: the host's own, passed
    // on; the runtime's answer to an Obj the request cannot use; or error 91
    // right after the host answered nothing.
    void checkError(const platform::AutomationError& e, const std::string& call, const Given& given, int32_t kind) {
        if (std::current_exception() == host_.raisedError()) return;
        if (e.number() == platform::err::ObjectNotSet && host_.answeredNothing()) return;
        if (kind != ddsupport::NoKind) {
            if (!given.obj && e.number() == platform::err::ObjectNotSet) return;
            if (given.obj && !hasKind(given.obj, kind) && e.number() == platform::err::TypeMismatch) return;
        }
        fault(call + " with " + given.what + " raised automation error " + std::to_string(e.number()) + " (" +
              e.source() + ": " + e.description() + ")");
    }

    void request(Input& in) {
        const RequestInfo& r = ddsupport::requests[in.u8() % std::size(ddsupport::requests)];
        const uint16_t pick = in.number<uint16_t>();
        const auto& pool = pick < 0x8000 ? itemsOfKind(r.itemKind) : allItems();
        const CatalogueItem& item = pool[(pick & 0x7fff) % pool.size()];
        const Text name(makeName(in, item.name));
        const Given given = object(in, item, r.itemKind);
        const std::string call = std::string(r.member) + "(" + quoted(name.str()) + ")";
        Ref<IUnknown> obj = given.obj;
        try {
            ddsupport::Result result =
                ddsupport::ask(*model_, r.request, host_, name, obj);
            if (!platform::sameObject(obj, given.obj) || !platform::sameObject(result.object, given.obj))
                fault(call + " returned another object than Obj");
        } catch (const platform::AutomationError& e) {
            checkError(e, call, given, r.itemKind);
        }
    }

    void methodBody(Input& in) {
        const std::string_view method = dd::catalogue::methods[in.u8() % std::size(dd::catalogue::methods)];
        const Text name(makeName(in, method));
        const Given given = object(in, {method, host::ItemKind::Method}, host::ItemKind::Method);
        const uint8_t b = in.u8();
        const VBool inAbortGiven = b == 0 ? platform::VFalse : b == 1 ? platform::VTrue : in.number<VBool>();
        const std::string call = "ExecuteMethodBody(" + quoted(name.str()) + ", InAbort " +
                                 std::to_string(inAbortGiven) + ")";
        host_.clearInteractions();
        Ref<IUnknown> obj = given.obj;
        VBool inAbort = inAbortGiven;
        try {
            model_->ExecuteMethodBody(host_.kernel().get(), host_.model().get(), name, obj, inAbort);
        } catch (const platform::AutomationError& e) {
            // A method body has no kind to check Obj against.
            checkError(e, call, given, ddsupport::NoKind);
        }
        if (!platform::sameObject(obj, given.obj)) fault(call + " with " + given.what + " changed Obj");
        if (inAbort != inAbortGiven) fault(call + " changed InAbort");
        if (inAbortGiven == platform::VFalse) checkEndsWhenAborted(call);
    }

    // After the interaction the user aborted, the body makes none of its own;
    // its abort methods may.
    void checkEndsWhenAborted(const std::string& call) {
        const auto& all = host_.interactions();
        for (size_t i = 0; i < all.size(); ++i) {
            if (!all[i].aborted) continue;
            for (size_t j = i + 1; j < all.size(); ++j)
                if (all[j].method == all[i].method)
                    fault(call + ": " + all[j].operation + " after the user aborted at interaction " +
                          std::to_string(all[i].number));
            return;
        }
    }

    hostlib::Host host_;
    Ref<host::IDDDataModel> model_ = platform::make<dd::DDDataModel>();
};

std::unique_ptr<Session> session;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hostlib::registerClasses();
    session = std::make_unique<Session>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    session->run(data, size);
    return 0;
}
