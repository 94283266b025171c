#pragma once
#include <cstdint>
#include <vector>

#include "platform/export.h"
#include "platform/ref.h"
#include "platform/resources.h"

namespace platform {

// The platform's standard picture object.
struct IPictureDisp : IUnknown {
    DD_IID("7bf80981-bf32-101a-8bbb-00aa00300cab");
    virtual int32_t Width() = 0;
    virtual int32_t Height() = 0;
    virtual int32_t BitsPerPixel() = 0;
    // Rows top to bottom, blue, green, red per pixel at 24 bits.
    virtual const std::vector<uint8_t>& Pixels() = 0;

protected:
    ~IPictureDisp() = default;
};

// A new picture object holding a copy of the icon.
PLATFORM_API Ref<IPictureDisp> createPictureFromIcon(const IconResource& icon);

}  // namespace platform
