#include "platform/shown.h"

namespace platform {

namespace {

// Whether a C1 character (U+0080 to U+009F: C2 80 to C2 9F) starts at i.
bool isC1(std::string_view text, size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

// prefix and the byte in two hexadecimal digits.
void appendEscape(std::string& out, const char* prefix, unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    out += prefix;
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

}  // namespace

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            appendEscape(out, "\\x", byte);
        } else if (isC1(text, i)) {
            appendEscape(out, "\\u00", static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string quotedInput(std::string_view text) {
    if (text.size() <= kQuotedInputLimit) return "'" + shownText(text) + "'";
    auto continuation = [&](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    size_t headEnd = 100, tailStart = text.size() - 50;
    for (int k = 0; k < 3 && continuation(headEnd); ++k) --headEnd;
    for (int k = 0; k < 3 && continuation(tailStart); ++k) ++tailStart;
    return "'" + shownText(text.substr(0, headEnd)) + "\xE2\x80\xA6" + shownText(text.substr(tailStart)) + "' (" +
           std::to_string(text.size()) + " bytes)";
}

std::string escapedDelAndC1(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        if (c == 0x7F) appendEscape(out, "\\u00", c);
        else if (isC1(json, i)) appendEscape(out, "\\u00", static_cast<unsigned char>(json[++i]));
        else out += char(c);
    }
    return out;
}

std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) appendEscape(out, "\\u00", c);
                else out += char(c);
        }
    }
    return escapedDelAndC1(out + "\"");
}

std::string shellQuoted(std::string_view word) {
    auto plain = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_@%+=:,./-").find(char(c)) != std::string_view::npos;
    };
    auto raw = [](unsigned char c) { return c >= 0x20 && c < 0x7F; };
    bool allPlain = !word.empty(), allRaw = true;
    for (const char byte : word) {
        allPlain = allPlain && plain(static_cast<unsigned char>(byte));
        allRaw = allRaw && raw(static_cast<unsigned char>(byte));
    }
    if (allPlain) return std::string(word);
    std::string out;
    if (allRaw) {
        out = "'";
        for (const char byte : word) out += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
        return out + "'";
    }
    out = "$'";
    for (const char byte : word) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\'' || c == '\\') out += {'\\', char(c)};
        else if (raw(c)) out += char(c);
        else appendEscape(out, "\\x", c);
    }
    return out + "'";
}

}  // namespace platform
