#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/guid.h"

namespace platform {

// Read-only resources compiled into a server file. A server exports one
// table, the symbol "DllResources", that a host reads after loading it.

// One icon image: rows top to bottom, pixels blue, green, red (24 bits).
struct IconResource {
    int32_t id;
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    const uint8_t* pixels;
    size_t size;
};

struct StringResource {
    int32_t id;
    const char* text;
};

struct VersionString {
    const char* key;
    const char* value;
};

struct VersionResource {
    uint16_t fileVersion[4];
    uint16_t productVersion[4];
    const char* fileType;  // "DLL"
    const char* os;        // "32-bit Windows"
    uint32_t flags;
    uint16_t language;  // 0x0409 US English
    uint16_t codePage;  // 1200 Unicode
    const VersionString* strings;
    size_t stringCount;
};

struct TypeLibInterface {
    const char* name;
    Guid iid;
    bool isDefault;
};

struct TypeLibClass {
    const char* name;
    Guid clsid;
    bool creatable;
    const TypeLibInterface* interfaces;
    size_t interfaceCount;
};

struct TypeLibDescription {
    const char* name;
    Guid libid;
    uint16_t majorVersion;
    uint16_t minorVersion;
    const char* threading;  // "Apartment"
    const TypeLibClass* classes;
    size_t classCount;
};

struct ResourceTable {
    const IconResource* icons;
    size_t iconCount;
    const StringResource* strings;
    size_t stringCount;
    const VersionResource* version;
    const TypeLibDescription* typeLib;

    const IconResource* icon(int32_t id) const {
        for (size_t i = 0; i < iconCount; ++i)
            if (icons[i].id == id) return &icons[i];
        return nullptr;
    }
    const char* string(int32_t id) const {
        for (size_t i = 0; i < stringCount; ++i)
            if (strings[i].id == id) return strings[i].text;
        return nullptr;
    }
};

}  // namespace platform
