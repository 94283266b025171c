#pragma once
// Identity of the server file: class ids, names and the type-library
// description of its two public classes.
#include "host/component.h"
#include "platform/resources.h"

namespace dd {

using platform::Guid;

// The server file's name; the type library carries it without the extension.
inline constexpr char ServerFileName[] = "XLQVTN_D11510201A.dll";
inline constexpr char TypeLibraryName[] = "XLQVTN_D11510201A";

namespace ids {
inline constexpr Guid KernelInformation = Guid::parse("4c8ea520-f842-47a0-88c1-6bbe69eb4765");
inline constexpr Guid DDDataModel = Guid::parse("a595b83b-e67c-4451-880c-fc98736b6f36");
inline constexpr Guid TypeLibrary = Guid::parse("9744d8b8-5b4a-4602-819d-c677528e7016");
// The empty default interfaces _KernelInformation and _DDDataModel.
inline constexpr Guid KernelInformationDefault = Guid::parse("68079da3-7c64-4917-afe0-e23c17719db0");
inline constexpr Guid DDDataModelDefault = Guid::parse("a1e44ed2-70d0-4c19-bc97-1c999c09347e");
}  // namespace ids

// Class names, as the registry lists them.
inline constexpr char KernelInformationClassName[] = "XLQVTN_D11510201A.KernelInformation";
inline constexpr char DDDataModelClassName[] = "XLQVTN_D11510201A.DDDataModel";
inline constexpr char ThreadingModel[] = "Apartment";

inline constexpr platform::TypeLibInterface KernelInformationInterfaces[] = {
    {"_KernelInformation", ids::KernelInformationDefault, true},
    {"IKernelInformation", host::IKernelInformation::iid, false},
};
inline constexpr platform::TypeLibInterface DDDataModelInterfaces[] = {
    {"_DDDataModel", ids::DDDataModelDefault, true},
    {"IDDDataModel", host::IDDDataModel::iid, false},
};
inline constexpr platform::TypeLibClass TypeLibraryClasses[] = {
    {"KernelInformation", ids::KernelInformation, true, KernelInformationInterfaces, 2},
    {"DDDataModel", ids::DDDataModel, true, DDDataModelInterfaces, 2},
};
inline constexpr platform::TypeLibDescription TypeLibrary = {
    TypeLibraryName, ids::TypeLibrary, 1, 0, ThreadingModel, TypeLibraryClasses, 2,
};

}  // namespace dd
