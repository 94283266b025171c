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
#include <vector>

#include "platform/shown.h"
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
// valid UTF-8 first. Never throws for a text's bytes. No control character
// is left raw: DEL and the C1 characters (U+0080 to U+009F) are escaped as
// \u007f and \u0080 to \u009f, as JSON escapes the others.
std::string jsonText(const nlohmann::json& j, int indent = -1);
// A text as a JSON string: quoted, escaped, valid UTF-8.
std::string quotedText(std::string_view text);

// Messages and plain lines show and quote texts as the platform does.
using platform::kQuotedInputLimit;
using platform::quotedInput;
using platform::shownText;

// A message that repeats input (a command-line parser's): each of arguments
// longer than kQuotedInputLimit that stands in it whole, and each other run of
// non-blank bytes longer than that, shown as quotedInput shows it.
std::string shortenedArguments(std::string_view message, const std::vector<std::string>& arguments);

// A stream buffer that passes what it is given on to another one, made valid
// UTF-8. A character cut short at the end is replaced by finish(). Once the
// sink has refused a write or a flush, nothing more is passed on, so what
// reached the sink is never a text with a hole in it.
class Utf8StreamBuf : public std::streambuf {
public:
    explicit Utf8StreamBuf(std::streambuf* sink) : sink_(sink) {}
    // Passes on the end of the text and flushes the sink; false when anything
    // given did not reach it.
    bool finish();
    bool failed() const { return failed_; }
    // errno when the sink first failed; 0 when the sink gave no reason.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool pass(const std::string& bytes);
    void fail(int error);

    std::streambuf* sink_;
    Utf8Repair repair_;
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

// Makes a stream print valid UTF-8 until finish() or its end.
class Utf8Stream {
public:
    explicit Utf8Stream(std::ostream& stream);
    ~Utf8Stream();
    Utf8Stream(const Utf8Stream&) = delete;
    Utf8Stream& operator=(const Utf8Stream&) = delete;

    // Flushes all that was written through the stream on to where it goes
    // and gives the stream its own buffer back; false when any of it did not
    // get there (error() tells why). Only the first call does anything.
    bool finish();
    int error() const { return filter_.error(); }

private:
    std::ostream& stream_;
    std::streambuf* original_;
    Utf8StreamBuf filter_;
    bool finished_ = false;
    bool written_ = true;
};

}  // namespace ddhost
