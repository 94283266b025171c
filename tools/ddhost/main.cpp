// ddhost: a command-line host for the device description server. It loads the
// server file through its exports, registers the host library's classes,
// creates the two public classes, has every item registered, and answers
// questions about the device and its items.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
#include "commands.h"
#include "output.h"

using nlohmann::json;
using platform::Ref;
using platform::Text;
using platform::Variant;

namespace {

using ddhost::kBadInput;
using ddhost::kInternalError;
using ddhost::kLoadFailed;
using ddhost::kOk;
using ddhost::kOutputFailed;
using ddhost::kindByName;
using ddhost::report;
using ddhost::UsageError;
using ddhost::kRegistryFailed;

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A standard stream that is closed keeps its number taken, by /dev/null
// opened the other way, so that a file ddhost opens cannot take it and
// receive its output; writing to it still fails, as to a closed one.
void holdClosedStandardStreams() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

// The exit code once standard output and standard error are flushed: the
// command's, or kOutputFailed when anything written to either did not get
// there. A failure of standard output is said on standard error.
int finishOutput(ddhost::Utf8Stream& out, ddhost::Utf8Stream& err, int code) {
    const bool outWritten = out.finish();
    if (!outWritten)
        report(std::string("cannot write to standard output") + (out.error() ? std::string(": ") + std::strerror(out.error()) : ""));
    const bool errWritten = err.finish();
    return outWritten && errWritten ? code : kOutputFailed;
}

std::string hresultText(platform::HResult hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", unsigned(hr));
    return text;
}

// Loads the server file into server; its failures are LoadErrors.
void load(std::optional<platform::LoadedServer>& server, const std::string& path) {
    try {
        server.emplace(path);
    } catch (const std::exception& e) {
        throw LoadError(e.what());
    }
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
    if (!res || !res->typeLib) throw LoadError("cannot load " + server.path() + ": the server has no type library");
    std::optional<platform::Guid> ki, dm;
    for (size_t i = 0; i < res->typeLib->classCount; ++i) {
        const auto& c = res->typeLib->classes[i];
        if (std::string(c.name) == "KernelInformation") ki = c.clsid;
        if (std::string(c.name) == "DDDataModel") dm = c.clsid;
    }
    if (!ki || !dm) throw LoadError("cannot load " + server.path() + ": the type library lacks KernelInformation or DDDataModel");
    return {*ki, *dm};
}

// Where the server file is: given by path, or found by a class name in the
// registry (a name on more than one line is refused with RegistryError).
std::string serverPathFor(const std::string& path, const std::string& className) {
    if (className.empty()) return path.empty() ? defaultServerPath() : path;
    auto entry = platform::registryFindByName(className);
    if (!entry) throw LoadError("class '" + className + "' is not registered in " + platform::registryPath());
    return entry->serverFile;
}

// Says so when a class just registered shares its name with another entry
// line, which --class refuses; the registration stands all the same.
void noticeNameClashes(const platform::LoadedServer& server) {
    const platform::ResourceTable* res = server.resources();
    if (!res || !res->typeLib) return;
    std::vector<platform::Guid> ids;
    for (size_t i = 0; i < res->typeLib->classCount; ++i) ids.push_back(res->typeLib->classes[i].clsid);
    try {
        for (const auto& clash : platform::registryNameClashes(ids))
            report("notice: " + clash + "; --class refuses that name until one line is left");
    } catch (const platform::RegistryError& e) {
        report(std::string("notice: cannot look for class names on more than one line: ") + e.what());
    }
}

// A loaded server with the host stand-in and the data model, every item registered.
class Session {
public:
    Session(const std::string& serverPath, bool init = true) {
        load(server_, serverPath);
        ids_ = classesOf(*server_);
        hostlib::registerClasses();
        host_.emplace();
        info_ = server_->create<host::IKernelInformation>(ids_.kernelInformation);
        model_ = server_->create<host::IDDDataModel>(ids_.dataModel);
        if (!info_ || !model_) throw LoadError("cannot load " + serverPath + ": the server cannot create its public classes");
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

int runDdhost(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardStreams();
    // Whatever a text holds, what ddhost prints is UTF-8.
    ddhost::Utf8Stream out(std::cout), err(std::cerr);
    return finishOutput(out, err, runDdhost(argc, argv));
}

namespace {

int runDdhost(int argc, char** argv) {
    CLI::App app{"ddhost: loads the device description server and asks it about the device and its items"};
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "ddhost: " + ddhost::shownText(e.what()) + "\nRun with --help for more information.\n";
    });
    app.require_subcommand(1);
    std::string serverPath, className;
    auto* serverOption = app.add_option("--server", serverPath, "Path of the server file (default: the one beside ddhost)");
    app.add_option("--class", className, "Load the server registered for this class name (after 'ddhost register')");
    serverOption->excludes("--class");

    bool asJson = false, trace = false;
    ddhost::ValueOptions values;
    std::string kindArg, nameArg;

    auto* info = app.add_subcommand("info", "The device identity, the standard menus and the type library");
    info->add_flag("--json", asJson, "Print JSON");

    auto* items = app.add_subcommand("items", "The registered items in registration order: kind code and name");
    items->add_option("kind", kindArg, "Only items of this kind");

    auto addValueOptions = [&](CLI::App* cmd) {
        cmd->add_option("--set", values.sets, "Current value VAR=VALUE (integer, decimal number, @null, @nan, @inf, @-inf or text; VAR= is empty)");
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
    validity->add_flag("--trace", trace, "Also print the host calls of the validity member");

    ddhost::RunOptions runOptions;
    auto* run = app.add_subcommand("run", "Run a method body with the scripted user and the simulated device");
    run->add_option("name", nameArg, "Method name")->required();
    addValueOptions(run);
    run->add_flag("--trace", trace, "Also print the host calls of the run");
    run->add_option("--answer", runOptions.answers, "The user's next entry at a value prompt (read as VALUE of --set)");
    run->add_option("--abort-at", runOptions.abortAt, "The user aborts during the N-th interaction, from 1 (sends, response displays, messages, prompts)");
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
            load(server, path);
            platform::HResult hr = reg->parsed() ? server->registerServer() : server->unregisterServer();
            if (platform::failed(hr)) {
                std::string why = platform::takeErrorInfo();
                report(std::string(reg->parsed() ? "DllRegisterServer" : "DllUnregisterServer") + " failed (" + hresultText(hr) + ")" + (why.empty() ? "" : ": " + why));
                return kRegistryFailed;
            }
            std::cout << (reg->parsed() ? "registered " : "unregistered ") << server->path() << " in " << platform::registryPath() << "\n";
            if (reg->parsed()) noticeNameClashes(*server);
            return kOk;
        }
        if (!kindArg.empty()) kindByName(kindArg);  // reject an unknown kind before loading anything
        Session s(path);
        ddhost::Component c{s.info(), s.model(), s.host(), s.server().resources()};
        if (info->parsed()) return ddhost::runInfo(c, asJson);
        if (items->parsed()) return ddhost::runItems(c, kindArg);
        if (attrs->parsed()) return ddhost::runAttrs(c, kindArg, nameArg, values, asJson, trace);
        if (validity->parsed()) return ddhost::runValidity(c, kindArg, nameArg, values, asJson, trace);
        if (run->parsed()) return ddhost::runMethod(c, nameArg, values, runOptions, asJson, trace);
    } catch (const UsageError& e) {
        report(e.what());
        return kBadInput;
    } catch (const LoadError& e) {
        report(e.what());
        return kLoadFailed;
    } catch (const platform::AutomationError& e) {
        return ddhost::reportAutomationError(e);
    } catch (const platform::RegistryError& e) {
        report(e.what());
        return kRegistryFailed;
    } catch (const std::exception& e) {
        report(std::string("unexpected failure: ") + e.what());
        return kInternalError;
    } catch (...) {
        report("unexpected failure");
        return kInternalError;
    }
    return kOk;
}

}  // namespace
