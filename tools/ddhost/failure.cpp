#include "failure.h"

#include <iostream>

#include "platform/registry.h"
#include "platform/shown.h"
#include "output.h"
#include "values.h"

namespace ddhost {

void report(const std::string& message) { std::cerr << "ddhost: " << shownText(message) << "\n"; }

int reportAutomationError(const platform::AutomationError& e) {
    report("automation error " + std::to_string(e.number()) + " from " + e.source() + ": " + e.description());
    return kComponentError;
}

int reportFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const UsageError& e) {
        report(e.what());
        return kBadInput;
    } catch (const LoadError& e) {
        report(e.what());
        return kLoadFailed;
    } catch (const platform::AutomationError& e) {
        return reportAutomationError(e);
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
}

void reportRunningAsOwner(const std::vector<std::string>& arguments) {
    const auto owner = platform::lastRegistryReport().refusedFor;
    if (!owner || arguments.empty()) return;
    std::string registry;
    try {
        registry = platform::registryPath();
    } catch (const platform::RegistryError&) {
        return;  // no registry was named, so none was refused
    }
    const std::string uid = std::to_string(owner->uid);
    std::string command = "sudo -u " + platform::shellQuoted(owner->name.empty() ? "#" + uid : owner->name) + " env " +
                          platform::shellQuoted("DD_PLATFORM_REGISTRY=" + registry);
    for (const auto& argument : arguments) command += " " + platform::shellQuoted(argument);
    report("to run this as " + (owner->name.empty() ? "uid " + uid : owner->name) + ": " + command);
}

void loadServer(std::optional<platform::LoadedServer>& server, const std::string& path) {
    try {
        server.emplace(path);
    } catch (const std::exception& e) {
        throw LoadError(e.what());
    }
}

}  // namespace ddhost
