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
#include "cli.h"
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

// Refuses an option or argument that was given the empty value.
void refuseEmpty(const std::vector<ddhost::Takes>& options) {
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
    ddhost::CommandLine line(std::vector<std::string>(argv, argv + argc));
    CLI::App& app = line.app;
    // CLI11 repeats an argument whole: a long one is shown shortened.
    app.failure_message([&line](const CLI::App*, const CLI::Error& e) {
        return "ddhost: " + ddhost::shownText(ddhost::shortenedArguments(e.what(), line.arguments)) +
               "\nRun with --help for more information.\n";
    });
    const std::string kinds = ddhost::kindNames();
    for (auto* kind : line.kindOptions) line.takes.push_back({kind, kinds.c_str()});

    try {
        line.parse();
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? kOk : kBadInput;
    }

    auto given = [](const CLI::Option* option, const std::string& value) {
        return option->count() ? std::optional<std::string>(value) : std::nullopt;
    };
    const int code = [&]() -> int {
        try {
            refuseEmpty(line.takes);
            for (auto* option : line.valuesOptions)
                if (option->count()) line.values.valuesFile = line.valuesFile;
            line.runOptions.abortAt = given(line.abortOption, line.abortAt);
            std::optional<std::string> kind;
            for (auto* option : line.kindOptions)
                if (option->count()) kind = ddhost::kindByName(line.kindArg).name;  // an unknown kind is refused before anything loads
            ensureProcShowsThisProcess();
            const ddhost::ServerFile file =
                serverFileFor(given(line.serverOption, line.serverPath), given(line.classOption, line.className));
            if (line.reg->parsed() || line.unreg->parsed()) return ddhost::runRegister(file, line.unreg->parsed());
            Session s(file);
            ddhost::Component c{s.info(), s.model(), s.host(), s.server().resources()};
            if (line.info->parsed()) return ddhost::runInfo(c, line.asJson);
            if (line.items->parsed()) return ddhost::runItems(c, kind);
            if (line.attrs->parsed()) return ddhost::runAttrs(c, line.kindArg, line.nameArg, line.values, line.asJson, line.trace);
            if (line.validity->parsed()) return ddhost::runValidity(c, line.kindArg, line.nameArg, line.values, line.asJson, line.trace);
            if (line.run->parsed()) return ddhost::runMethod(c, line.nameArg, line.values, line.runOptions, line.asJson, line.trace);
        } catch (...) {
            return ddhost::reportFailure(std::current_exception());
        }
        return kOk;
    }();
    if (code == ddhost::kRegistryFailed) ddhost::reportRunningAsOwner(line);
    return code;
}

}  // namespace
