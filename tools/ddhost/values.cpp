/*
 * Turns command-line options and a values file into typed values. Each option parser checks the
 * option's shape first. Numbers go through parseNumber, which yields a 32-bit integer for a whole
 * number in range and a Double otherwise, and throws UsageError when a Double would overflow or
 * round to 0. within prefixes errors raised inside with the option text. readValuesFile reads
 * through BoundedFileBuf, which stops at a size limit, a NUL byte or a failed read, and feeds
 * nlohmann's SAX parser through ValuesReader. ValuesReader accepts a single flat object of scalar
 * values with distinct names. A problem met while reading is reported in preference to the
 * parser's message.
 */
#include "values.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <set>
#include <streambuf>

#include "platform/fd.h"

#include "output.h"

namespace ddhost {

using platform::Variant;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// One or more ASCII letters, digits or underscores; a leading digit is allowed.
bool validName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!isAlnum(c) && c != '_') return false;
    return true;
}

// Rethrows a UsageError from f with context before its message.
template <class F>
auto within(const std::string& context, F&& f) {
    // The return type is deduced from f. Only UsageError gets the prefix; other exceptions pass
    // through unchanged.
    try {
        return f();
    } catch (const UsageError& e) {
        throw UsageError(context + ": " + e.what());
    }
}

// A whole number from min to max, as parseNumber reads it.
int32_t integerIn(std::string_view text, int32_t min, int32_t max, const std::string& what) {
    std::optional<Variant> v = parseNumber(text);
    // A number written with a fraction or exponent, such as 1.0 or 1e2, comes back as a Double and
    // is refused here. Range errors thrown by parseNumber propagate as they are.
    if (!v || v->type() != platform::VarType::Long || v->asLong() < min || v->asLong() > max)
        throw UsageError(quotedInput(text) + " is no " + what + " (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    return v->asLong();
}

// The parser's message with the input it quotes, the token it read last,
// quoted as quotedInput quotes it; the parser's own words around it, quoted
// too, stay as they are. Without the token, it is found where the parser
// puts it: after "last read: ", before a closing "; expected ..." if any.
std::string parserMessage(const std::string& what, const std::optional<std::string>& token = std::nullopt) {
    // The opening quote is part of the marker, so a match points just past it.
    constexpr std::string_view lastRead = "last read: '";
    size_t start = std::string::npos, end = std::string::npos;
    if (token) {
        const std::string quoted = "'" + *token + "'";
        size_t at = what.find(std::string(lastRead) + *token + "'");
        // The token is preferred right after the marker, with at moved back onto the opening
        // quote. Otherwise the last quoted occurrence of the token is used. For "...; last read:
        // 'tru'; expected ..." with token "tru", start is just past that quote and end lands on
        // the closing one.
        at = at != std::string::npos ? at + lastRead.size() - 1 : what.rfind(quoted);
        if (at == std::string::npos) return what;
        start = at + 1;
        end = start + token->size();
    } else if (size_t at = what.find(lastRead); at != std::string::npos) {
        start = at + lastRead.size();
        const size_t expected = what.rfind("'; expected ");
        // With no "; expected" tail, the closing quote must be the last character of the message.
        end = expected != std::string::npos && expected >= start ? expected : what.size() - 1;
        if (end < start || what[end] != '\'') return what;
    } else {
        // Falls back to the text between the first and the last single quote.
        start = what.find('\'');
        end = what.rfind('\'');
        if (start == std::string::npos || end == start) return what;
        ++start;
    }
    // Both original quote characters are dropped; quotedInput's rendering stands in their place.
    return what.substr(0, start - 1) + quotedInput(std::string_view(what).substr(start, end - start)) + what.substr(end + 1);
}

// 0..32767 is the full non-negative range of int16_t, so the cast cannot wrap.
int16_t commandNumber(std::string_view text) { return int16_t(integerIn(text, 0, 32767, "command number")); }

int16_t transactionNumber(std::string_view text) { return int16_t(integerIn(text, 0, 32767, "transaction number")); }

// Reads a values file through the parser's events, so that a number arrives
// as its text and a name seen before is noticed.
class ValuesReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ValuesReader(std::string fileName) : file_(std::move(fileName)) {}

    std::vector<Assignment> values;
    std::optional<std::string> failure;

    bool null() override { return add(Variant()); }
    bool boolean(bool b) override { return add(Variant::boolean(b)); }
    // Integers go through their decimal text, so they are typed exactly as on the command line.
    // For example, 3000000000 becomes a Double.
    bool number_integer(number_integer_t v) override { return addNumber(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return addNumber(std::to_string(v)); }
    // The source text is used rather than the parsed double, so parseNumber's overflow and
    // underflow checks apply.
    bool number_float(number_float_t, const string_t& text) override { return addNumber(text); }
    bool string(string_t& s) override {
        // The strings "@null", "@nan", "@inf" and "@-inf" become special values; every other
        // string stays text.
        std::optional<Variant> special = specialValue(s);
        return add(special ? *special : Variant(s));
    }
    bool binary(binary_t&) override { return notAValue(); }
    bool start_object(std::size_t) override {
        // depth_ is only ever 0 or 1, so any nested object is refused.
        if (depth_ > 0) return notAValue();
        depth_ = 1;
        return true;
    }
    bool key(string_t& name) override {
        if (!validName(name)) return fail("values file " + quotedInput(file_) + ": " + quotedInput(name) + " is no variable name");
        if (!seen_.insert(name).second)
            return fail("values file " + quotedInput(file_) + ": " + quotedInput(name) + " appears more than once");
        key_ = name;
        return true;
    }
    bool end_object() override {
        depth_ = 0;
        return true;
    }
    // Returning false stops the parse, so end_array is never reached with an array accepted.
    bool start_array(std::size_t) override { return notAValue(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        // A number too large for the parser's double: said as parseNumber says it.
        if (e.id == 406 && depth_ > 0) static_cast<void>(addNumber(token));  // it fails, its reason kept
        return fail("values file " + quotedInput(file_) + " is no JSON: " + parserMessage(e.what(), token));
    }

private:
    bool fail(std::string message) {
        // The first reason wins, because a failing value is followed by the parser's own error.
        if (!failure) failure = std::move(message);
        return false;
    }
    bool notAValue() {
        // Distinguishes a top-level value, such as a file holding 5 or [], from a bad value inside
        // the object.
        if (depth_ == 0) return fail("values file " + quotedInput(file_) + " must hold one JSON object");
        return fail("values file " + quotedInput(file_) + ": the value of " + quotedInput(key_) +
                    " is neither number, text, Boolean nor null");
    }
    bool add(Variant v) {
        if (depth_ == 0) return notAValue();
        // key_ is the name that key() accepted just before this value.
        values.emplace_back(key_, std::move(v));
        return true;
    }
    bool addNumber(const std::string& text) {
        try {
            std::optional<Variant> v = parseNumber(text);
            if (!v) return fail("values file " + quotedInput(file_) + ": the value of " + quotedInput(key_) + " is no number");
            return add(*v);
        } catch (const UsageError& e) {
            return fail("values file " + quotedInput(file_) + ": the value of " + quotedInput(key_) + ": " + e.what());
        }
    }

    std::string file_;
    int depth_ = 0;
    std::string key_;
    std::set<std::string> seen_;
};

// The bytes of a file as a stream, read as the parser asks for them, up to a
// limit: past it, at a NUL byte (which the parser would take for the end) or
// after a failed read, the stream ends and says why. A NUL byte or the limit
// seen ahead in a chunk read counts only once the parser reaches it: input
// it refuses before is refused for what it is.
class BoundedFileBuf : public std::streambuf {
public:
    BoundedFileBuf(int fd, size_t limit) : fd_(fd), limit_(limit) {}

    int error() const { return error_; }          // errno of a failed read, or 0
    bool tooLarge() const { return reached_ && end_ == End::TooLarge; }  // the file holds more than limit bytes
    // The offset of a NUL byte the parser reached.
    std::optional<size_t> nulAt() const { return reached_ && end_ == End::Nul ? std::optional(total_) : std::nullopt; }

protected:
    int_type underflow() override {
        // A chunk is read only once the current one is used up and no end has been recorded. After
        // an end, every call returns eof.
        if (gptr() == egptr() && end_ == End::None) fill();
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        // Set only when the parser asks past the last byte passed on. A limit or NUL seen ahead is
        // therefore ignored if the parser stopped earlier on its own error.
        reached_ = true;
        return traits_type::eof();
    }

private:
    // What ends the stream.
    enum class End { None, Input, Failed, TooLarge, Nul };

    // Reads the next chunk, up to the limit or a NUL byte.
    void fill() {
        ssize_t n;
        do n = ::read(fd_, buffer_, sizeof buffer_);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            // A return of 0 means end of file, and error_ stays 0.
            error_ = n < 0 ? errno : 0;
            end_ = n < 0 ? End::Failed : End::Input;
            return;
        }
        size_t take = size_t(n);
        // total_ never exceeds limit_, so the subtraction cannot wrap. With limit 100, total_ 90
        // and 30 bytes read, take becomes 10 and the stream ends as TooLarge. A file exactly at
        // the limit instead ends with a read of 0.
        if (take > limit_ - total_) {
            take = limit_ - total_;
            end_ = End::TooLarge;
        }
        // The search covers only the bytes taken, so a NUL lying past the limit still reports
        // TooLarge.
        if (const void* nul = std::memchr(buffer_, 0, take)) {
            // Only the bytes before the NUL are passed on, so total_ becomes the NUL's offset in
            // the file, which nulAt reports.
            take = size_t(static_cast<const char*>(nul) - buffer_);
            end_ = End::Nul;
        }
        total_ += take;
        setg(buffer_, buffer_, buffer_ + take);
    }

    int fd_;
    size_t limit_;
    size_t total_ = 0;  // the bytes passed on
    int error_ = 0;
    End end_ = End::None;
    bool reached_ = false;  // the parser has met the end
    char buffer_[65536];
};

// A limit said in MiB where it is a whole number of them.
std::string sizeText(size_t bytes) {
    constexpr size_t MiB = size_t(1) << 20;
    // For example, 1048576 gives "1 MiB", while 1500000 and 0 are given in bytes.
    return bytes % MiB == 0 && bytes > 0 ? std::to_string(bytes / MiB) + " MiB" : std::to_string(bytes) + " bytes";
}

}  // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Folds only ASCII letters; other bytes must match exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::optional<Variant> parseNumber(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t intStart = i;
    while (i < n && isDigit(text[i])) ++i;
    const size_t intDigits = i - intStart;
    size_t fracStart = i, fracDigits = 0;
    bool fraction = false, exponent = false;
    if (i < n && text[i] == '.') {
        fraction = true;
        fracStart = ++i;
        while (i < n && isDigit(text[i])) ++i;
        fracDigits = i - fracStart;
    }
    // At least one digit is required before or after the point: "5." and ".5" are numbers, while
    // "." and "+" are not.
    if (intDigits + fracDigits == 0) return std::nullopt;
    long long exp = 0;  // saturates: only its sign matters beyond any double's range
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        exponent = true;
        ++i;
        bool negativeExp = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExp = text[i++] == '-';
        const size_t expStart = i;
        for (; i < n && isDigit(text[i]); ++i)
            if (exp < 1'000'000'000) exp = exp * 10 + (text[i] - '0');
        // An exponent marker with no digits, as in "1e" or "1e+", is no number.
        if (i == expStart) return std::nullopt;
        if (negativeExp) exp = -exp;
    }
    // Any trailing byte, such as a space or a letter, rejects the whole text.
    if (i != n) return std::nullopt;

    // Indexing text[0] is safe because at least one digit was found.
    std::string_view body = text.substr(text[0] == '+' ? 1 : 0);  // from_chars takes no plus sign
    const char* b = body.data();
    const char* e = b + body.size();
    if (!fraction && !exponent) {
        int64_t whole = 0;
        auto [p, ec] = std::from_chars(b, e, whole);
        // A whole number outside int32, or too long for int64, falls through and is read as a
        // Double.
        if (ec == std::errc() && p == e && whole >= std::numeric_limits<int32_t>::min() &&
            whole <= std::numeric_limits<int32_t>::max())
            return Variant(int32_t(whole));
    }
    // The decimal exponent of the first digit that is not 0, if any.
    std::optional<long long> magnitude;
    for (size_t k = 0; k < intDigits + fracDigits; ++k) {
        char d = k < intDigits ? text[intStart + k] : text[fracStart + (k - intDigits)];
        if (d != '0') {
            // For "0.05" the first nonzero digit has k 2, giving 1-1-2+0 = -2. For "123e2" it
            // gives 3-1-0+2 = 4. When every digit is 0, magnitude stays empty, so "0e999999" is
            // simply 0.
            magnitude = static_cast<long long>(intDigits) - 1 - static_cast<long long>(k) + exp;
            break;
        }
    }
    double d = 0;
    auto [p, ec] = std::from_chars(b, e, d, std::chars_format::general);
    // result_out_of_range does not say in which direction, so the sign of magnitude decides:
    // "1e400" has magnitude 400 and is huge, while "1e-400" is tiny. In range, an infinite result,
    // or a 0 from nonzero digits, is caught the same way.
    const bool huge = ec == std::errc::result_out_of_range ? magnitude && *magnitude > 0 : std::isinf(d);
    const bool tiny = ec == std::errc::result_out_of_range ? !huge : d == 0 && magnitude.has_value();
    if (huge) throw UsageError("the number " + quotedInput(text) + " is beyond the range of a Double");
    if (tiny) throw UsageError("the number " + quotedInput(text) + " is too close to 0 for a Double, which would make it 0");
    if (ec != std::errc() || p != e) return std::nullopt;
    return Variant(d);
}

std::optional<Variant> specialValue(std::string_view text) {
    // Exact, case-sensitive matches only.
    if (text == "@null") return Variant::null();
    if (text == "@nan") return Variant(std::numeric_limits<double>::quiet_NaN());
    if (text == "@inf") return Variant(std::numeric_limits<double>::infinity());
    if (text == "@-inf") return Variant(-std::numeric_limits<double>::infinity());
    return std::nullopt;
}

Variant parseValue(std::string_view text) {
    // An empty value is the default Variant, the same value a JSON null in a values file gives.
    if (text.empty()) return Variant();
    if (auto special = specialValue(text)) return *special;
    // Specials come first, then numbers, then text, so "12" is always a number and "@inf" never
    // text. parseNumber's range errors propagate from here.
    if (auto number = parseNumber(text)) return *number;
    return Variant(std::string(text));
}

Assignment parseSet(const std::string& arg) {
    // The first '=' splits the text, so the value may contain '=': "A=b=c" sets A to "b=c".
    auto eq = arg.find('=');
    if (eq == std::string::npos) throw UsageError("malformed --set " + quotedInput(arg) + ": expected VAR=VALUE");
    std::string name = arg.substr(0, eq);
    if (!validName(name)) throw UsageError("malformed --set " + quotedInput(arg) + ": " + quotedInput(name) + " is no variable name");
    return within("--set " + quotedInput(arg), [&] { return Assignment(name, parseValue(std::string_view(arg).substr(eq + 1))); });
}

std::vector<Assignment> parseValuesFile(std::istream& in, const std::string& fileName) {
    ValuesReader reader(fileName);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(in, &reader);
    } catch (const nlohmann::json::exception& e) {
        throw UsageError("values file " + quotedInput(fileName) + " is no JSON: " + parserMessage(e.what()));
    }
    if (reader.failure) throw UsageError(*reader.failure);
    if (!ok) throw UsageError("values file " + quotedInput(fileName) + " is no JSON");
    return std::move(reader.values);
}

std::vector<Assignment> readValuesFile(const std::string& path, size_t limit) {
    auto refuse = [&](int error) { return UsageError("cannot read values file " + quotedInput(path) + ": " + std::strerror(error)); };
    // O_CLOEXEC keeps the descriptor from being inherited by any child process.
    platform::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw refuse(errno);
    BoundedFileBuf buffer(fd.get(), limit);
    std::istream in(&buffer);
    // What the reading met comes before what the parser made of it.
    auto readingFailure = [&]() -> std::optional<UsageError> {
        if (buffer.error()) return refuse(buffer.error());
        if (buffer.nulAt())
            return UsageError("values file " + quotedInput(path) + " is no JSON: it holds a NUL byte at offset " +
                              std::to_string(*buffer.nulAt()));
        if (buffer.tooLarge()) return UsageError("values file " + quotedInput(path) + " is larger than " + sizeText(limit));
        return std::nullopt;
    };
    std::vector<Assignment> values;
    try {
        values = parseValuesFile(in, path);
    } catch (const UsageError&) {
        // A NUL byte, the limit or a failed read makes the parser fail too, but the reading
        // problem is its cause and is reported instead.
        if (auto failure = readingFailure()) throw *failure;
        throw;
    } catch (const std::bad_alloc&) {
        // Running out of memory while parsing is reported as a read failure with ENOMEM.
        throw refuse(ENOMEM);
    }
    // Checked after a successful parse as well, because the parser may have already met the
    // buffer's end.
    if (auto failure = readingFailure()) throw *failure;
    return values;
}

Respond parseRespond(const std::string& arg) {
    auto eq = arg.find('=');
    if (eq == std::string::npos) throw UsageError("malformed --respond " + quotedInput(arg) + ": expected CMD=CODE");
    return within("--respond " + quotedInput(arg), [&] {
        std::string_view a(arg);
        return Respond{commandNumber(a.substr(0, eq)), uint8_t(integerIn(a.substr(eq + 1), 0, 255, "response code"))};
    });
}

Reply parseReply(const std::string& arg) {
    auto colon = arg.find(':');
    // The search for '=' starts at the colon, so "7.2:X=a=b" gives command 7.2, name X and value
    // "a=b".
    auto eq = arg.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || eq == std::string::npos)
        throw UsageError("malformed --reply " + quotedInput(arg) + ": expected CMD[.TRANS]:VAR=VALUE");
    std::string_view a(arg);
    std::string_view command = a.substr(0, colon);
    std::string name = arg.substr(colon + 1, eq - colon - 1);
    if (!validName(name)) throw UsageError("malformed --reply " + quotedInput(arg) + ": " + quotedInput(name) + " is no variable name");
    return within("--reply " + quotedInput(arg), [&] {
        Reply r{0, std::nullopt, {}};
        // The optional ".TRANS" suffix is split off before the command number is read.
        if (auto dot = command.find('.'); dot != std::string_view::npos) {
            r.transaction = transactionNumber(command.substr(dot + 1));
            command = command.substr(0, dot);
        }
        r.command = commandNumber(command);
        r.value = Assignment(name, parseValue(a.substr(eq + 1)));
        return r;
    });
}

int32_t parseAbortAt(const std::string& arg) {
    return within("--abort-at " + quotedInput(arg),
                  [&] { return integerIn(arg, 1, std::numeric_limits<int32_t>::max(), "interaction number"); });
}

uint8_t parseDeviceStatus(const std::string& arg) {
    return within("--device-status " + quotedInput(arg), [&] { return uint8_t(integerIn(arg, 0, 255, "device status byte")); });
}

Variant parseAnswer(const std::string& arg) {
    return within("--answer " + quotedInput(arg), [&] { return parseValue(arg); });
}

void requireVariable(const std::string& name, const std::vector<std::string>& variables, const std::string& context) {
    std::vector<std::string> near;
    for (const auto& v : variables) {
        // An exact match returns at once. Case-insensitive matches only matter when no exact match
        // exists.
        if (v == name) return;
        if (sameIgnoringCase(v, name)) near.push_back(v);
    }
    throw UsageError(context + ": no variable named " + quotedInput(name) + " is registered" + didYouMean(near));
}

std::string didYouMean(const std::vector<std::string>& names) {
    std::string out;
    // With no names the result is empty. With one name it is " (did you mean N?)", and with three
    // it is " (did you mean A, B or C?)", each name as quotedInput shows it.
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? " (did you mean " : i + 1 == names.size() ? " or " : ", ") + quotedInput(names[i]) +
               (i + 1 == names.size() ? "?)" : "");
    return out;
}

bool endsWithPart(std::string_view name, std::string_view last) {
    // Requires a dot immediately before the last part, so "a.Foo" ends with "foo" but "foo" alone
    // does not.
    return name.size() > last.size() && name[name.size() - last.size() - 1] == '.' &&
           sameIgnoringCase(name.substr(name.size() - last.size()), last);
}

}  // namespace ddhost
