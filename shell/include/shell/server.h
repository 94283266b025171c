#pragma once
// The server's book-keeping and resources, shared by the public classes and
// the exports of the server file.
#include "platform/resources.h"
#include "platform/server.h"

namespace dd {

// The module object: the two creatable classes, their live objects and locks.
platform::ServerModule& serverModule();

// The resource table: icons 100 and 101, string 1000, version, type library.
const platform::ResourceTable& resourceTable();

// Icon resource ids.
inline constexpr int32_t ManufacturerIconId = 100;
inline constexpr int32_t DeviceIconId = 101;
inline constexpr int32_t ManufacturerNameStringId = 1000;

}  // namespace dd
