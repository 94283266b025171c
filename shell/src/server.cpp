// The server module with its two classes, and the resource table.
#include "shell/server.h"

#include "icons.h"
#include "shell/device_identity.h"
#include "shell/public_classes.h"
#include "shell/server_ids.h"

namespace dd {
namespace {

// Any exception from construction or QueryInterface becomes E_FAIL, so none leaves the factory.
template <class T>
platform::HResult createObject(const platform::Guid& iid, void** out) {
    try {
        return platform::make<T>()->QueryInterface(iid, out);
    } catch (...) {
        return platform::E_FAIL;
    }
}

// Each exported class pairs its id and name with the shared threading model and its factory.
constexpr platform::ServerClass classes[] = {
    {ids::KernelInformation, KernelInformationClassName, ThreadingModel, &createObject<KernelInformation>},
    {ids::DDDataModel, DDDataModelClassName, ThreadingModel, &createObject<DDDataModel>},
};

// Any address inside this file's module names the module.
const char moduleAnchor = 0;

// Both icons are described as 24 bits per pixel and point at the compile-time pixel arrays from
// icons.h.
constexpr platform::IconResource iconResources[] = {
    {ManufacturerIconId, icons::manufacturerIcon.width, icons::manufacturerIcon.height, 24,
     icons::manufacturerIcon.pixels.data(), icons::manufacturerIcon.pixels.size()},
    {DeviceIconId, icons::deviceIcon.width, icons::deviceIcon.height, 24, icons::deviceIcon.pixels.data(),
     icons::deviceIcon.pixels.size()},
};

constexpr platform::StringResource stringResources[] = {
    {ManufacturerNameStringId, identity::ManufacturerNameCapitals},
};

// Key and value pairs that versionString searches by exact key.
constexpr platform::VersionString versionStrings[] = {
    {"CompanyName", identity::ManufacturerName},
    {"FileVersion", identity::FileVersionText},
    {"InternalName", TypeLibraryName},
    {"OriginalFilename", ServerFileName},
    {"ProductName", identity::DeviceName},
    {"ProductVersion", identity::ProductVersionText},
    {"OLESelfRegister", ""},
};

constexpr platform::VersionResource versionResource = {
    {1, 4, 188, 39}, {1, 4, 0, 188}, "DLL", "32-bit Windows", 0, 0x0409, 1200, versionStrings, std::size(versionStrings),
};

// Brings together icons, strings, version resource and type library, and pictureOf and
// versionString read from it.
constexpr platform::ResourceTable resources = {
    iconResources, std::size(iconResources), stringResources, std::size(stringResources), &versionResource, &TypeLibrary,
};

}  // namespace

platform::ServerModule& serverModule() {
    // Built on first call and then shared by every later call.
    static platform::ServerModule module(classes, std::size(classes), &moduleAnchor);
    return module;
}

const platform::ResourceTable& resourceTable() { return resources; }

}  // namespace dd
