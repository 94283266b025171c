#pragma once
// A constant hash index over a fixed list of names: the position of a name in
// the list, found in constant time. Names compare exactly (every byte, length
// included); the list must hold each name once, which the build checks.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dd {

template <size_t N>
class NameIndex {
public:
    static constexpr int NotFound = -1;

    consteval explicit NameIndex(const std::string_view (&names)[N]) : names_(names) {
        static_assert(N < UINT16_MAX);
        for (size_t i = 0; i < N; ++i) {
            size_t s = hash(names[i]) & Mask;
            while (slots_[s] != 0) {
                if (names[slots_[s] - 1] == names[i]) throw "name listed twice";
                s = (s + 1) & Mask;
            }
            slots_[s] = uint16_t(i + 1);
        }
    }

    // Position of name in the list (0-based), or NotFound.
    constexpr int find(std::string_view name) const {
        for (size_t s = hash(name) & Mask; slots_[s] != 0; s = (s + 1) & Mask)
            if (names_[slots_[s] - 1] == name) return slots_[s] - 1;
        return NotFound;
    }

    static constexpr size_t size() { return N; }

private:
    // At most half the slots are taken, so probe runs stay short.
    static constexpr size_t Slots = std::bit_ceil(2 * N);
    static constexpr size_t Mask = Slots - 1;

    // FNV-1a over the bytes of the name.
    static constexpr uint32_t hash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
        return h;
    }

    const std::string_view* names_;
    std::array<uint16_t, Slots> slots_{};  // position + 1; 0 is free
};

}  // namespace dd
