#include "failure.h"

#include <iostream>

#include "platform/registry.h"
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

void loadServer(std::optional<platform::LoadedServer>& server, const std::string& path) {
    try {
        server.emplace(path);
    } catch (const std::exception& e) {
        throw LoadError(e.what());
    }
}

}  // namespace ddhost
