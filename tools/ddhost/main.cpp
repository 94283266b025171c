// ddhost: a command-line host for the device description server. It loads the
// server file through its exports, registers the host library's classes,
// creates the two public classes, has every item registered, and answers
// questions about the device and its items.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/component.h"
#include "hostlib/host.h"
#include "hostlib/open.h"
#include "platform/loader.h"
#include "platform/module.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "commands.h"
#include "failure.h"
#include "output.h"

using platform::Ref;

namespace {

using ddhost::kBadInput;
using ddhost::kOk;
using ddhost::kOutputFailed;
using ddhost::LoadError;
using ddhost::report;
using ddhost::UsageError;

// A standard stream that is closed keeps its number taken, by /dev/null
// opened the other way, so that a file ddhost opens cannot take it and
// receive its output; writing to it still fails, as to a closed one.
void holdClosedStandardStreams() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            static_cast<void>(::dup2(held, fd));  // failed, the stream stays closed, as it was
            static_cast<void>(::close(held));     // nothing was written through it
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

// Without a /proc that shows this process no server file is found or loaded,
// named or not: said before anything else is tried, with no other remedy.
void ensureProcShowsThisProcess() {
    if (!platform::procShowsThisProcess())
        throw LoadError(
            "cannot load a server file: /proc does not show this process (none is mounted, or another PID namespace's "
            "is), and ddhost finds and loads a server file through it; a /proc that shows this process must be mounted");
}

// The server file beside ddhost's own program, which the system names: never
// found from the name ddhost was run by or the current folder.
std::string defaultServerPath() {
    try {
        const std::string program = platform::programFile();
        return program.substr(0, program.rfind('/') + 1) + DD_DEFAULT_SERVER;
    } catch (const std::system_error& e) {
        ensureProcShowsThisProcess();
        throw LoadError(std::string("cannot find the default server file, which lies beside ddhost: ") + e.what() +
                        "; name the server file with --server PATH");
    }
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

// The registered class names that end in "." and `name`: those that --class
// NAME may have meant ("Lib.KernelInformation" for "kernelinformation"). Each
// once, letter case ignored as --class ignores it; a name on more than one
// line, which --class refuses as unclear, is left out.
std::vector<std::string> classNamesEndingIn(const std::string& name) {
    std::vector<std::pair<std::string, size_t>> found;  // the first spelling, and the lines with the name
    for (const auto& entry : platform::registryEntries()) {
        if (!ddhost::endsWithPart(entry.name, name)) continue;
        const auto same = std::find_if(found.begin(), found.end(),
                                       [&](const auto& f) { return ddhost::sameIgnoringCase(f.first, entry.name); });
        if (same == found.end()) found.emplace_back(entry.name, 1);
        else ++same->second;
    }
    std::vector<std::string> names;
    for (const auto& [spelling, lines] : found)
        if (lines == 1) names.push_back(spelling);
    return names;
}

// Why a line that names the class `name` is no entry of it: its class id
// cannot be read ("; line 3 names it with '{...}', which is no class id (...)").
std::string unreadIdsOf(const std::string& name) {
    std::string out;
    for (const auto& [line, id] : platform::registryUnreadIdsNamed(name))
        out += "; line " + std::to_string(line) + " names it with " + ddhost::quotedInput(id) + ", which is no class id";
    if (!out.empty())
        out += " (a class id is 32 hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by '-', without braces: "
               "01234567-89ab-cdef-0123-456789abcdef)";
    return out;
}

// Where the server file is: given by path, or found by a class name in the
// registry, on whose word it is then loaded (a name on more than one line, or
// an entry that names no server file, is refused with RegistryError).
ddhost::ServerFile serverFileFor(const std::optional<std::string>& path, const std::optional<std::string>& className) {
    if (!className) return {path ? *path : defaultServerPath()};
    auto entry = platform::registryFindByName(*className);
    if (!entry)
        throw LoadError("class " + ddhost::quotedInput(*className) + " is not registered in " + platform::registryPath() +
                        ddhost::didYouMean(classNamesEndingIn(*className)) + unreadIdsOf(*className));
    if (entry->serverFile.empty())
        throw platform::RegistryError("the class " + ddhost::quotedInput(entry->name) + " in the registry " +
                                      platform::registryPath() + " names no server file");
    return {entry->serverFile, platform::ServerSource::registry};
}

// A loaded server with the host stand-in and the data model, every item registered.
class Session {
public:
    explicit Session(const ddhost::ServerFile& serverFile) {
        ddhost::loadServer(server_, serverFile);
        ids_ = classesOf(*server_);
        hostlib::registerClasses();
        host_.emplace();
        info_ = server_->create<host::IKernelInformation>(ids_.kernelInformation);
        model_ = server_->create<host::IDDDataModel>(ids_.dataModel);
        if (!info_ || !model_) throw LoadError("cannot load " + serverFile.path + ": the server cannot create its public classes");
        hostlib::registerAll(*model_, *host_);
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

// What an option or argument takes, for the message that refuses it empty.
struct Takes {
    CLI::Option* option;
    const char* what;
};

// Refuses an option or argument that was given the empty value.
void refuseEmpty(const std::vector<Takes>& options) {
    for (const auto& [option, what] : options) {
        if (option->count() == 0) continue;
        for (const auto& value : option->results()) {
            if (!value.empty()) continue;
            const std::string name = option->get_name();
            throw UsageError((name.rfind('-', 0) == 0 ? name : "the " + name) + " is empty: it takes " + what);
        }
    }
}

int runDdhost(int argc, char** argv) {
    CLI::App app{"ddhost: loads the device description server and asks it about the device and its items"};
    // CLI11 repeats an argument whole: a long one is shown shortened.
    const std::vector<std::string> arguments(argv, argv + argc);
    app.failure_message([&arguments](const CLI::App*, const CLI::Error& e) {
        return "ddhost: " + ddhost::shownText(ddhost::shortenedArguments(e.what(), arguments)) +
               "\nRun with --help for more information.\n";
    });
    app.require_subcommand(1);
    // --server and --class may come after the subcommand too; every
    // subcommand's help says so.
    app.fallthrough();
    app.footer("--server and --class may come before or after the subcommand: ddhost info --server PATH");
    // Every option and argument that takes a value, but --answer (empty: the
    // empty value) and the item name (any bytes: exit code 1 if no item's).
    std::vector<Takes> takes;
    std::string serverPath, className;
    auto* serverOption = app.add_option("--server", serverPath, "Path of the server file (default: the one beside ddhost)");
    // The default server's library name is the first part of its class names.
    const std::string defaultServer = DD_DEFAULT_SERVER;
    const std::string classExample = defaultServer.substr(0, defaultServer.rfind('.')) + ".KernelInformation";
    auto* classOption = app.add_option("--class", className,
                                       "Load the server that the registry records for this class name: the full name that "
                                       "'ddhost register' prints (" + classExample + ")");
    serverOption->excludes("--class");
    takes.push_back({serverOption, "the path of a server file"});
    takes.push_back({classOption, "a class name of the registry"});

    bool asJson = false, trace = false;
    ddhost::ValueOptions values;
    std::string valuesFile, kindArg, nameArg;
    std::vector<CLI::Option*> valuesOptions, kindOptions;

    auto* info = app.add_subcommand("info", "The device identity, the standard menus and the type library");
    info->add_flag("--json", asJson, "Print JSON");

    auto* items = app.add_subcommand("items", "The registered items in registration order: kind code and name");
    kindOptions.push_back(items->add_option("kind", kindArg, "Only items of this kind"));

    auto addValueOptions = [&](CLI::App* cmd) {
        takes.push_back({cmd->add_option("--set", values.sets, "Current value VAR=VALUE (integer, decimal number, @null, @nan, @inf, @-inf or text; VAR= is empty)"),
                         "VAR=VALUE"});
        valuesOptions.push_back(cmd->add_option("--values", valuesFile, "JSON file of variable names to current values"));
        takes.push_back({valuesOptions.back(), "the path of a values file"});
        cmd->add_flag("--json", asJson, "Print JSON");
    };
    auto* attrs = app.add_subcommand("attrs", "Compute one item and print its host object's state");
    kindOptions.push_back(attrs->add_option("kind", kindArg, "variable, command, menu, method, relation, array or collection")->required());
    attrs->add_option("name", nameArg, "Item name")->required();
    addValueOptions(attrs);
    attrs->add_flag("--trace", trace, "Also print the host calls of the computation");

    auto* validity = app.add_subcommand("validity", "The validity that the validity member returns");
    kindOptions.push_back(validity->add_option("kind", kindArg, "variable or method")->required());
    validity->add_option("name", nameArg, "Item name")->required();
    addValueOptions(validity);
    validity->add_flag("--trace", trace, "Also print the host calls of the validity member");
    const std::string kinds = ddhost::kindNames();
    for (auto* kind : kindOptions) takes.push_back({kind, kinds.c_str()});

    ddhost::RunOptions runOptions;
    std::string abortAt;
    auto* run = app.add_subcommand("run", "Run a method body with the scripted user and the simulated device");
    run->add_option("name", nameArg, "Method name")->required();
    addValueOptions(run);
    run->add_flag("--trace", trace, "Also print the host calls of the run");
    run->add_option("--answer", runOptions.answers, "The user's next entry at a value prompt (read as VALUE of --set)");
    auto* abortOption = run->add_option("--abort-at", abortAt, "The user aborts during the N-th interaction, from 1 (sends, response displays, messages, prompts)");
    takes.push_back({abortOption, "an interaction number (1 to 2147483647)"});
    takes.push_back({run->add_option("--respond", runOptions.responds, "CMD=CODE: the response code the device answers a command with"), "CMD=CODE"});
    takes.push_back({run->add_option("--reply", runOptions.replies, "CMD[.TRANS]:VAR=VALUE: a value the device sends back with a command"),
                     "CMD[.TRANS]:VAR=VALUE"});
    takes.push_back({run->add_option("--device-status", runOptions.deviceStatus, "The device status byte a send with status reports (0 to 255)"),
                     "a device status byte (0 to 255)"});
    takes.push_back({run->add_option("--language", runOptions.language, "The host's language for the method's texts (default en)"),
                     "a language code (en, de, ...)"});
    run->add_flag("--in-abort", runOptions.inAbort, "Run the body as an abort method (InAbort true)");

    auto* reg = app.add_subcommand(
        "register", "Call DllRegisterServer: record the server's classes in the registry (DD_PLATFORM_REGISTRY, default ~/.ddplatform/registry)");
    auto* unreg = app.add_subcommand(
        "unregister", "Call DllUnregisterServer: remove the server's classes from the registry (DD_PLATFORM_REGISTRY, default ~/.ddplatform/registry)");

    // After "--" every word is an argument of the subcommand: where one is
    // given, a subcommand whose own arguments are all given keeps the rest,
    // which are refused, rather than handing "--server" and the like back
    // to be read as options.
    std::vector<std::string> strays;
    if (std::find(arguments.begin() + 1, arguments.end(), "--") != arguments.end())
        for (auto* cmd : {info, items, attrs, validity, run, reg, unreg}) cmd->add_option("strays", strays)->group("");

    try {
        app.parse(argc, argv);
        if (!strays.empty()) throw CLI::ExtrasError(strays);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kOk : kBadInput;
    }

    auto given = [](const CLI::Option* option, const std::string& value) {
        return option->count() ? std::optional<std::string>(value) : std::nullopt;
    };
    const int code = [&]() -> int {
        try {
            refuseEmpty(takes);
            for (auto* option : valuesOptions)
                if (option->count()) values.valuesFile = valuesFile;
            runOptions.abortAt = given(abortOption, abortAt);
            std::optional<std::string> kind;
            for (auto* option : kindOptions)
                if (option->count()) kind = ddhost::kindByName(kindArg).name;  // an unknown kind is refused before anything loads
            ensureProcShowsThisProcess();
            const ddhost::ServerFile file = serverFileFor(given(serverOption, serverPath), given(classOption, className));
            if (reg->parsed() || unreg->parsed()) return ddhost::runRegister(file, unreg->parsed());
            Session s(file);
            ddhost::Component c{s.info(), s.model(), s.host(), s.server().resources()};
            if (info->parsed()) return ddhost::runInfo(c, asJson);
            if (items->parsed()) return ddhost::runItems(c, kind);
            if (attrs->parsed()) return ddhost::runAttrs(c, kindArg, nameArg, values, asJson, trace);
            if (validity->parsed()) return ddhost::runValidity(c, kindArg, nameArg, values, asJson, trace);
            if (run->parsed()) return ddhost::runMethod(c, nameArg, values, runOptions, asJson, trace);
        } catch (...) {
            return ddhost::reportFailure(std::current_exception());
        }
        return kOk;
    }();
    if (code == ddhost::kRegistryFailed) ddhost::reportRunningAsOwner(arguments);
    return code;
}

}  // namespace
