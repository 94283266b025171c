// The commands that ask a loaded server about the device and its items, and
// register and unregister.
#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/classes.h"
#include "hostlib/dump.h"
#include "hostlib/open.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "platform/error_info.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "output.h"

namespace ddhost {

using nlohmann::json;
using platform::Ref;
using platform::Text;
using platform::Variant;

// The item kinds that the commands take by name: each pairs its command-line name with the host's
// item kind code and the class id of its host object. The table is built once, on the first call,
// and its order is the order in which kindNames lists the kinds and in which lookups try them.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"variable", host::ItemKind::Variable, host::clsid::HostVariable},
        {"command", host::ItemKind::Command, host::clsid::HostCommand},
        {"menu", host::ItemKind::Menu, host::clsid::HostMenu},
        {"method", host::ItemKind::Method, host::clsid::HostMethod},
        {"relation", host::ItemKind::RefreshRelation, host::clsid::HostRefreshRelation},
        {"array", host::ItemKind::Array, host::clsid::HostArray},
        {"collection", host::ItemKind::Collection, host::clsid::HostCollection},
    };
    return k;
}

// Builds the list that usage errors quote: "one of variable, command, menu, method, relation,
// array, collection".
std::string kindNames() {
    std::string out = "one of";
    // Comparing addresses finds the first entry because kinds() hands back the same static vector
    // each time; the first name gets a single space, every later one a comma before it.
    for (const auto& k : kinds()) out += std::string(&k == &kinds().front() ? " " : ", ") + k.name;
    return out;
}

// Matching is exact and case-sensitive, and the first kind whose name matches is returned; a
// reference into the static table, so it stays valid after the call.
const Kind& kindByName(const std::string& name) {
    for (const auto& k : kinds())
        if (name == k.name) return k;
    // No kind has an empty name, so an empty one always reaches here after the loop and gets its
    // own message rather than the "unknown kind" one.
    if (name.empty()) throw UsageError("the kind is empty: it takes " + kindNames());
    throw UsageError("unknown kind " + quotedInput(name) + " (" + kindNames() + ")");
}

namespace {

// A null Text becomes JSON null, so it stays distinct from an empty string.
json textJson(const Text& t) { return t.isNull() ? json(nullptr) : json(t.str()); }

// Quoting the text keeps an empty string visible in plain output, apart from a null one.
std::string textPlain(const Text& t) { return t.isNull() ? "(null)" : quotedText(t.str()); }

// No picture gives null; runInfo reads the three keys below only when the value is not null.
json pictureJson(const Ref<platform::IPictureDisp>& p) {
    if (!p) return nullptr;
    return {{"width", p->Width()}, {"height", p->Height()}, {"bitsPerPixel", p->BitsPerPixel()}};
}

// Gathers every KernelInformation property the server answers, then adds "typeLibrary" and
// "version" only when the loaded module's resource table has them, which is why runInfo checks for
// those keys before printing them.
json infoJson(Component& c) {
    auto& ki = c.info;
    json out;
    out["ManufacturerIcon"] = pictureJson(ki.ManufacturerIcon());
    out["ManufacturerName"] = textJson(ki.ManufacturerName());
    out["DeviceIcon"] = pictureJson(ki.DeviceIcon());
    out["DeviceName"] = textJson(ki.DeviceName());
    out["DeviceDescription"] = textJson(ki.DeviceDescription());
    out["ExternalHelpFile"] = textJson(ki.ExternalHelpFile());
    json menus = json::object();
    // JSON object keys are strings, and this object keeps its keys sorted as text, so "10" comes
    // before "2" in the JSON; the plain form loops over the ids itself to keep numeric order.
    for (int id = 0; id <= 13; ++id) menus[std::to_string(id)] = textJson(ki.StdMenuEntry(id));
    out["StdMenuEntry"] = menus;
    out["ExtMenuEntry"] = textJson(ki.ExtMenuEntry(0));
    out["ServerPath"] = textJson(ki.ServerPath());
    out["ServerName"] = textJson(ki.ServerName());
    out["GetLocalVersion"] = textJson(ki.GetLocalVersion());

    const platform::ResourceTable* res = c.resources;
    if (res && res->typeLib) {
        const auto& tl = *res->typeLib;
        // The version joins the two numbers, e.g. major 1 and minor 0 give "1.0".
        json lib = {{"name", tl.name},
                    {"libid", tl.libid.str()},
                    {"version", std::to_string(tl.majorVersion) + "." + std::to_string(tl.minorVersion)},
                    {"threading", tl.threading}};
        json classes = json::array();
        for (size_t i = 0; i < tl.classCount; ++i) {
            // This `c` is the type library's class and hides the Component parameter for the rest
            // of the loop.
            const auto& c = tl.classes[i];
            json ifs = json::array();
            for (size_t j = 0; j < c.interfaceCount; ++j)
                ifs.push_back({{"name", c.interfaces[j].name}, {"iid", c.interfaces[j].iid.str()}, {"default", c.interfaces[j].isDefault}});
            classes.push_back({{"name", c.name}, {"clsid", c.clsid.str()}, {"creatable", c.creatable}, {"interfaces", ifs}});
        }
        lib["classes"] = classes;
        out["typeLibrary"] = lib;
    }
    if (res && res->version) {
        const auto& v = *res->version;
        auto ver = [](const uint16_t* p) {
            return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." + std::to_string(p[3]);
        };
        json strings = json::object();
        // Where two strings share a key, the later one overwrites the earlier.
        for (size_t i = 0; i < v.stringCount; ++i) strings[v.strings[i].key] = v.strings[i].value;
        out["version"] = {{"fileVersion", ver(v.fileVersion)}, {"productVersion", ver(v.productVersion)}, {"fileType", v.fileType},
                          {"os", v.os}, {"strings", strings}};
    }
    return out;
}

// Prints a JSON value as indented "key: value" lines.
void printPlain(const json& j, const std::string& indent = "") {
    // Stops as soon as standard output fails, so a closed pipe ends the walk. Array elements get
    // "-" for a key; a non-empty object or array opens an indented block, while an empty one is
    // printed inline like any scalar.
    for (auto it = j.begin(); it != j.end() && std::cout; ++it) {
        const json& v = it.value();
        std::string key = j.is_object() ? shownText(it.key()) : "-";
        if (v.is_structured() && !v.empty()) {
            std::cout << indent << key << ":\n";
            printPlain(v, indent + "  ");
        } else {
            std::cout << indent << key << ": " << jsonText(v) << "\n";
        }
    }
}

// The names of the registered variables.
std::vector<std::string> variableNames(const hostlib::Host& host) {
    // Collected in registration order, as host.items() yields them.
    std::vector<std::string> names;
    for (const auto& item : host.items())
        if (item.kind == host::ItemKind::Variable) names.push_back(item.name);
    return names;
}

// The values file first, then each --set in order. Every name must be a
// registered variable's.
void applyValues(hostlib::Host& host, const ValueOptions& opt) {
    // Every name is checked before any value is set, since the only setValue loop runs after all
    // the checks. The values are applied in order, so a --set overrides the values file for the
    // same variable, and a later --set overrides an earlier one.
    const std::vector<std::string> variables = variableNames(host);
    std::vector<Assignment> values;
    if (opt.valuesFile) {
        values = readValuesFile(*opt.valuesFile);
        for (const auto& [name, value] : values) requireVariable(name, variables, "values file " + quotedInput(*opt.valuesFile));
    }
    for (const auto& s : opt.sets) {
        values.push_back(parseSet(s));
        requireVariable(values.back().first, variables, "--set " + quotedInput(s));
    }
    for (const auto& [name, value] : values) host.setValue(name, value);
}

// The object to compute: the registered one, or a fresh unregistered one.
Ref<platform::IUnknown> objectFor(Component& c, const Kind& k, const std::string& name, bool& registered) {
    // Looks the item up by name and kind code; `registered` records whether it was found.
    // Otherwise a fresh object of the kind's class stands in, so the computation still has an
    // object to work on.
    Ref<platform::IUnknown> obj = c.host.find(name, k.code);
    registered = bool(obj);
    if (!obj) obj = platform::create<platform::IUnknown>(k.clsid);
    return obj;
}

// ---- run: a method body against the simulated device and the scripted user ----

json interactionJson(const hostlib::Interaction& i) {
    // Acknowledge and PromptForVarValue are the user's interactions and carry a prompt; every
    // other operation is the device's and carries the command, the transaction when there is one
    // and the response code.
    json out = {{"number", i.number}, {"method", i.method}, {"operation", i.operation}};
    if (i.operation == "Acknowledge" || i.operation == "PromptForVarValue") {
        out["prompt"] = i.prompt;
        if (!i.variable.empty()) out["variable"] = i.variable;
        // A null "entered" means the user entered nothing and the variable kept its value.
        if (i.operation == "PromptForVarValue") out["entered"] = i.entered ? hostlib::valueJson(*i.entered) : json(nullptr);
    } else {
        out["command"] = i.command;
        if (i.transaction) out["transaction"] = *i.transaction;
        out["responseCode"] = i.responseCode;
        // A response status display has no values received, so "received" is left out for it.
        if (i.operation != "DisplayResponseStatus") {
            json received = json::object();
            for (const auto& [name, value] : i.received) received[name] = hostlib::valueJson(value);
            out["received"] = received;
        }
    }
    out["aborted"] = i.aborted;
    return out;
}

std::string interactionLine(const hostlib::Interaction& i) {
    // The one-line form of interactionJson's fields: number, method and operation first, e.g. "1 M
    // PromptForVarValue", then the prompt or the command.
    std::string line = std::to_string(i.number) + " " + i.method + " " + i.operation;
    if (i.operation == "Acknowledge" || i.operation == "PromptForVarValue") {
        line += " " + quotedText(i.prompt);
        if (!i.variable.empty()) line += " " + i.variable;
        if (i.operation == "PromptForVarValue") line += " <- " + (i.entered ? i.entered->describe() : "(value kept)");
    } else {
        line += " " + std::to_string(i.command);
        // A transaction is appended to the command with a dot, e.g. command 12 with transaction 3
        // gives "12.3".
        if (i.transaction) line += "." + std::to_string(*i.transaction);
        line += " response " + std::to_string(i.responseCode);
        for (const auto& [name, value] : i.received) line += ", " + name + " <- " + value.describe();
    }
    if (i.aborted) line += " (aborted)";
    return line;
}

// The variables whose value the run changed: {"before", "after"} each.
json changedValues(const std::map<std::string, Variant>& before, const std::map<std::string, Variant>& after) {
    // Walks only the values after the run. A variable missing from `before` is compared against an
    // empty Variant; one present only in `before` is not reported. identical() decides what counts
    // as a change.
    json out = json::object();
    for (const auto& [name, value] : after) {
        auto it = before.find(name);
        Variant old = it == before.end() ? Variant() : it->second;
        if (!old.identical(value)) out[name] = {{"before", hostlib::valueJson(old)}, {"after", hostlib::valueJson(value)}};
    }
    return out;
}

// Reverse lookup of kinds(); a code that no kind has is named "item".
const char* nameOfKind(int32_t code) {
    for (const auto& k : kinds())
        if (k.code == code) return k.name;
    return "item";
}

json openingErrorsJson(const std::vector<hostlib::OpeningError>& errors) {
    json out = json::array();
    for (const auto& e : errors)
        out.push_back({{"kind", nameOfKind(e.kind)}, {"name", e.name}, {"number", e.number}, {"description", e.description}});
    return out;
}

// The parts every computing command prints alike, in plain form.
void printOpeningErrors(const std::vector<hostlib::OpeningError>& errors) {
    // Nothing is printed, not even the heading, when opening raised no errors.
    if (errors.empty()) return;
    std::cout << "openingErrors:\n";
    for (const auto& e : errors)
        std::cout << "  " << shownText(std::string(nameOfKind(e.kind)) + " " + e.name + ": automation error " +
                                       std::to_string(e.number) + ": " + e.description)
                  << "\n";
}

void printTrace(const std::vector<std::string>& lines) {
    std::cout << "trace:\n";
    // Stops once standard output fails, as printPlain does.
    for (size_t i = 0; i < lines.size() && std::cout; ++i) std::cout << "  " << shownText(lines[i]) << "\n";
}

json automationErrorJson(const platform::AutomationError& e) {
    return {{"number", e.number()}, {"source", e.source()}, {"description", e.description()}};
}

// What a computing command recorded of its item.
struct Recording {
    const Kind& kind;
    std::string name;
    Ref<platform::IUnknown> object{};  // the registered one, or a fresh unregistered one
    bool registered = false;
    std::vector<hostlib::OpeningError> opening{};
    std::optional<platform::AutomationError> failure{};  // what the computation raised
    std::optional<std::vector<std::string>> trace{};     // its host calls, when traced
};

// The course of attrs, validity and run: sets the current values, opens the
// device, then calls compute(object) with the error log and the interactions
// cleared and, when traced, the recorder on; an automation error it raises is
// kept.
template <class Compute>
Recording record(Component& c, const Kind& k, const std::string& name, const ValueOptions& values, bool trace,
                 Compute compute) {
    // Values are set before the device is opened, so opening sees them. The error log and
    // interactions are cleared after opening, so they hold only what the computation itself
    // caused; opening's own errors are kept apart in r.opening.
    applyValues(c.host, values);
    Recording r{k, name};
    r.opening = hostlib::openDevice(c.model, c.host);
    r.object = objectFor(c, k, name, r.registered);
    c.host.clearErrors();
    c.host.clearInteractions();
    auto& rec = c.host.recorder();
    // stop() is called whether or not start() was, and the trace is kept only when asked for.
    if (trace) rec.start();
    try {
        // compute may replace the object: runAttrs puts in place the one that the computation
        // returns.
        compute(r.object);
    } catch (const platform::AutomationError& e) {
        // Only automation errors are kept; any other exception leaves record() without stopping
        // the recorder.
        r.failure = e;
    }
    rec.stop();
    if (trace) r.trace = rec.lines();
    return r;
}

// Prints out with the automation error, the opening errors and the trace
// added: as JSON, or as plain(out) followed by the opening errors and the
// trace. Returns the exit code, the reason said on standard error.
template <class Plain>
int print(const Recording& r, json out, bool asJson, Plain plain) {
    // These keys are added before plain(out) is called, so a plain printer that prints the whole
    // object must drop "trace" and "openingErrors" itself, as runAttrs' does, since they are
    // printed after it.
    if (r.failure) out["automationError"] = automationErrorJson(*r.failure);
    if (!r.opening.empty()) out["openingErrors"] = openingErrorsJson(r.opening);
    if (r.trace) out["trace"] = *r.trace;
    if (asJson) {
        std::cout << jsonText(out, 2) << "\n";
    } else {
        plain(out);
        printOpeningErrors(r.opening);
        if (r.trace) printTrace(*r.trace);
    }
    // An automation error decides the exit code before a missing registration, and a missing
    // registration before success; the output is printed in every case first.
    if (r.failure) return reportAutomationError(*r.failure);
    if (!r.registered) {
        report(std::string("no ") + r.kind.name + " named " + quotedInput(r.name) + " is registered");
        return kNotRegistered;
    }
    return kOk;
}

}  // namespace

// JSON prints infoJson whole; the plain form prints its text fields, then the icons, menus and the
// optional blocks in a fixed order.
int runInfo(Component& c, bool asJson) {
    json out = infoJson(c);
    if (asJson) {
        std::cout << jsonText(out, 2) << "\n";
        return kOk;
    }
    auto& ki = c.info;
    for (const char* key : {"ManufacturerName", "DeviceName", "DeviceDescription", "ExternalHelpFile", "ServerPath", "ServerName", "GetLocalVersion"})
        std::cout << key << ": " << jsonText(out[key]) << "\n";
    for (const char* key : {"ManufacturerIcon", "DeviceIcon"}) {
        const json& p = out[key];
        // A picture prints as its size and depth, e.g. width 32, height 32 and 8 bits give "32x32,
        // 8 bits per pixel".
        std::cout << key << ": " << (p.is_null() ? std::string("none") : std::to_string(int(p["width"])) + "x" + std::to_string(int(p["height"])) + ", " + std::to_string(int(p["bitsPerPixel"])) + " bits per pixel") << "\n";
    }
    // Asks the server again rather than reading `out`, which keeps the ids in numeric order 0 to
    // 13.
    for (int id = 0; id <= 13; ++id) std::cout << "StdMenuEntry(" << id << "): " << textPlain(ki.StdMenuEntry(id)) << "\n";
    std::cout << "ExtMenuEntry(0): " << textPlain(ki.ExtMenuEntry(0)) << "\n";
    if (out.contains("typeLibrary")) {
        std::cout << "typeLibrary:\n";
        printPlain(out["typeLibrary"], "  ");
    }
    if (out.contains("version")) {
        std::cout << "version:\n";
        printPlain(out["version"], "  ");
    }
    return kOk;
}

// The kind is looked up before anything is printed, so an unknown kind fails with no partial list;
// each item prints as its numeric kind code and its name.
int runItems(Component& c, const std::optional<std::string>& kindName) {
    std::optional<int32_t> only;
    if (kindName) only = kindByName(*kindName).code;
    for (const auto& item : c.host.items()) {
        if (!std::cout) break;  // the rest would not get there either
        if (!only || item.kind == *only) std::cout << item.kind << " " << shownText(item.name) << "\n";
    }
    return kOk;
}

int runAttrs(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson,
             bool trace) {
    const Kind& k = kindByName(kindName);
    Recording r = record(c, k, name, values, trace, [&](Ref<platform::IUnknown>& obj) {
        // The object is copied before the call because the call's result is assigned to the same
        // reference, so the dump shows the object that the computation returned.
        Ref<platform::IUnknown> given = obj;
        obj = hostlib::computeAttrs(c.model, c.host, k.code, Text(name), given);
    });
    json out = hostlib::dump(r.object.get());
    // With no registered item the output carries the name and kind from the command line.
    if (!r.registered) {
        out["name"] = name;
        out["kind"] = k.name;
    }
    // The log was cleared in record(), so these are only the errors of this computation.
    out["errors"] = c.host.errors();
    return print(r, out, asJson, [](json rest) {
        rest.erase("trace");
        rest.erase("openingErrors");
        printPlain(rest);
    });
}

int runValidity(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson,
                bool trace) {
    const Kind& k = kindByName(kindName);
    // Only variables and methods have a validity member, so any other kind is refused before
    // anything is computed.
    if (k.code != host::ItemKind::Variable && k.code != host::ItemKind::Method)
        throw UsageError("validity takes variable or method, not " + quotedInput(kindName));
    // Stays false when the computation raises, and then "valid" and "value" are left out of the
    // output.
    platform::VBool v = platform::VFalse;
    Recording r = record(c, k, name, values, trace, [&](Ref<platform::IUnknown>& obj) {
        auto kernel = c.host.kernel();
        auto cm = c.host.model();
        v = k.code == host::ItemKind::Variable ? c.model.ComputeVarValidity(kernel.get(), cm.get(), Text(name), obj)
                                               : c.model.ComputeMethodValidity(kernel.get(), cm.get(), Text(name), obj);
    });
    json out = {{"name", name}, {"kind", k.name}};
    // "valid" is true for any non-zero value, while "value" keeps the raw number.
    if (!r.failure) out.update({{"valid", v != 0}, {"value", v}});
    return print(r, out, asJson, [&](const json&) {
        if (!r.failure) std::cout << (v ? "true" : "false") << " (" << v << ")\n";
    });
}

int runMethod(Component& c, const std::string& name, const ValueOptions& values, const RunOptions& opt, bool asJson,
              bool trace) {
    hostlib::Host& host = c.host;
    // The scripted user and device are set up before record() opens the device. Answers are queued
    // in the order given, and an absent --abort-at passes 0.
    for (const auto& a : opt.answers) host.user().answer(parseAnswer(a));
    host.user().abortAt(opt.abortAt ? parseAbortAt(*opt.abortAt) : 0);
    for (const auto& arg : opt.responds) {
        Respond r = parseRespond(arg);
        host.device().respond(r.command, r.code);
    }
    const std::vector<std::string> variables = variableNames(host);
    for (const auto& arg : opt.replies) {
        Reply r = parseReply(arg);
        // A reply may only carry a value for a registered variable, as --set may.
        requireVariable(r.value.first, variables, "--reply " + quotedInput(arg));
        host.device().reply(r.command, r.value.first, r.value.second, r.transaction);
    }
    host.device().setStatus(parseDeviceStatus(opt.deviceStatus));
    host.setLanguage(opt.language);

    std::map<std::string, Variant> before;
    Recording r = record(c, kindByName("method"), name, values, trace, [&](Ref<platform::IUnknown>& obj) {
        // Taken inside compute, after the device was opened, so changes made by opening are not
        // counted as the run's.
        before = host.values();
        platform::VBool inAbort = opt.inAbort ? platform::VTrue : platform::VFalse;
        c.model.ExecuteMethodBody(host.kernel().get(), host.model().get(), Text(name), obj, inAbort);
    });
    json out = {{"name", name}, {"kind", "method"}, {"changed", changedValues(before, host.values())}};
    json interactions = json::array();
    for (const auto& i : host.interactions()) interactions.push_back(interactionJson(i));
    out["interactions"] = interactions;
    out["errors"] = host.errors();
    // The plain form reads the changes from the JSON but prints each interaction in its one-line
    // form.
    return print(r, out, asJson, [&](const json& o) {
        std::cout << "changed:\n";
        for (const auto& [var, change] : o["changed"].items())
            std::cout << "  " << shownText(var) << ": " << jsonText(change["before"]) << " -> " << jsonText(change["after"]) << "\n";
        std::cout << "interactions:\n";
        for (const auto& i : host.interactions()) std::cout << "  " << shownText(interactionLine(i)) << "\n";
        std::cout << "errors: " << jsonText(o["errors"]) << "\n";
    });
}

namespace {

// "0x%08x" always writes ten characters plus the terminator, e.g. 5 gives "0x00000005".
std::string hresultText(platform::HResult hr) {
    char text[16];
    static_cast<void>(std::snprintf(text, sizeof text, "0x%08x", unsigned(hr)));  // ten bytes: it always fits
    return text;
}

// The entries that the registry holds of the classes `ids`, in their order.
std::vector<platform::RegistryEntry> entriesOf(const std::vector<platform::Guid>& ids) {
    // Classes that the registry has no entry for are skipped, so the result may hold fewer entries
    // than `ids`.
    std::vector<platform::RegistryEntry> entries;
    for (const auto& id : ids)
        if (auto entry = platform::registryFind(id)) entries.push_back(*entry);
    return entries;
}

// Says so when a class just registered shares its name with another entry
// line, which --class refuses; the registration stands all the same.
void noticeNameClashes(const std::vector<platform::Guid>& ids) {
    // The registration has already succeeded, so a registry error here is only reported as a
    // notice and the exit code is unchanged.
    try {
        for (const auto& clash : platform::registryNameClashes(ids))
            report("notice: " + clash + "; --class refuses that name until one line is left");
    } catch (const platform::RegistryError& e) {
        report(std::string("notice: cannot look for class names on more than one line: ") + e.what());
    }
}

}  // namespace

// The class ids come from the server's type library; without one, no class names are printed and
// no clash is looked for.
int runRegister(const ServerFile& serverFile, bool unregister) {
    std::optional<platform::LoadedServer> server;
    loadServer(server, serverFile);
    std::vector<platform::Guid> ids;
    const platform::ResourceTable* res = server->resources();
    if (res && res->typeLib)
        for (size_t i = 0; i < res->typeLib->classCount; ++i) ids.push_back(res->typeLib->classes[i].clsid);
    // The file as the registry records it, which may differ from the path as
    // given (./sub/../s.dll): the module's real path, or the file an entry of
    // the server's classes names.
    std::string file = res ? platform::moduleFile(res) : std::string();
    // Without a module file the path that the server was loaded from is reported instead.
    if (file.empty()) file = server->path();
    const char* call = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    platform::HResult hr = unregister ? server->unregisterServer() : server->registerServer();
    // The reason that the server left as error information, if any, is added to the message.
    if (platform::failed(hr)) {
        std::string why = platform::takeErrorInfo();
        report(std::string(call) + " failed (" + hresultText(hr) + ")" + (why.empty() ? "" : ": " + why));
        return kRegistryFailed;
    }
    const std::string in = " in " + platform::registryPath();
    std::vector<std::string> lines;
    std::vector<platform::RegistryEntry> entries;  // what register recorded
    if (unregister) {
        // What the change itself removed, a line for each file and for each
        // class whose entry named none; unknown when the server's call made
        // no change of the registry that ran to its end.
        const auto removed = platform::lastRegistryReport().removed;
        // An empty report means nothing matched; no report means the outcome is unknown, so only
        // the file is named; otherwise each removed entry is reported.
        if (removed && removed->empty()) lines.push_back(file + " was not registered");
        else if (!removed) lines.push_back("unregistered " + file);
        else
            for (const auto& entry : *removed) {
                const std::string line = !entry.serverFile.empty()
                                             ? "unregistered " + entry.serverFile
                                             : "unregistered the class " + quotedInput(entry.name) + " (" +
                                                   entry.clsid.str() + "), whose entry named no server file,";
                // Several classes of one server file would give the same line, so each line is
                // printed once.
                if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
            }
    } else {
        entries = entriesOf(ids);
        // After registering, the file named is the one the registry recorded for the first class,
        // so it matches what --class loads.
        if (!entries.empty()) file = entries.front().serverFile;
        lines.push_back("registered " + file);
    }
    // Each line names the registry file that was changed, e.g. "registered FILE in REGISTRY".
    for (const auto& line : lines) std::cout << shownText(line + in) << "\n";
    // Each class name as --class takes it.
    for (const auto& entry : entries) std::cout << shownText("class name for --class: " + entry.name) << "\n";
    // Clashes are looked for only after registering, since unregistering leaves no entries of
    // these classes to clash.
    if (!unregister && !ids.empty()) noticeNameClashes(ids);
    return kOk;
}

}  // namespace ddhost
