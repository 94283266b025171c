/*
 * Answers the host's questions about the device server. Icons come from the compiled resource
 * table as pictures, and names come from the identity constants. A fixed table maps standard menu
 * ids to description menu names. The server path is found from an address inside the module, and
 * the local version is read from the version resource's strings.
 */
#include <string>

#include "platform/error.h"
#include "platform/module.h"
#include "platform/picture.h"
#include "shell/device_identity.h"
#include "shell/public_classes.h"
#include "shell/server_ids.h"

namespace dd {
namespace {

// Names of the description's menus that the host's standard menu commands
// open, by menu id 1 to 12; ids 7 to 10 have the empty name.
constexpr const char* standardMenus[] = {
    "UPLOAD_MENU_DTM", "menu_Print_Offline", "menu_Print_Online", "menuObserveTrend", "menuObserveTrend",
    "__XLQ__status_display", "", "", "", "", "menu_Simulation", "__XLQ__connection_menu",
};

// An id missing from the resource table raises object-not-set. Otherwise the icon is turned into a
// picture.
Ref<platform::IPictureDisp> pictureOf(int32_t iconId) {
    const platform::IconResource* icon = resourceTable().icon(iconId);
    if (!icon) platform::raiseObjectNotSet(TypeLibraryName);
    return platform::createPictureFromIcon(*icon);
}

// Linear search by exact key. An unknown key gives the empty string.
const char* versionString(const char* key) {
    const platform::VersionResource& version = *resourceTable().version;
    for (size_t i = 0; i < version.stringCount; ++i)
        if (std::string(version.strings[i].key) == key) return version.strings[i].value;
    return "";
}

// An address inside the server file.
const char serverAnchor = 0;

}  // namespace

Ref<platform::IPictureDisp> KernelInformation::ManufacturerIcon() { return pictureOf(ManufacturerIconId); }
Text KernelInformation::ManufacturerName() { return identity::ManufacturerName; }
Ref<platform::IPictureDisp> KernelInformation::DeviceIcon() { return pictureOf(DeviceIconId); }
Text KernelInformation::DeviceName() { return identity::DeviceName; }
Text KernelInformation::DeviceDescription() { return identity::DeviceDescription; }
Text KernelInformation::ExternalHelpFile() { return Text(""); }

Text KernelInformation::StdMenuEntry(int32_t menuId) {
    // Ids outside 1 to 12 give the null text. Ids 7 to 10 give an empty name, which is different
    // from null. For example, id 11 gives "menu_Simulation".
    if (menuId < 1 || menuId > int32_t(std::size(standardMenus))) return Text::null();
    return standardMenus[menuId - 1];
}

// No extended menu has a name: every id gives the null text.
Text KernelInformation::ExtMenuEntry(int32_t) { return Text::null(); }

void KernelInformation::GetExtMenuDescription(int32_t, int32_t&, Text&, Text&) {}

// The module holding serverAnchor decides the folder.
Text KernelInformation::ServerPath() { return platform::moduleFolder(&serverAnchor); }
Text KernelInformation::ServerName() { return ServerFileName; }
// Puts a single space before the product version text.
Text KernelInformation::GetLocalVersion() { return " " + std::string(versionString("ProductVersion")); }

}  // namespace dd
