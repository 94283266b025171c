/*
 * Gives each creatable class of the host component library a fixed Guid class id, parsed from its
 * text form at compile time, since a constexpr variable must be initialised by a constant
 * expression. Code that makes a host object passes one of these ids to the platform's create call,
 * then queries the result for the interface it needs. Because the constants are inline, the header
 * can be included in many translation units and each id still has one shared definition.
 */
#pragma once
// Class ids of the host component library's creatable classes. The component
// creates its host objects by these ids through the platform's class table.
#include "platform/guid.h"

namespace host::clsid {

using platform::Guid;

// The requests fuzzer creates objects of this class directly as a new item reference, both as the
// Obj of a request whose kind has no items and as the object held by a Variant value.
inline constexpr Guid HostItemRef = Guid::parse("e33d4389-efa2-4875-a48f-a5ac2a5c00d4");
inline constexpr Guid HostItemRefList = Guid::parse("7a5fab08-ca95-4e3e-b433-a1f36d45e45c");
// Class ids are compared as values, so each one here must differ from every other; two classes
// sharing an id would leave a lookup by id unable to tell them apart.
inline constexpr Guid HostVariable = Guid::parse("8b784754-2836-4a3d-b617-c1288748a1db");
inline constexpr Guid HostCommand = Guid::parse("1945ccd7-bc22-4262-a5ff-64c546eace06");
inline constexpr Guid HostMenu = Guid::parse("4a234f06-3311-4aed-b911-316324f20e08");
inline constexpr Guid HostMethod = Guid::parse("4ff66103-6a52-4c9e-9d23-7a8ef032e394");
inline constexpr Guid HostRefreshRelation = Guid::parse("4bafa0f6-a9c0-40b4-aa77-212f24bd3a77");
inline constexpr Guid HostArray = Guid::parse("40de8618-d137-4d6d-9bcc-a957890835ab");
inline constexpr Guid HostCollection = Guid::parse("9b71e5b8-7283-4670-aa88-7d0cf90bcfb3");
inline constexpr Guid HostType = Guid::parse("d386bd0f-95f1-4621-bd8f-0932d5989684");
inline constexpr Guid HostEnumEntry = Guid::parse("7e7d454e-fc3c-41c4-a3c8-09f997de0d1f");
inline constexpr Guid HostBitEnumEntry = Guid::parse("aae6cc78-fb3f-40b1-80de-13f212b0a7f4");
inline constexpr Guid HostStatusClass = Guid::parse("ce64fb49-f691-4feb-bfd9-626e37b64bb1");
inline constexpr Guid HostOutputStatusList = Guid::parse("f3959201-f6ab-4400-bd58-3bbc1e1aec9d");
inline constexpr Guid HostOutputStatus = Guid::parse("812fd485-c0d5-4e2e-91d5-4ea6032100ab");
inline constexpr Guid HostIndexList = Guid::parse("180b7259-c3fe-48f3-b4e1-9e37956eb246");
inline constexpr Guid HostTransaction = Guid::parse("27e4488e-cb62-4ecd-b375-2b7395cc4c28");
inline constexpr Guid HostDataItemList = Guid::parse("49ec9b06-0855-4b7f-87b9-0186ba72454e");
inline constexpr Guid HostDataItem = Guid::parse("82e66baa-b94c-4324-b615-3b71c16f85b9");
inline constexpr Guid HostResponseCodeList = Guid::parse("a50a8cec-f4b3-432c-842d-77d58ff32383");
inline constexpr Guid HostResponseCode = Guid::parse("f3d545e5-c469-40aa-be00-fb0f82e2c09e");
inline constexpr Guid HostArrayElementList = Guid::parse("50f940d1-154b-49a7-aa7a-8df0488e9f8a");
inline constexpr Guid HostArrayElement = Guid::parse("3ff85e6d-15fe-4397-adc4-5c42464e7d59");
inline constexpr Guid HostCollectionMemberList = Guid::parse("f1250639-e445-46b8-8f6c-ae0aa665f6d8");
inline constexpr Guid HostCollectionMember = Guid::parse("592e13db-5724-445b-b90b-de0b059a9717");
inline constexpr Guid HostRelationRefList = Guid::parse("f83d8a89-57e0-4ede-b0d6-9c788639530b");
inline constexpr Guid HostMenuItemList = Guid::parse("e082609c-c83b-41c8-a641-224f7939fa25");
inline constexpr Guid HostMenuItem = Guid::parse("40b9117a-4673-4c0c-b770-c8f50b45027b");
inline constexpr Guid HostCharArray = Guid::parse("c377041a-445e-4c7c-965c-40c5b87f8d0f");

}  // namespace host::clsid
