#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/guid.h"

namespace platform {

// The class registry: one file whose place the setting DD_PLATFORM_REGISTRY
// chooses (default $HOME/.ddplatform/registry). One line per class:
// class id, class name, server file, threading model, separated by tabs.
struct RegistryEntry {
    Guid clsid;
    std::string name;
    std::string serverFile;
    std::string threading;
};

PLATFORM_API std::string registryPath();
// Adds or replaces the entry of entry.clsid. Throws std::invalid_argument
// when a field holds a tab or a line break, std::runtime_error when the file
// cannot be written. The file is replaced in one step (temporary file and
// rename); lines that are no entry are dropped when it is rewritten.
PLATFORM_API void registryAdd(const RegistryEntry& entry);
// Removes the entry of clsid; false when there was none.
PLATFORM_API bool registryRemove(const Guid& clsid);
PLATFORM_API std::vector<RegistryEntry> registryEntries();
PLATFORM_API std::optional<RegistryEntry> registryFind(const Guid& clsid);
PLATFORM_API std::optional<RegistryEntry> registryFindByName(const std::string& name);

}  // namespace platform
