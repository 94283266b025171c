#pragma once
// The commands that ask a loaded server about the device and its items:
// info, items, attrs, validity and run.
#include <string>
#include <vector>

#include "host/component.h"
#include "hostlib/host.h"
#include "platform/error.h"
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
constexpr int kOutputFailed = 6;
constexpr int kInternalError = 7;

// Prints "ddhost: message" on standard error, each byte that cannot be shown
// as \xNN.
void report(const std::string& message);
// Reports the number, source and description of an automation error the
// component raised; returns kComponentError.
int reportAutomationError(const platform::AutomationError& e);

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

struct ValueOptions {
    std::vector<std::string> sets;
    std::string valuesFile;
};

struct RunOptions {
    std::vector<std::string> answers;
    std::string abortAt;  // none: the user never aborts
    std::vector<std::string> responds;
    std::vector<std::string> replies;
    std::string deviceStatus = "0";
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
