#pragma once
// What ddhost prints is UTF-8. A text that is not (a name from the command
// line, a value, a text the component replied) prints with each ill-formed
// sequence of bytes replaced by U+FFFD: a byte that starts no character, or
// the bytes of a character cut short (its maximal valid beginning).
#include <nlohmann/json.hpp>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/variant.h"

namespace ddhost {

// Replaces ill-formed sequences as it is fed, byte by byte.
class Utf8Repair {
public:
    // Appends the bytes that are decided to out.
    void put(unsigned char byte, std::string& out);
    // The end of the text: a character cut short is replaced.
    void finish(std::string& out);

private:
    std::string pending_;  // the beginning of a character
    int missing_ = 0;      // its bytes still to come
    unsigned char lo_ = 0, hi_ = 0;  // the range of the next one
};

std::string validUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// The value with every text and key made valid UTF-8.
nlohmann::json validJson(const nlohmann::json& j);
// The JSON text of a value (indent as for nlohmann's dump), its texts made
// valid UTF-8 first. Never throws for a text's bytes.
std::string jsonText(const nlohmann::json& j, int indent = -1);
// A text as a JSON string: quoted, escaped, valid UTF-8.
std::string quotedText(std::string_view text);

// A stream buffer that passes what it is given on to another one, made valid
// UTF-8. A character cut short at the end is replaced by finish().
class Utf8StreamBuf : public std::streambuf {
public:
    explicit Utf8StreamBuf(std::streambuf* sink) : sink_(sink) {}
    void finish();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    std::streambuf* sink_;
    Utf8Repair repair_;
    std::string buffer_;
};

// Makes a stream print valid UTF-8 for as long as it lives.
class Utf8Stream {
public:
    explicit Utf8Stream(std::ostream& stream);
    ~Utf8Stream();
    Utf8Stream(const Utf8Stream&) = delete;
    Utf8Stream& operator=(const Utf8Stream&) = delete;

private:
    std::ostream& stream_;
    std::streambuf* original_;
    Utf8StreamBuf filter_;
};

}  // namespace ddhost
