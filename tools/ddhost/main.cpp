// ddhost: a command-line host for the device description server. It loads the
// server file through its exports, registers the host library's classes,
// creates the two public classes, has every item registered, and answers
// questions about the device and its items.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/dump.h"
#include "hostlib/host.h"
#include "platform/classes.h"
#include "platform/error.h"
#include "platform/error_info.h"
#include "platform/loader.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "values.h"

using nlohmann::json;
using platform::Ref;
using platform::Text;
using platform::Variant;

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kNotRegistered = 1;
constexpr int kBadInput = 2;
constexpr int kLoadFailed = 3;
constexpr int kComponentError = 4;
constexpr int kRegistryFailed = 5;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Kind {
    const char* name;
    int32_t code;
    platform::Guid clsid;
};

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

std::string defaultServerPath() {
    static int anchor;
    return platform::moduleFolder(&anchor) + "/" DD_DEFAULT_SERVER;
}

// The class ids of the two public classes, from the server's type library.
struct ServerClasses {
    platform::Guid kernelInformation;
    platform::Guid dataModel;
};

ServerClasses classesOf(const platform::LoadedServer& server) {
    const platform::ResourceTable* res = server.resources();
    if (!res || !res->typeLib) throw LoadError(server.path() + ": the server has no type library");
    std::optional<platform::Guid> ki, dm;
    for (size_t i = 0; i < res->typeLib->classCount; ++i) {
        const auto& c = res->typeLib->classes[i];
        if (std::string(c.name) == "KernelInformation") ki = c.clsid;
        if (std::string(c.name) == "DDDataModel") dm = c.clsid;
    }
    if (!ki || !dm) throw LoadError(server.path() + ": the type library lacks KernelInformation or DDDataModel");
    return {*ki, *dm};
}

// Where the server file is: given by path, or found by a class name in the registry.
std::string serverPathFor(const std::string& path, const std::string& className) {
    if (className.empty()) return path.empty() ? defaultServerPath() : path;
    auto entry = platform::registryFindByName(className);
    if (!entry) throw LoadError("class '" + className + "' is not registered in " + platform::registryPath());
    return entry->serverFile;
}

// A loaded server with the host stand-in and the data model, every item registered.
class Session {
public:
    Session(const std::string& serverPath, bool init = true) {
        try {
            server_.emplace(serverPath);
        } catch (const std::exception& e) {
            throw LoadError(e.what());
        }
        ids_ = classesOf(*server_);
        hostlib::registerClasses();
        host_.emplace();
        info_ = server_->create<host::IKernelInformation>(ids_.kernelInformation);
        model_ = server_->create<host::IDDDataModel>(ids_.dataModel);
        if (!info_ || !model_) throw LoadError(serverPath + ": cannot create the public classes");
        if (init) initAll();
    }
    ~Session() {
        model_.reset();
        info_.reset();
        host_.reset();
    }

    host::IKernelInformation& info() { return *info_; }
    host::IDDDataModel& model() { return *model_; }
    hostlib::Host& host() { return *host_; }
    const platform::LoadedServer& server() const { return *server_; }

    // Computes what a frame computes when it opens a device: the collections,
    // the arrays (which resolve through the collections) and every variable
    // (INDEX types enumerate the arrays; copied descriptions read the tables),
    // so that all is in place before one item is asked for.
    void openDevice() {
        for (const char* kind : {"collection", "array", "variable"}) {
            const Kind& k = kindByName(kind);
            for (const auto& item : host_->items())
                if (item.kind == k.code) compute(k, item.name, item.object);
        }
        host_->clearErrors();
    }

    Ref<platform::IUnknown> compute(const Kind& k, const std::string& name, Ref<platform::IUnknown> obj) {
        auto kernel = host_->kernel();
        auto cm = host_->model();
        Text n(name);
        switch (k.code) {
            case host::ItemKind::Variable: return model_->ComputeVarAttrs(kernel.get(), cm.get(), n, obj);
            case host::ItemKind::Command: return model_->ComputeCmdAttrs(kernel.get(), cm.get(), n, obj);
            case host::ItemKind::Menu: return model_->ComputeMenuAttrs(kernel.get(), cm.get(), n, obj);
            case host::ItemKind::Method: return model_->ComputeMethodAttrs(kernel.get(), cm.get(), n, obj);
            case host::ItemKind::RefreshRelation: return model_->ComputeRefreshSpecifier(kernel.get(), cm.get(), n, obj);
            case host::ItemKind::Array: return model_->ComputeArrayAttrs(kernel.get(), cm.get(), n, obj);
            case host::ItemKind::Collection: return model_->ComputeCollectionAttrs(kernel.get(), cm.get(), n, obj);
        }
        return obj;
    }

private:
    // Registers every item, in the order of the description's catalogue.
    void initAll() {
        auto cm = host_->model();
        auto cl = host_->commandList();
        auto rl = host_->relationList();
        model_->InitVariables(cm.get(), cl.get(), rl.get());
        model_->InitCommands(cm.get(), cl.get(), rl.get());
        model_->InitMenus(cm.get(), cl.get(), rl.get());
        model_->InitMethods(cm.get(), cl.get(), rl.get());
        model_->InitRelations(cm.get(), cl.get(), rl.get());
        model_->InitArrays(cm.get(), cl.get(), rl.get());
        model_->InitCollections(cm.get(), cl.get(), rl.get());
        model_->InitEditDisplays(cm.get(), cl.get(), rl.get());
    }

    std::optional<platform::LoadedServer> server_;
    ServerClasses ids_{};
    std::optional<hostlib::Host> host_;
    Ref<host::IKernelInformation> info_;
    Ref<host::IDDDataModel> model_;
};

json textJson(const Text& t) { return t.isNull() ? json(nullptr) : json(t.str()); }

std::string textPlain(const Text& t) { return t.isNull() ? "(null)" : json(t.str()).dump(); }

json pictureJson(const Ref<platform::IPictureDisp>& p) {
    if (!p) return nullptr;
    return {{"width", p->Width()}, {"height", p->Height()}, {"bitsPerPixel", p->BitsPerPixel()}};
}

json infoJson(Session& s) {
    auto& ki = s.info();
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

    const platform::ResourceTable* res = s.server().resources();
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
            std::cout << indent << key << ": " << v.dump() << "\n";
        }
    }
}

int runInfo(Session& s, bool asJson) {
    json out = infoJson(s);
    if (asJson) {
        std::cout << out.dump(2) << "\n";
        return kOk;
    }
    auto& ki = s.info();
    for (const char* key : {"ManufacturerName", "DeviceName", "DeviceDescription", "ExternalHelpFile", "ServerPath", "ServerName", "GetLocalVersion"})
        std::cout << key << ": " << out[key].dump() << "\n";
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

int runItems(Session& s, const std::string& kindName) {
    std::optional<int32_t> only;
    if (!kindName.empty()) only = kindByName(kindName).code;
    for (const auto& item : s.host().items())
        if (!only || item.kind == *only) std::cout << item.kind << " " << item.name << "\n";
    return kOk;
}

struct ValueOptions {
    std::vector<std::string> sets;
    std::string valuesFile;
};

void applyValues(hostlib::Host& host, const ValueOptions& opt) {
    if (!opt.valuesFile.empty()) {
        std::ifstream in(opt.valuesFile);
        if (!in) throw UsageError("cannot read values file '" + opt.valuesFile + "'");
        for (auto& [name, value] : ddhost::parseValuesFile(in, opt.valuesFile)) host.setValue(name, value);
    }
    for (const auto& s : opt.sets) {
        auto [name, value] = ddhost::parseSet(s);
        host.setValue(name, value);
    }
}

// The object to compute: the registered one, or a fresh unregistered one.
Ref<platform::IUnknown> objectFor(Session& s, const Kind& k, const std::string& name, bool& registered) {
    Ref<platform::IUnknown> obj = s.host().find(name, k.code);
    registered = bool(obj);
    if (!obj) obj = platform::create<platform::IUnknown>(k.clsid);
    return obj;
}

int runAttrs(Session& s, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson,
             bool trace) {
    const Kind& k = kindByName(kindName);
    applyValues(s.host(), values);
    s.openDevice();
    bool registered = false;
    Ref<platform::IUnknown> obj = objectFor(s, k, name, registered);

    auto& rec = s.host().recorder();
    s.host().clearErrors();
    if (trace) rec.start();
    obj = s.compute(k, name, obj);
    rec.stop();

    json out = hostlib::dump(obj.get());
    if (!registered) {
        out["name"] = name;
        out["kind"] = k.name;
    }
    out["errors"] = s.host().errors();
    if (trace) out["trace"] = rec.lines();

    if (asJson) {
        std::cout << out.dump(2) << "\n";
    } else {
        json rest = out;
        rest.erase("trace");
        printPlain(rest);
        if (trace) {
            std::cout << "trace:\n";
            for (const auto& l : rec.lines()) std::cout << "  " << l << "\n";
        }
    }
    if (!registered) {
        std::cerr << "ddhost: no " << k.name << " named '" << name << "' is registered\n";
        return kNotRegistered;
    }
    return kOk;
}

int runValidity(Session& s, const std::string& kindName, const std::string& name, const ValueOptions& values, bool asJson) {
    const Kind& k = kindByName(kindName);
    if (k.code != host::ItemKind::Variable && k.code != host::ItemKind::Method)
        throw UsageError("validity takes variable or method, not '" + kindName + "'");
    applyValues(s.host(), values);
    s.openDevice();
    bool registered = false;
    Ref<platform::IUnknown> obj = objectFor(s, k, name, registered);
    auto kernel = s.host().kernel();
    auto cm = s.host().model();
    platform::VBool v = k.code == host::ItemKind::Variable ? s.model().ComputeVarValidity(kernel.get(), cm.get(), Text(name), obj)
                                                           : s.model().ComputeMethodValidity(kernel.get(), cm.get(), Text(name), obj);
    if (asJson)
        std::cout << json({{"name", name}, {"kind", k.name}, {"valid", v != 0}, {"value", v}}).dump(2) << "\n";
    else
        std::cout << (v ? "true" : "false") << " (" << v << ")\n";
    if (!registered) {
        std::cerr << "ddhost: no " << k.name << " named '" << name << "' is registered\n";
        return kNotRegistered;
    }
    return kOk;
}

// ---- run: a method body against the simulated device and the scripted user ----

struct RunOptions {
    std::vector<std::string> answers;
    int abortAt = 0;
    std::vector<std::string> responds;
    std::vector<std::string> replies;
    int deviceStatus = 0;
    std::string language = "en";
    bool inAbort = false;
};

int16_t commandNumber(const std::string& text, const std::string& arg) {
    try {
        size_t end = 0;
        int n = std::stoi(text, &end);
        if (end == text.size() && n >= 0 && n <= 32767) return int16_t(n);
    } catch (const std::exception&) {
    }
    throw UsageError("malformed '" + arg + "': '" + text + "' is no command number");
}

// "CMD=CODE": the response code of a command.
void applyRespond(hostlib::Device& device, const std::string& arg) {
    auto eq = arg.find('=');
    if (eq == std::string::npos) throw UsageError("malformed --respond '" + arg + "': expected CMD=CODE");
    Variant code = ddhost::parseValue(arg.substr(eq + 1));
    if (code.type() != platform::VarType::Long) throw UsageError("malformed --respond '" + arg + "': the code is no integer");
    device.respond(commandNumber(arg.substr(0, eq), arg), code.asLong());
}

// "CMD[.TRANS]:VAR=VALUE": a value the device sends back with a command.
void applyReply(hostlib::Device& device, const std::string& arg) {
    auto colon = arg.find(':');
    if (colon == std::string::npos) throw UsageError("malformed --reply '" + arg + "': expected CMD[.TRANS]:VAR=VALUE");
    std::string command = arg.substr(0, colon);
    std::optional<int16_t> transaction;
    if (auto dot = command.find('.'); dot != std::string::npos) {
        transaction = commandNumber(command.substr(dot + 1), arg);
        command = command.substr(0, dot);
    }
    std::pair<std::string, Variant> value;
    try {
        value = ddhost::parseSet(arg.substr(colon + 1));
    } catch (const std::invalid_argument&) {
        throw UsageError("malformed --reply '" + arg + "': expected CMD[.TRANS]:VAR=VALUE");
    }
    device.reply(commandNumber(command, arg), value.first, value.second, transaction);
}

json variantJson(const Variant& v) {
    switch (v.type()) {
        case platform::VarType::Empty: return nullptr;
        case platform::VarType::Integer: return v.asInteger();
        case platform::VarType::Long: return v.asLong();
        case platform::VarType::Byte: return v.asByte();
        case platform::VarType::Single: return v.asSingle();
        case platform::VarType::Double: return v.asDouble();
        case platform::VarType::String: return v.asText().str();
        case platform::VarType::Boolean: return v.asBoolean();
        default: return v.describe();
    }
}

json interactionJson(const hostlib::Interaction& i) {
    json out = {{"number", i.number}, {"method", i.method}, {"operation", i.operation}};
    if (i.operation == "Acknowledge" || i.operation == "PromptForVarValue") {
        out["prompt"] = i.prompt;
        if (!i.variable.empty()) out["variable"] = i.variable;
        if (i.operation == "PromptForVarValue") out["entered"] = i.entered ? variantJson(*i.entered) : json(nullptr);
    } else {
        out["command"] = i.command;
        if (i.transaction) out["transaction"] = *i.transaction;
        out["responseCode"] = i.responseCode;
        if (i.operation != "DisplayResponseStatus") {
            json received = json::object();
            for (const auto& [name, value] : i.received) received[name] = variantJson(value);
            out["received"] = received;
        }
    }
    out["aborted"] = i.aborted;
    return out;
}

std::string interactionLine(const hostlib::Interaction& i) {
    std::string line = std::to_string(i.number) + " " + i.method + " " + i.operation;
    if (i.operation == "Acknowledge" || i.operation == "PromptForVarValue") {
        line += " " + json(i.prompt).dump();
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
        if (!old.identical(value)) out[name] = {{"before", variantJson(old)}, {"after", variantJson(value)}};
    }
    return out;
}

int runMethod(Session& s, const std::string& name, const ValueOptions& values, const RunOptions& opt, bool asJson,
              bool trace) {
    hostlib::Host& host = s.host();
    applyValues(host, values);
    for (const auto& a : opt.answers) host.user().answer(ddhost::parseValue(a));
    host.user().abortAt(opt.abortAt);
    for (const auto& r : opt.responds) applyRespond(host.device(), r);
    for (const auto& r : opt.replies) applyReply(host.device(), r);
    if (opt.deviceStatus < 0 || opt.deviceStatus > 255) throw UsageError("--device-status takes 0 to 255");
    host.device().setStatus(uint8_t(opt.deviceStatus));
    host.setLanguage(opt.language);
    s.openDevice();

    const Kind& k = kindByName("method");
    bool registered = false;
    Ref<platform::IUnknown> obj = objectFor(s, k, name, registered);
    const std::map<std::string, Variant> before = host.values();
    host.clearErrors();
    host.clearInteractions();
    auto& rec = host.recorder();
    if (trace) rec.start();
    std::optional<platform::AutomationError> failure;
    try {
        platform::VBool inAbort = opt.inAbort ? platform::VTrue : platform::VFalse;
        s.model().ExecuteMethodBody(host.kernel().get(), host.model().get(), Text(name), obj, inAbort);
    } catch (const platform::AutomationError& e) {
        failure = e;
    }
    rec.stop();

    json out = {{"name", name}, {"kind", "method"}, {"changed", changedValues(before, host.values())}};
    json interactions = json::array();
    for (const auto& i : host.interactions()) interactions.push_back(interactionJson(i));
    out["interactions"] = interactions;
    out["errors"] = host.errors();
    if (failure)
        out["automationError"] = {{"number", failure->number()}, {"source", failure->source()}, {"description", failure->description()}};
    if (trace) out["trace"] = rec.lines();

    if (asJson) {
        std::cout << out.dump(2) << "\n";
    } else {
        std::cout << "changed:\n";
        for (const auto& [var, change] : out["changed"].items())
            std::cout << "  " << var << ": " << change["before"].dump() << " -> " << change["after"].dump() << "\n";
        std::cout << "interactions:\n";
        for (const auto& i : host.interactions()) std::cout << "  " << interactionLine(i) << "\n";
        std::cout << "errors: " << out["errors"].dump() << "\n";
        if (trace) {
            std::cout << "trace:\n";
            for (const auto& l : rec.lines()) std::cout << "  " << l << "\n";
        }
    }
    if (failure) {
        std::cerr << "ddhost: automation error " << failure->number() << " from " << failure->source() << ": "
                  << failure->description() << "\n";
        return kComponentError;
    }
    if (!registered) {
        std::cerr << "ddhost: no method named '" << name << "' is registered\n";
        return kNotRegistered;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ddhost: loads the device description server and asks it about the device and its items"};
    app.require_subcommand(1);
    std::string serverPath, className;
    app.add_option("--server", serverPath, "Path of the server file (default: the one beside ddhost)");
    app.add_option("--class", className, "Load the server registered for this class name (after 'ddhost register')");

    bool asJson = false, trace = false;
    ValueOptions values;
    std::string kindArg, nameArg;

    auto* info = app.add_subcommand("info", "The device identity, the standard menus and the type library");
    info->add_flag("--json", asJson, "Print JSON");

    auto* items = app.add_subcommand("items", "The registered items in registration order: kind code and name");
    items->add_option("kind", kindArg, "Only items of this kind");

    auto addValueOptions = [&](CLI::App* cmd) {
        cmd->add_option("--set", values.sets, "Current value VAR=VALUE (integer, decimal number or text; VAR= is empty)");
        cmd->add_option("--values", values.valuesFile, "JSON file of variable names to current values");
        cmd->add_flag("--json", asJson, "Print JSON");
    };
    auto* attrs = app.add_subcommand("attrs", "Compute one item and print its host object's state");
    attrs->add_option("kind", kindArg, "variable, command, menu, method, relation, array or collection")->required();
    attrs->add_option("name", nameArg, "Item name")->required();
    addValueOptions(attrs);
    attrs->add_flag("--trace", trace, "Also print the host calls of the computation");

    auto* validity = app.add_subcommand("validity", "The validity that the validity member returns");
    validity->add_option("kind", kindArg, "variable or method")->required();
    validity->add_option("name", nameArg, "Item name")->required();
    addValueOptions(validity);

    RunOptions runOptions;
    auto* run = app.add_subcommand("run", "Run a method body with the scripted user and the simulated device");
    run->add_option("name", nameArg, "Method name")->required();
    addValueOptions(run);
    run->add_flag("--trace", trace, "Also print the host calls of the run");
    run->add_option("--answer", runOptions.answers, "The user's next entry at a value prompt (integer, decimal number or text)");
    run->add_option("--abort-at", runOptions.abortAt, "The user aborts during the N-th interaction (sends, response displays, messages, prompts)");
    run->add_option("--respond", runOptions.responds, "CMD=CODE: the response code the device answers a command with");
    run->add_option("--reply", runOptions.replies, "CMD[.TRANS]:VAR=VALUE: a value the device sends back with a command");
    run->add_option("--device-status", runOptions.deviceStatus, "The device status byte a send with status reports (0 to 255)");
    run->add_option("--language", runOptions.language, "The host's language for the method's texts (default en)");
    run->add_flag("--in-abort", runOptions.inAbort, "Run the body as an abort method (InAbort true)");

    auto* reg = app.add_subcommand("register", "Call DllRegisterServer (the registry file: DD_PLATFORM_REGISTRY)");
    auto* unreg = app.add_subcommand("unregister", "Call DllUnregisterServer");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kOk : kBadInput;
    }

    try {
        std::string path = serverPathFor(serverPath, className);
        if (reg->parsed() || unreg->parsed()) {
            std::optional<platform::LoadedServer> server;
            try {
                server.emplace(path);
            } catch (const std::exception& e) {
                throw LoadError(e.what());
            }
            platform::HResult hr = reg->parsed() ? server->registerServer() : server->unregisterServer();
            if (platform::failed(hr)) {
                std::string why = platform::takeErrorInfo();
                std::fprintf(stderr, "ddhost: %s failed (0x%08x)%s%s\n", reg->parsed() ? "DllRegisterServer" : "DllUnregisterServer",
                             unsigned(hr), why.empty() ? "" : ": ", why.c_str());
                return kRegistryFailed;
            }
            std::cout << (reg->parsed() ? "registered " : "unregistered ") << path << " in " << platform::registryPath() << "\n";
            return kOk;
        }
        if (!kindArg.empty()) kindByName(kindArg);  // reject an unknown kind before loading anything
        Session s(path);
        if (info->parsed()) return runInfo(s, asJson);
        if (items->parsed()) return runItems(s, kindArg);
        if (attrs->parsed()) return runAttrs(s, kindArg, nameArg, values, asJson, trace);
        if (validity->parsed()) return runValidity(s, kindArg, nameArg, values, asJson);
        if (run->parsed()) return runMethod(s, nameArg, values, runOptions, asJson, trace);
    } catch (const UsageError& e) {
        std::cerr << "ddhost: " << e.what() << "\n";
        return kBadInput;
    } catch (const LoadError& e) {
        std::cerr << "ddhost: cannot load the server: " << e.what() << "\n";
        return kLoadFailed;
    } catch (const platform::AutomationError& e) {
        std::cerr << "ddhost: automation error " << e.number() << " from " << e.source() << ": " << e.description() << "\n";
        return kComponentError;
    } catch (const platform::RegistryError& e) {
        std::cerr << "ddhost: " << e.what() << "\n";
        return kRegistryFailed;
    } catch (const std::exception& e) {
        std::cerr << "ddhost: " << e.what() << "\n";
        return kBadInput;
    }
    return kOk;
}
