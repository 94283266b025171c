#pragma once
// ddhost's exit codes, and how a failure is said on standard error.
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/loader.h"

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

// The server file cannot be loaded, or lacks what a server must have.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Prints "ddhost: message" on standard error, as shownText shows it.
void report(const std::string& message);
// Reports the number, source and description of an automation error the
// component raised; returns kComponentError.
int reportAutomationError(const platform::AutomationError& e);
// Reports a failure and returns its exit code: UsageError kBadInput,
// LoadError kLoadFailed, an automation error kComponentError, RegistryError
// kRegistryFailed, anything else kInternalError.
int reportFailure(const std::exception_ptr& failure);

struct CommandLine;

// After a registry failure that a user who owns something on the registry's
// way could avoid: the command line `line` again, as parsed, as that user, on
// the same registry, in a form that sudo keeps and that any POSIX shell reads
// back as it is, saying what right sudo needs where it runs through sudo:
//   ddhost: to run this as nobody through sudo, which needs the right to run commands as nobody: sudo -u nobody env DD_PLATFORM_REGISTRY=/srv/r/registry ddhost unregister
// or, where no such command can be given (that user may not run the program
// or read a file that it names, such a file does not exist, sudo would refuse
// the user running, a word cannot be quoted, this user namespace does not map
// the owner), why not. Nothing after any other failure.
void reportRunningAsOwner(const CommandLine& line);

// A server file, and on whose word it is loaded: given by path, or named by
// a registry entry (then held to the registry's rule).
struct ServerFile {
    std::string path;
    platform::ServerSource source = platform::ServerSource::named;
};

// Loads the server file into server; its failures are LoadErrors.
void loadServer(std::optional<platform::LoadedServer>& server, const ServerFile& file);

}  // namespace ddhost
