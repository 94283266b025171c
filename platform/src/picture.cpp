/*
 * Builds a picture object from an icon resource, copying its width, height, bit depth and pixel
 * bytes, so the object holds its own copies of them.
 */
#include "platform/picture.h"

#include "platform/object.h"

namespace platform {

namespace {

class Picture : public Object<Picture, IPictureDisp> {
public:
    explicit Picture(const IconResource& icon)
        : width_(icon.width),
          height_(icon.height),
          bits_(icon.bitsPerPixel),
          pixels_(icon.pixels, icon.pixels + (icon.pixels ? icon.size : 0)) {}

    int32_t Width() override { return width_; }
    int32_t Height() override { return height_; }
    int32_t BitsPerPixel() override { return bits_; }
    const std::vector<uint8_t>& Pixels() override { return pixels_; }

private:
    int32_t width_, height_, bits_;
    std::vector<uint8_t> pixels_;
};

}  // namespace

Ref<IPictureDisp> createPictureFromIcon(const IconResource& icon) { return make<Picture>(icon); }

}  // namespace platform
