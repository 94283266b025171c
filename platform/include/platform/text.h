#pragma once
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// The platform's automation text, held as UTF-8. A null text (no text at all)
// differs from the empty text, although both read as "".
class Text {
public:
    Text() = default;  // null
    Text(const char* s) : s_(s ? s : ""), null_(s == nullptr) {}
    Text(std::string s) : s_(std::move(s)), null_(false) {}
    Text(std::string_view s) : s_(s), null_(false) {}

    static Text null() { return Text(); }

    bool isNull() const { return null_; }
    bool empty() const { return s_.empty(); }
    const std::string& str() const { return s_; }
    const char* c_str() const { return s_.c_str(); }
    size_t size() const { return s_.size(); }

    // Exact comparison of the characters: letter case counts, nothing is trimmed.
    // A null text reads as empty, as the platform's comparison does.
    friend bool operator==(const Text& a, const Text& b) { return a.s_ == b.s_; }
    friend bool operator==(const Text& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator<(const Text& a, const Text& b) { return a.s_ < b.s_; }

private:
    std::string s_;
    bool null_ = true;
};

}  // namespace platform
