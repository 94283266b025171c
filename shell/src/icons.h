#pragma once
// The server's two icons, drawn at compile time: rows top to bottom, each
// pixel blue, green, red.
#include <array>
#include <cstdint>

namespace dd::icons {

struct Rgb {
    uint8_t r, g, b;
};

template <int W, int H>
struct Canvas {
    static constexpr int width = W;
    static constexpr int height = H;
    std::array<uint8_t, W * H * 3> pixels{};

    constexpr void set(int x, int y, Rgb c) {
        auto i = size_t(y * W + x) * 3;
        pixels[i] = c.b;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.r;
    }
    // Fills [x0, x1) x [y0, y1).
    constexpr void rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    }
};

constexpr Rgb White{255, 255, 255};
constexpr Rgb Navy{24, 64, 140};
constexpr Rgb LightGrey{226, 230, 234};
constexpr Rgb Steel{110, 118, 128};
constexpr Rgb Blue{30, 110, 210};
constexpr Rgb Display{120, 200, 120};

// The maker: a white plus on a navy tile.
constexpr Canvas<32, 32> manufacturer() {
    Canvas<32, 32> c;
    c.rect(0, 0, 32, 32, Navy);
    c.rect(13, 5, 19, 27, White);
    c.rect(5, 13, 27, 19, White);
    return c;
}

// The device: a transmitter head on a pipe, with the flow arrow.
constexpr Canvas<48, 48> device() {
    Canvas<48, 48> c;
    c.rect(0, 0, 48, 48, LightGrey);
    c.rect(14, 6, 34, 20, Navy);        // head
    c.rect(17, 9, 31, 15, Display);     // display
    c.rect(21, 20, 27, 24, Steel);      // neck
    c.rect(2, 24, 46, 34, Steel);       // pipe
    c.rect(8, 28, 30, 30, Blue);        // arrow shaft
    for (int dx = 0; dx < 8; ++dx)      // arrow head
        c.rect(30 + dx, 25 + dx / 2, 31 + dx, 33 - dx / 2, Blue);
    return c;
}

inline constexpr auto manufacturerIcon = manufacturer();
inline constexpr auto deviceIcon = device();

}  // namespace dd::icons
