/*
 * Holds a 128-bit id as 16 bytes in text order and converts it to and from the dashed 36-character
 * text: parse works on literals at compile time, tryParse on runtime text, and str writes
 * lowercase text.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace platform {

// A 128-bit class or interface id, written "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
struct Guid {
    std::array<uint8_t, 16> bytes{};

    // Throws a string literal on a non-hex character, so a bad literal passed to parse in a
    // constant expression fails to compile; 'C' gives 12.
    static constexpr uint8_t hexDigit(char c) {
        return c >= '0' && c <= '9'   ? uint8_t(c - '0')
               : c >= 'a' && c <= 'f' ? uint8_t(c - 'a' + 10)
               : c >= 'A' && c <= 'F' ? uint8_t(c - 'A' + 10)
                                      : throw "bad hex digit in guid";
    }

    static constexpr Guid parse(const char (&s)[37]) {
        Guid g;
        int n = 0;
        for (int i = 0; i < 36;) {
            // Dashes are skipped wherever they stand and only the pair count is checked; an odd
            // digit count reaches the closing NUL, which throws.
            if (s[i] == '-') { ++i; continue; }
            g.bytes[n++] = uint8_t(hexDigit(s[i]) << 4 | hexDigit(s[i + 1]));
            i += 2;
        }
        return n == 16 ? g : throw "bad guid length";
    }

    std::string str() const {
        static const char* hex = "0123456789abcdef";
        std::string out;
        for (int i = 0; i < 16; ++i) {
            // A dash before bytes 4, 6, 8 and 10 gives the 8-4-4-4-12 grouping; byte 0xab writes
            // "ab".
            if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
            out += hex[bytes[i] >> 4];
            out += hex[bytes[i] & 15];
        }
        return out;
    }

    // Parses a runtime text; returns false when it is no guid.
    static bool tryParse(const std::string& s, Guid& out) {
        if (s.size() != 36) return false;
        int n = 0;
        for (size_t i = 0; i < 36;) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                if (s[i] != '-') return false;
                ++i;
                continue;
            }
            auto ok = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
            // Both characters are checked first so hexDigit never throws here; out may already
            // hold earlier bytes when false is returned.
            if (!ok(s[i]) || !ok(s[i + 1])) return false;
            out.bytes[n++] = uint8_t(hexDigit(s[i]) << 4 | hexDigit(s[i + 1]));
            i += 2;
        }
        return true;
    }

    friend constexpr bool operator==(const Guid& a, const Guid& b) { return a.bytes == b.bytes; }
    friend constexpr bool operator<(const Guid& a, const Guid& b) { return a.bytes < b.bytes; }
};

}  // namespace platform

// Declares the interface id of an interface: DD_IID("....") inside the interface.
#define DD_IID(text) static constexpr ::platform::Guid iid = ::platform::Guid::parse(text)
