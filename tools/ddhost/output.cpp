/*
 * Turns arbitrary bytes into valid UTF-8 before they are printed. Utf8Repair is a byte-at-a-time
 * decoder: it holds back the start of a multi-byte character until the character is complete, and
 * writes U+FFFD in place of each ill-formed part. validUtf8 runs it over a string, and validJson
 * runs that over every string and key of a JSON value, which jsonText then dumps. Utf8StreamBuf
 * sends each byte written to it through one Utf8Repair, forwards the settled bytes to a sink
 * buffer, and records the first failure. Utf8Stream puts that buffer into an ostream on
 * construction and puts the original buffer back in finish.
 */
#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace ddhost {

using nlohmann::json;
using platform::Variant;

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

void Utf8Repair::put(unsigned char byte, std::string& out) {
    if (missing_ > 0) {
        // A continuation byte must lie in lo_..hi_. After the first one, the range widens back to
        // 80..BF. For example, E0 A0 80 completes a character, but E0 80 is cut short at 80.
        if (byte >= lo_ && byte <= hi_) {
            pending_ += char(byte);
            lo_ = 0x80;
            hi_ = 0xBF;
            if (--missing_ == 0) {
                out += pending_;
                pending_.clear();
            }
            return;
        }
        // Cut short: the beginning is replaced, the byte starts anew.
        out += kReplacement;
        pending_.clear();
        missing_ = 0;
    }
    if (byte < 0x80) {
        out += char(byte);
        return;
    }
    // The lead bytes of well-formed sequences and the range of the byte after each.
    int length = 0;
    lo_ = 0x80;
    hi_ = 0xBF;
    // C0 and C1 could only start overlong two-byte forms. Those two bytes, F5..FF and a lone
    // continuation byte 80..BF all leave length at 0.
    if (byte >= 0xC2 && byte <= 0xDF) {
        length = 2;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        length = 3;
        if (byte == 0xE0) lo_ = 0xA0;  // no overlong form
        if (byte == 0xED) hi_ = 0x9F;  // no surrogate
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        if (byte == 0xF0) lo_ = 0x90;  // no overlong form
        if (byte == 0xF4) hi_ = 0x8F;  // nothing beyond U+10FFFF
    }
    // Each such byte gets its own U+FFFD, so "\x80\x80" becomes two replacements.
    if (length == 0) {
        out += kReplacement;
        return;
    }
    pending_ = char(byte);
    missing_ = length - 1;
}

void Utf8Repair::finish(std::string& out) {
    if (missing_ > 0) out += kReplacement;
    pending_.clear();
    missing_ = 0;
}

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Utf8Repair repair;
    for (char c : text) repair.put(static_cast<unsigned char>(c), out);
    repair.finish(out);
    return out;
}

// The repaired text is always valid, so it can equal the input only when the input was already
// valid.
bool isValidUtf8(std::string_view text) { return validUtf8(text) == text; }

json validJson(const json& j) {
    switch (j.type()) {
        case json::value_t::string: {
            const auto& s = j.get_ref<const std::string&>();
            return isValidUtf8(s) ? j : json(validUtf8(s));
        }
        case json::value_t::array: {
            json out = json::array();
            for (const auto& e : j) out.push_back(validJson(e));
            return out;
        }
        case json::value_t::object: {
            json out = json::object();
            // Keys are repaired too. Two distinct invalid keys that repair to the same text
            // collide, and the one assigned later overwrites the other.
            for (auto it = j.begin(); it != j.end(); ++it) out[validUtf8(it.key())] = validJson(it.value());
            return out;
        }
        default: return j;
    }
}

std::string jsonText(const json& j, int indent) {
    // Replacing again is only a safeguard: validJson leaves nothing to replace.
    const std::string dumped = validJson(j).dump(indent, ' ', false, json::error_handler_t::replace);
    return platform::escapedDelAndC1(dumped);
}

std::string quotedText(std::string_view text) { return jsonText(json(std::string(text))); }

std::string shortenedArguments(std::string_view message, const std::vector<std::string>& arguments) {
    // Where the long arguments stand: the longest first where two start alike.
    std::vector<std::pair<size_t, size_t>> found;
    for (const auto& a : arguments) {
        if (a.size() <= kQuotedInputLimit) continue;
        // Each search resumes after the previous match ends, so overlapping occurrences of one
        // argument are not counted.
        for (size_t at = message.find(a); at != std::string_view::npos; at = message.find(a, at + a.size()))
            found.emplace_back(at, a.size());
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second > y.second;
    });
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::string out;
    size_t i = 0;
    // The message up to end, its long runs of non-blank bytes shortened.
    auto runsUpTo = [&](size_t end) {
        while (i < end) {
            size_t run = i;
            while (run < end && !blank(message[run])) ++run;
            std::string_view text = message.substr(i, run - i);
            out += text.size() > kQuotedInputLimit ? quotedInput(text) : std::string(text);
            for (i = run; i < end && blank(message[i]); ++i) out += message[i];
        }
    };
    for (const auto& [at, length] : found) {
        if (at < i) continue;  // within an argument shown already
        runsUpTo(at);
        out += quotedInput(message.substr(at, length));
        // Skips past the argument just shown, so any overlapping match found later is dropped by
        // the check above.
        i = at + length;
    }
    runsUpTo(message.size());
    return out;
}

Utf8StreamBuf::int_type Utf8StreamBuf::overflow(int_type c) {
    // A bare flush request writes nothing and reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize Utf8StreamBuf::xsputn(const char* s, std::streamsize n) {
    if (failed_) return 0;
    // Up to three bytes of an unfinished character may stay inside repair_, so output reaching the
    // sink can lag behind the input by that much.
    buffer_.clear();
    for (std::streamsize i = 0; i < n; ++i) repair_.put(static_cast<unsigned char>(s[i]), buffer_);
    // Reports either all n bytes taken or none, which makes the ostream set badbit on failure.
    return pass(buffer_) ? n : 0;
}

int Utf8StreamBuf::sync() {
    if (failed_) return -1;
    // Cleared first, so a sink that fails without setting errno records 0.
    errno = 0;
    if (sink_->pubsync() == 0) return 0;
    fail(errno);
    return -1;
}

bool Utf8StreamBuf::pass(const std::string& bytes) {
    auto size = static_cast<std::streamsize>(bytes.size());
    errno = 0;
    // A short write counts as a failure, the same as a refused one.
    if (sink_->sputn(bytes.data(), size) == size) return true;
    fail(errno);
    return false;
}

void Utf8StreamBuf::fail(int error) {
    failed_ = true;
    error_ = error;
}

bool Utf8StreamBuf::finish() {
    if (failed_) return false;
    buffer_.clear();
    repair_.finish(buffer_);
    // A cut-short character at the end becomes U+FFFD before the final flush.
    return pass(buffer_) && sync() == 0;
}

Utf8Stream::Utf8Stream(std::ostream& stream) : stream_(stream), original_(stream.rdbuf()), filter_(original_) {
    // Bytes already buffered in the original buffer go out before the swap, so they are not passed
    // through the filter.
    stream_.flush();
    stream_.rdbuf(&filter_);
}

Utf8Stream::~Utf8Stream() { finish(); }

bool Utf8Stream::finish() {
    // Later calls, including the one from the destructor, return the first result.
    if (finished_) return written_;
    finished_ = true;
    const bool bad = stream_.bad();  // a write refused before the flush
    stream_.flush();
    written_ = filter_.finish() && !bad;
    // Restored even on failure, so the stream never keeps pointing at filter_ after it is gone.
    stream_.rdbuf(original_);
    return written_;
}

}  // namespace ddhost
