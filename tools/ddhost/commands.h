#pragma once
// The commands that ask a loaded server about the device and its items
// (info, items, attrs, validity and run), and register and unregister.
#include <optional>
#include <string>
#include <vector>

#include "host/component.h"
#include "hostlib/host.h"
#include "platform/guid.h"
#include "platform/resources.h"
#include "failure.h"
#include "values.h"

namespace ddhost {

struct Kind {
    const char* name;
    int32_t code;
    platform::Guid clsid;
};

const std::vector<Kind>& kinds();
// "one of variable, command, ...": the kinds' names.
std::string kindNames();
// Throws UsageError for a name that is no kind (the empty one too).
const Kind& kindByName(const std::string& name);

// A loaded server: its two public objects, the host stand-in with every item
// registered, and the server's resources (null when it has none).
struct Component {
    host::IKernelInformation& info;
    host::IDDDataModel& model;
    hostlib::Host& host;
    const platform::ResourceTable* resources;
};

struct ValueOptions {
    std::vector<std::string> sets;
    std::optional<std::string> valuesFile;
};

struct RunOptions {
    std::vector<std::string> answers;
    std::optional<std::string> abortAt;  // none: the user never aborts
    std::vector<std::string> responds;
    std::vector<std::string> replies;
    std::string deviceStatus = "0";
    std::string language = "en";
    bool inAbort = false;
};

// Each prints its result on standard output and returns the exit code.
int runInfo(Component& c, bool asJson);
// Every kind's items when kindName is none.
int runItems(Component& c, const std::optional<std::string>& kindName);
int runAttrs(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson,
             bool trace);
int runValidity(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values,
                bool asJson, bool trace);
int runMethod(Component& c, const std::string& name, const ValueOptions& values, const RunOptions& opt, bool asJson,
              bool trace);

// Loads the server file and calls DllRegisterServer (DllUnregisterServer
// with unregister), then says which server file the registry now records
// (forgets), or that none of the server's classes was registered, and where
// the registry is, and after register each class name that it records, as
// --class takes it; kRegistryFailed with the server's reason when the call
// fails.
int runRegister(const ServerFile& serverFile, bool unregister);

}  // namespace ddhost
