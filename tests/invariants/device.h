#pragma once
// A host with every item of the catalogue registered through DDDataModel,
// holding the current values of one value set and opened as a frame opens a
// device; requests sent to it, with all that they answered.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/component.h"
#include "hostlib/host.h"
#include "support/requests.h"
#include "values.h"

namespace invariants {

using ddsupport::CatalogueItem;
using ddsupport::Request;
using platform::IUnknown;
using platform::Ref;
using platform::VBool;
using Lines = std::vector<std::string>;

// What a request's answer keeps beyond its result, error and log.
enum class Keep { Result, Calls, CallsAndState };

// What one request answered.
struct Answer {
    int32_t error = 0;          // automation error number; 0 for none
    std::string source;         // and its source
    std::string failure;        // what any other exception said
    ddsupport::Result result;   // the member's result, when it returned
    Ref<IUnknown> objAfter;     // Obj as the member left it
    Lines log;                  // the texts the error log received
    Lines calls;                // the host calls it made (Keep::Calls)
    nlohmann::json state;       // the given object's state afterwards (Keep::CallsAndState)
};

class Device {
public:
    explicit Device(const ValueSet& values);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The registered object of an item.
    Ref<IUnknown> object(const CatalogueItem& item) const;

    Answer ask(Request request, std::string_view name, const Ref<IUnknown>& obj, Keep keep = Keep::Result);
    Answer executeBody(std::string_view name, const Ref<IUnknown>& obj, VBool inAbort);

    hostlib::Host host;
    // The requests of the opening that raised, with what they raised.
    Lines openingErrors;

private:
    // Computes what a frame computes on opening a device, as ddhost does
    // (hostlib::openDevice).
    void open();

    template <class Call>
    Answer answer(const Ref<IUnknown>& obj, Keep keep, Call call);

    Ref<host::IDDDataModel> model_;
};

}  // namespace invariants
