#pragma once
// The commands that ask a loaded server about the device and its items:
// info, items, attrs, validity and run.
#include <string>
#include <vector>

#include "host/component.h"
#include "hostlib/host.h"
#include "platform/guid.h"
#include "platform/resources.h"
#include "values.h"

namespace ddhost {

// Exit codes.
constexpr int kOk = 0;
constexpr int kNotRegistered = 1;
constexpr int kBadInput = 2;
constexpr int kLoadFailed = 3;
constexpr int kComponentError = 4;
constexpr int kRegistryFailed = 5;

struct Kind {
    const char* name;
    int32_t code;
    platform::Guid clsid;
};

const std::vector<Kind>& kinds();
// Throws UsageError for a name that is no kind.
const Kind& kindByName(const std::string& name);

// A loaded server: its two public objects, the host stand-in with every item
// registered, and the server's resources (null when it has none).
struct Component {
    host::IKernelInformation& info;
    host::IDDDataModel& model;
    hostlib::Host& host;
    const platform::ResourceTable* resources;
};

// An item whose computation raised an automation error while the device opened.
struct OpeningError {
    std::string kind;
    std::string name;
    int32_t number;
    std::string description;
};

// Computes what a frame computes when it opens a device: the collections,
// the arrays (which resolve through the collections) and every variable
// (INDEX types enumerate the arrays; copied descriptions read the tables),
// so that all is in place before one item is asked for. An item whose
// computation raises is noted and the others are computed all the same.
std::vector<OpeningError> openDevice(Component& c);

// Calls the Compute member of the item's kind.
platform::Ref<platform::IUnknown> compute(Component& c, const Kind& k, const std::string& name,
                                          platform::Ref<platform::IUnknown> obj);

struct ValueOptions {
    std::vector<std::string> sets;
    std::string valuesFile;
};

struct RunOptions {
    std::vector<std::string> answers;
    int abortAt = 0;
    std::vector<std::string> responds;
    std::vector<std::string> replies;
    int deviceStatus = 0;
    std::string language = "en";
    bool inAbort = false;
};

// Each prints its result on standard output and returns the exit code.
int runInfo(Component& c, bool asJson);
int runItems(Component& c, const std::string& kindName);
int runAttrs(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson,
             bool trace);
int runValidity(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values,
                bool asJson, bool trace);
int runMethod(Component& c, const std::string& name, const ValueOptions& values, const RunOptions& opt, bool asJson,
              bool trace);

}  // namespace ddhost
