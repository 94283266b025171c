#pragma once
// The device's identity texts, shared by KernelInformation and the resources.

namespace dd::identity {

inline constexpr char ManufacturerName[] = "Velmora+Tarvik";
inline constexpr char ManufacturerNameCapitals[] = "VELMORA+TARVIK";
inline constexpr char DeviceName[] = "Fluvant / 83 / V1.02.0x";
inline constexpr char DeviceDescription[] = "Flow (Coriolis - Mass)";
inline constexpr char FileVersionText[] = "1.04.0188";
inline constexpr char ProductVersionText[] = "1.4.188.39";

}  // namespace dd::identity
