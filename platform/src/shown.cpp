#include "platform/shown.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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

namespace {

// The length of the well-formed UTF-8 character that starts at i, 0 when none
// does (a stray or cut continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF).
size_t utf8Length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    size_t length;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else return 0;
    if (i + length > text.size() || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

namespace {

// A run of bytes in single quotes, each ' as '\''.
std::string singleQuoted(std::string_view bytes) {
    std::string out = "'";
    for (const char byte : bytes) out += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
    return out + "'";
}

}  // namespace

std::optional<std::string> shellQuoted(std::string_view word) {
    auto plain = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_@%+=:,./-").find(char(c)) != std::string_view::npos;
    };
    // The bytes of each character, and whether a shell's single quotes hold
    // it as it prints: printable ASCII, and UTF-8 beyond it but for C1.
    std::vector<std::pair<std::string_view, bool>> characters;
    bool allPlain = !word.empty() && word.front() != '=', allRaw = true;
    for (size_t i = 0; i < word.size();) {
        const auto c = static_cast<unsigned char>(word[i]);
        const size_t length = utf8Length(word, i);
        const bool raw = length > 1 ? !isC1(word, i) : length == 1 && c >= 0x20 && c != 0x7F;
        characters.emplace_back(word.substr(i, std::max<size_t>(length, 1)), raw);
        allPlain = allPlain && length == 1 && plain(c);
        allRaw = allRaw && raw;
        i += std::max<size_t>(length, 1);
    }
    if (allPlain) return std::string(word);
    if (allRaw) return singleQuoted(word);
    // Runs of printable characters in single quotes; the bytes between them
    // as "$(printf '\ooo...')", which every POSIX shell reads. A command
    // substitution drops the line breaks that end it: one that ends such a
    // run takes the next character along, and one that ends the word cannot
    // be given.
    std::string out;
    for (size_t k = 0; k < characters.size();) {
        std::string run;
        const bool raw = characters[k].second;
        for (; k < characters.size() && characters[k].second == raw; ++k) run += characters[k].first;
        if (raw) {
            out += singleQuoted(run);
            continue;
        }
        if (run.back() == '\n') {
            if (k == characters.size()) return std::nullopt;
            run += characters[k++].first;
        }
        out += "\"$(printf '";
        for (const char byte : run) {
            const auto b = static_cast<unsigned char>(byte);
            out += {'\\', char('0' + (b >> 6)), char('0' + ((b >> 3) & 7)), char('0' + (b & 7))};
        }
        out += "')\"";
    }
    return out;
}

std::optional<std::string> shellQuotedPath(std::string_view path) {
    return shellQuoted(!path.empty() && path.front() == '-' ? "./" + std::string(path) : std::string(path));
}

}  // namespace platform
