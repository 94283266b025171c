// The commands that ask a loaded server about the device and its items.
#include "commands.h"

#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/classes.h"
#include "hostlib/dump.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "output.h"

namespace ddhost {

using nlohmann::json;
using platform::Ref;
using platform::Text;
using platform::Variant;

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

const Kind& kindByName(const std::string& name) {
    for (const auto& k : kinds())
        if (name == k.name) return k;
    throw UsageError("unknown kind '" + name + "' (one of variable, command, menu, method, relation, array, collection)");
}

std::vector<OpeningError> openDevice(Component& c) {
    std::vector<OpeningError> errors;
    for (const char* kind : {"collection", "array", "variable"}) {
        const Kind& k = kindByName(kind);
        for (const auto& item : c.host.items()) {
            if (item.kind != k.code) continue;
            try {
                compute(c, k, item.name, item.object);
            } catch (const platform::AutomationError& e) {
                errors.push_back({k.name, item.name, e.number(), e.description()});
            }
        }
    }
    c.host.clearErrors();
    return errors;
}

Ref<platform::IUnknown> compute(Component& c, const Kind& k, const std::string& name, Ref<platform::IUnknown> obj) {
    auto kernel = c.host.kernel();
    auto cm = c.host.model();
    Text n(name);
    switch (k.code) {
        case host::ItemKind::Variable: return c.model.ComputeVarAttrs(kernel.get(), cm.get(), n, obj);
        case host::ItemKind::Command: return c.model.ComputeCmdAttrs(kernel.get(), cm.get(), n, obj);
        case host::ItemKind::Menu: return c.model.ComputeMenuAttrs(kernel.get(), cm.get(), n, obj);
        case host::ItemKind::Method: return c.model.ComputeMethodAttrs(kernel.get(), cm.get(), n, obj);
        case host::ItemKind::RefreshRelation: return c.model.ComputeRefreshSpecifier(kernel.get(), cm.get(), n, obj);
        case host::ItemKind::Array: return c.model.ComputeArrayAttrs(kernel.get(), cm.get(), n, obj);
        case host::ItemKind::Collection: return c.model.ComputeCollectionAttrs(kernel.get(), cm.get(), n, obj);
    }
    return obj;
}

namespace {

json textJson(const Text& t) { return t.isNull() ? json(nullptr) : json(t.str()); }

std::string textPlain(const Text& t) { return t.isNull() ? "(null)" : quotedText(t.str()); }

json pictureJson(const Ref<platform::IPictureDisp>& p) {
    if (!p) return nullptr;
    return {{"width", p->Width()}, {"height", p->Height()}, {"bitsPerPixel", p->BitsPerPixel()}};
}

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
    for (int id = 0; id <= 13; ++id) menus[std::to_string(id)] = textJson(ki.StdMenuEntry(id));
    out["StdMenuEntry"] = menus;
    out["ExtMenuEntry"] = textJson(ki.ExtMenuEntry(0));
    out["ServerPath"] = textJson(ki.ServerPath());
    out["ServerName"] = textJson(ki.ServerName());
    out["GetLocalVersion"] = textJson(ki.GetLocalVersion());

    const platform::ResourceTable* res = c.resources;
    if (res && res->typeLib) {
        const auto& tl = *res->typeLib;
        json lib = {{"name", tl.name},
                    {"libid", tl.libid.str()},
                    {"version", std::to_string(tl.majorVersion) + "." + std::to_string(tl.minorVersion)},
                    {"threading", tl.threading}};
        json classes = json::array();
        for (size_t i = 0; i < tl.classCount; ++i) {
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
        for (size_t i = 0; i < v.stringCount; ++i) strings[v.strings[i].key] = v.strings[i].value;
        out["version"] = {{"fileVersion", ver(v.fileVersion)}, {"productVersion", ver(v.productVersion)}, {"fileType", v.fileType},
                          {"os", v.os}, {"strings", strings}};
    }
    return out;
}

// Prints a JSON value as indented "key: value" lines.
void printPlain(const json& j, const std::string& indent = "") {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const json& v = it.value();
        std::string key = j.is_object() ? it.key() : "-";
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
    std::vector<std::string> names;
    for (const auto& item : host.items())
        if (item.kind == host::ItemKind::Variable) names.push_back(item.name);
    return names;
}

// The values file first, then each --set in order. Every name must be a
// registered variable's.
void applyValues(hostlib::Host& host, const ValueOptions& opt) {
    const std::vector<std::string> variables = variableNames(host);
    std::vector<Assignment> values;
    if (!opt.valuesFile.empty()) {
        std::ifstream in(opt.valuesFile);
        if (!in) throw UsageError("cannot read values file '" + opt.valuesFile + "'");
        values = parseValuesFile(in, opt.valuesFile);
        for (const auto& [name, value] : values) requireVariable(name, variables, "values file '" + opt.valuesFile + "'");
    }
    for (const auto& s : opt.sets) {
        values.push_back(parseSet(s));
        requireVariable(values.back().first, variables, "--set '" + s + "'");
    }
    for (const auto& [name, value] : values) host.setValue(name, value);
}

// The object to compute: the registered one, or a fresh unregistered one.
Ref<platform::IUnknown> objectFor(Component& c, const Kind& k, const std::string& name, bool& registered) {
    Ref<platform::IUnknown> obj = c.host.find(name, k.code);
    registered = bool(obj);
    if (!obj) obj = platform::create<platform::IUnknown>(k.clsid);
    return obj;
}

// ---- run: a method body against the simulated device and the scripted user ----

json interactionJson(const hostlib::Interaction& i) {
    json out = {{"number", i.number}, {"method", i.method}, {"operation", i.operation}};
    if (i.operation == "Acknowledge" || i.operation == "PromptForVarValue") {
        out["prompt"] = i.prompt;
        if (!i.variable.empty()) out["variable"] = i.variable;
        if (i.operation == "PromptForVarValue") out["entered"] = i.entered ? hostlib::valueJson(*i.entered) : json(nullptr);
    } else {
        out["command"] = i.command;
        if (i.transaction) out["transaction"] = *i.transaction;
        out["responseCode"] = i.responseCode;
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
    std::string line = std::to_string(i.number) + " " + i.method + " " + i.operation;
    if (i.operation == "Acknowledge" || i.operation == "PromptForVarValue") {
        line += " " + quotedText(i.prompt);
        if (!i.variable.empty()) line += " " + i.variable;
        if (i.operation == "PromptForVarValue") line += " <- " + (i.entered ? i.entered->describe() : "(value kept)");
    } else {
        line += " " + std::to_string(i.command);
        if (i.transaction) line += "." + std::to_string(*i.transaction);
        line += " response " + std::to_string(i.responseCode);
        for (const auto& [name, value] : i.received) line += ", " + name + " <- " + value.describe();
    }
    if (i.aborted) line += " (aborted)";
    return line;
}

// The variables whose value the run changed: {"before", "after"} each.
json changedValues(const std::map<std::string, Variant>& before, const std::map<std::string, Variant>& after) {
    json out = json::object();
    for (const auto& [name, value] : after) {
        auto it = before.find(name);
        Variant old = it == before.end() ? Variant() : it->second;
        if (!old.identical(value)) out[name] = {{"before", hostlib::valueJson(old)}, {"after", hostlib::valueJson(value)}};
    }
    return out;
}

json openingErrorsJson(const std::vector<OpeningError>& errors) {
    json out = json::array();
    for (const auto& e : errors)
        out.push_back({{"kind", e.kind}, {"name", e.name}, {"number", e.number}, {"description", e.description}});
    return out;
}

// The parts every computing command prints alike, in plain form.
void printOpeningErrors(const std::vector<OpeningError>& errors) {
    if (errors.empty()) return;
    std::cout << "openingErrors:\n";
    for (const auto& e : errors)
        std::cout << "  " << e.kind << " " << e.name << ": automation error " << e.number << ": " << e.description << "\n";
}

void printTrace(const std::vector<std::string>& lines) {
    std::cout << "trace:\n";
    for (const auto& l : lines) std::cout << "  " << l << "\n";
}

json automationErrorJson(const platform::AutomationError& e) {
    return {{"number", e.number()}, {"source", e.source()}, {"description", e.description()}};
}

// The parts every computing command adds alike: the automation error it
// raised, the opening errors and, when traced, the host calls.
void addOutcome(json& out, const std::optional<platform::AutomationError>& failure,
                const std::vector<OpeningError>& opening, const std::vector<std::string>* trace) {
    if (failure) out["automationError"] = automationErrorJson(*failure);
    if (!opening.empty()) out["openingErrors"] = openingErrorsJson(opening);
    if (trace) out["trace"] = *trace;
}

int reportFailure(const platform::AutomationError& e) {
    std::cerr << "ddhost: automation error " << e.number() << " from " << e.source() << ": " << e.description() << "\n";
    return kComponentError;
}

int reportUnregistered(const Kind& k, const std::string& name) {
    std::cerr << "ddhost: no " << k.name << " named '" << name << "' is registered\n";
    return kNotRegistered;
}

}  // namespace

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
        std::cout << key << ": " << (p.is_null() ? std::string("none") : std::to_string(int(p["width"])) + "x" + std::to_string(int(p["height"])) + ", " + std::to_string(int(p["bitsPerPixel"])) + " bits per pixel") << "\n";
    }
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

int runItems(Component& c, const std::string& kindName) {
    std::optional<int32_t> only;
    if (!kindName.empty()) only = kindByName(kindName).code;
    for (const auto& item : c.host.items())
        if (!only || item.kind == *only) std::cout << item.kind << " " << item.name << "\n";
    return kOk;
}

int runAttrs(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson,
             bool trace) {
    const Kind& k = kindByName(kindName);
    applyValues(c.host, values);
    const std::vector<OpeningError> opening = openDevice(c);
    bool registered = false;
    Ref<platform::IUnknown> obj = objectFor(c, k, name, registered);

    auto& rec = c.host.recorder();
    c.host.clearErrors();
    if (trace) rec.start();
    std::optional<platform::AutomationError> failure;
    try {
        obj = compute(c, k, name, obj);
    } catch (const platform::AutomationError& e) {
        failure = e;
    }
    rec.stop();

    json out = hostlib::dump(obj.get());
    if (!registered) {
        out["name"] = name;
        out["kind"] = k.name;
    }
    out["errors"] = c.host.errors();
    addOutcome(out, failure, opening, trace ? &rec.lines() : nullptr);

    if (asJson) {
        std::cout << jsonText(out, 2) << "\n";
    } else {
        json rest = out;
        rest.erase("trace");
        rest.erase("openingErrors");
        printPlain(rest);
        printOpeningErrors(opening);
        if (trace) printTrace(rec.lines());
    }
    if (failure) return reportFailure(*failure);
    if (!registered) return reportUnregistered(k, name);
    return kOk;
}

int runValidity(Component& c, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson,
                bool trace) {
    const Kind& k = kindByName(kindName);
    if (k.code != host::ItemKind::Variable && k.code != host::ItemKind::Method)
        throw UsageError("validity takes variable or method, not '" + kindName + "'");
    applyValues(c.host, values);
    const std::vector<OpeningError> opening = openDevice(c);
    bool registered = false;
    Ref<platform::IUnknown> obj = objectFor(c, k, name, registered);
    auto kernel = c.host.kernel();
    auto cm = c.host.model();

    auto& rec = c.host.recorder();
    c.host.clearErrors();
    if (trace) rec.start();
    std::optional<platform::AutomationError> failure;
    platform::VBool v = platform::VFalse;
    try {
        v = k.code == host::ItemKind::Variable ? c.model.ComputeVarValidity(kernel.get(), cm.get(), Text(name), obj)
                                               : c.model.ComputeMethodValidity(kernel.get(), cm.get(), Text(name), obj);
    } catch (const platform::AutomationError& e) {
        failure = e;
    }
    rec.stop();

    json out = {{"name", name}, {"kind", k.name}};
    if (!failure) out.update({{"valid", v != 0}, {"value", v}});
    addOutcome(out, failure, opening, trace ? &rec.lines() : nullptr);

    if (asJson) {
        std::cout << jsonText(out, 2) << "\n";
    } else {
        if (!failure) std::cout << (v ? "true" : "false") << " (" << v << ")\n";
        printOpeningErrors(opening);
        if (trace) printTrace(rec.lines());
    }
    if (failure) return reportFailure(*failure);
    if (!registered) return reportUnregistered(k, name);
    return kOk;
}

int runMethod(Component& c, const std::string& name, const ValueOptions& values, const RunOptions& opt, bool asJson,
              bool trace) {
    hostlib::Host& host = c.host;
    applyValues(host, values);
    for (const auto& a : opt.answers) host.user().answer(parseAnswer(a));
    host.user().abortAt(opt.abortAt);
    for (const auto& arg : opt.responds) {
        Respond r = parseRespond(arg);
        host.device().respond(r.command, r.code);
    }
    const std::vector<std::string> variables = variableNames(host);
    for (const auto& arg : opt.replies) {
        Reply r = parseReply(arg);
        requireVariable(r.value.first, variables, "--reply '" + arg + "'");
        host.device().reply(r.command, r.value.first, r.value.second, r.transaction);
    }
    if (opt.deviceStatus < 0 || opt.deviceStatus > 255)
        throw UsageError("--device-status " + std::to_string(opt.deviceStatus) + ": the device status is a byte, 0 to 255");
    host.device().setStatus(uint8_t(opt.deviceStatus));
    host.setLanguage(opt.language);
    const std::vector<OpeningError> opening = openDevice(c);

    const Kind& k = kindByName("method");
    bool registered = false;
    Ref<platform::IUnknown> obj = objectFor(c, k, name, registered);
    const std::map<std::string, Variant> before = host.values();
    host.clearErrors();
    host.clearInteractions();
    auto& rec = host.recorder();
    if (trace) rec.start();
    std::optional<platform::AutomationError> failure;
    try {
        platform::VBool inAbort = opt.inAbort ? platform::VTrue : platform::VFalse;
        c.model.ExecuteMethodBody(host.kernel().get(), host.model().get(), Text(name), obj, inAbort);
    } catch (const platform::AutomationError& e) {
        failure = e;
    }
    rec.stop();

    json out = {{"name", name}, {"kind", "method"}, {"changed", changedValues(before, host.values())}};
    json interactions = json::array();
    for (const auto& i : host.interactions()) interactions.push_back(interactionJson(i));
    out["interactions"] = interactions;
    out["errors"] = host.errors();
    addOutcome(out, failure, opening, trace ? &rec.lines() : nullptr);

    if (asJson) {
        std::cout << jsonText(out, 2) << "\n";
    } else {
        std::cout << "changed:\n";
        for (const auto& [var, change] : out["changed"].items())
            std::cout << "  " << var << ": " << jsonText(change["before"]) << " -> " << jsonText(change["after"]) << "\n";
        std::cout << "interactions:\n";
        for (const auto& i : host.interactions()) std::cout << "  " << interactionLine(i) << "\n";
        std::cout << "errors: " << jsonText(out["errors"]) << "\n";
        printOpeningErrors(opening);
        if (trace) printTrace(rec.lines());
    }
    if (failure) return reportFailure(*failure);
    if (!registered) return reportUnregistered(k, name);
    return kOk;
}

}  // namespace ddhost
