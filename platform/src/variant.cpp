#include "platform/variant.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <limits>

#include "platform/error.h"
#include "platform/shown.h"

namespace platform {

namespace {

const char* const kSource = "platform";

// Days from 30 Dec 1899 to 31 Dec 9999, the last day a date can stand for.
constexpr double kLastDate = 2958466.0;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The number a text stands for: optional blanks, sign, digits with an
// optional "." fraction, optional exponent (E or D, as the runtime accepts).
// The decimal point is always "."; the locale plays no part. A number too
// large for a Double gives nothing and sets tooLarge.
std::optional<double> parseNumber(const std::string& s, bool& tooLarge) {
    tooLarge = false;
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    std::string t;
    size_t i = b;
    auto digits = [&] {
        size_t n = 0;
        for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++n) t += s[i];
        return n;
    };
    if (i < e && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') t += '-';
        ++i;
    }
    size_t mantissa = digits();
    if (i < e && s[i] == '.') {
        t += s[i++];
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < e && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        t += 'e';
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-')) t += s[i++];
        if (digits() == 0) return std::nullopt;
    }
    if (i != e) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small reads as 0, as the runtime does; too large is an error.
        // from_chars leaves v untouched here, so tell the two apart by strtod
        // in the C locale (the text is already checked, so its form is plain).
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        tooLarge = std::isinf(strtod_l(t.c_str(), nullptr, c));
        if (tooLarge) return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// Shortest text that reads back to the same value (traces).
template <class F>
std::string shortest(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The runtime's display form of a floating-point number: up to `digits`
// significant digits, exponent form ("1E+21", "1E-05") outside the range
// that fixed notation covers with those digits, as printf's %G chooses.
std::string runtimeNumber(double v, int digits) {
    if (v == 0) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// Currency: exact fixed-point text with up to four decimals.
std::string currencyText(int64_t scaled) {
    uint64_t a = scaled < 0 ? 0 - uint64_t(scaled) : uint64_t(scaled);
    std::string s = (scaled < 0 ? "-" : "") + std::to_string(a / 10000);
    std::string frac = std::to_string(a % 10000 + 10000).substr(1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    return frac.empty() ? s : s + "." + frac;
}

// A date as "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss", or "hh:mm:ss" when the day
// part is 0 (the runtime's choice, written in a locale-independent order).
std::string dateText(double d) {
    if (!(std::fabs(d) <= kLastDate)) raiseOverflow(kSource);  // beyond year 9999, or NaN
    using namespace std::chrono;
    double day = std::trunc(d);
    long secs = std::lround(std::fabs(d - day) * 86400.0);
    if (secs >= 86400) secs = 86399;
    char buf[48];
    std::string out;
    if (day != 0) {
        year_month_day ymd{sys_days{year{1899} / December / 30} + days{long(day)}};
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
        out = buf;
    }
    if (secs != 0 || day == 0) {
        std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

// Rounds half to even, whatever the floating-point rounding mode.
double roundHalfEven(double x) {
    double f = std::floor(x);
    double diff = x - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

template <class I>
I toIntegral(const Variant& v) {
    double r = roundHalfEven(v.toDouble());
    if (!(r >= double(std::numeric_limits<I>::min()) && r <= double(std::numeric_limits<I>::max())))
        raiseOverflow(kSource);  // also NaN and infinity
    return I(r);
}

bool isTextLike(const Variant& v) { return v.type() == VarType::String || v.isEmpty(); }

// Ordering of two values as the runtime orders them: <0, 0, >0, or nothing
// for Null. Texts against texts (or Empty) by their characters, anything else
// by number: what cannot be read as one raises 13 (type mismatch), a numeric
// text beyond the Double range 6 (overflow), NaN 13.
std::optional<int> order(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return std::nullopt;
    if (isTextLike(a) && isTextLike(b) && (a.type() == VarType::String || b.type() == VarType::String)) {
        int c = a.asText().str().compare(b.asText().str());  // Empty holds the empty text
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    const double x = a.toDouble(), y = b.toDouble();
    if (std::isnan(x) || std::isnan(y)) raiseTypeMismatch(kSource);
    return x < y ? -1 : x > y ? 1 : 0;
}

template <class Pred>
Tri compareWith(const Variant& a, const Variant& b, Pred pred) {
    auto o = order(a, b);
    if (!o) return Tri::Null;
    return pred(*o) ? Tri::True : Tri::False;
}

}  // namespace

Variant Variant::array(std::vector<Variant> items) {
    Variant v;
    v.type_ = VarType::Array;
    v.array_ = std::make_shared<const std::vector<Variant>>(std::move(items));
    return v;
}

bool Variant::isNumeric() const {
    switch (type_) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Date:
        case VarType::Byte:
        case VarType::Boolean:
        case VarType::Decimal: return true;
        default: return false;
    }
}

const std::vector<Variant>& Variant::asArray() const {
    static const std::vector<Variant> none;
    return array_ ? *array_ : none;
}

double Variant::toDouble() const {
    switch (type_) {
        case VarType::Empty: return 0;
        case VarType::Null: raiseInvalidUseOfNull(kSource);
        case VarType::Integer:
        case VarType::Boolean: return n_.i16;
        case VarType::Long: return n_.i32;
        case VarType::Single: return n_.f32;
        case VarType::Double:
        case VarType::Date:
        case VarType::Decimal: return n_.f64;
        case VarType::Currency: return double(n_.i64) / 10000.0;
        case VarType::Byte: return n_.u8;
        case VarType::String: {
            bool tooLarge = false;
            if (auto n = parseNumber(text_.str(), tooLarge)) return *n;
            if (tooLarge) raiseOverflow(kSource);
            raiseTypeMismatch(kSource);
        }
        default: raiseTypeMismatch(kSource);
    }
}

int16_t Variant::toInteger() const { return toIntegral<int16_t>(*this); }
int32_t Variant::toLong() const { return toIntegral<int32_t>(*this); }

Text Variant::toText() const {
    switch (type_) {
        case VarType::Empty: return Text("");
        case VarType::Null: raiseInvalidUseOfNull(kSource);
        case VarType::Integer: return Text(std::to_string(n_.i16));
        case VarType::Long: return Text(std::to_string(n_.i32));
        case VarType::Byte: return Text(std::to_string(n_.u8));
        case VarType::Boolean: return Text(n_.i16 ? "True" : "False");
        case VarType::Single: return Text(runtimeNumber(n_.f32, 7));
        case VarType::Double:
        case VarType::Decimal: return Text(runtimeNumber(n_.f64, 15));
        case VarType::Currency: return Text(currencyText(n_.i64));
        case VarType::Date: return Text(dateText(n_.f64));
        case VarType::Error: return Text("Error " + std::to_string(n_.i32));
        case VarType::String: return text_;
        default: raiseTypeMismatch(kSource);
    }
}

std::optional<double> Variant::comparableNumber() const {
    std::optional<double> n;
    if (type_ == VarType::String) {
        bool tooLarge = false;
        n = parseNumber(text_.str(), tooLarge);
    } else if (isNumeric() || isEmpty()) {
        n = toDouble();
    }
    if (n && std::isnan(*n)) return std::nullopt;
    return n;
}

Text Variant::textOrEmpty() const {
    switch (type_) {
        case VarType::Null:
        case VarType::Object:
        case VarType::Array: return Text("");
        case VarType::Date:
            if (!(std::fabs(n_.f64) <= kLastDate)) return Text("");
            return toText();
        default: return isNumeric() || isEmpty() || type_ == VarType::String || type_ == VarType::Error ? toText() : Text("");
    }
}

bool Variant::identical(const Variant& o) const {
    if (type_ != o.type_) return false;
    auto sameDouble = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    switch (type_) {
        case VarType::Empty:
        case VarType::Null: return true;
        case VarType::Integer:
        case VarType::Boolean: return n_.i16 == o.n_.i16;
        case VarType::Long:
        case VarType::Error: return n_.i32 == o.n_.i32;
        case VarType::Single: return sameDouble(n_.f32, o.n_.f32);
        case VarType::Double:
        case VarType::Date:
        case VarType::Decimal: return sameDouble(n_.f64, o.n_.f64);
        case VarType::Currency: return n_.i64 == o.n_.i64;
        case VarType::Byte: return n_.u8 == o.n_.u8;
        case VarType::String: return text_.isNull() == o.text_.isNull() && text_ == o.text_;
        case VarType::Object: return sameObject(object_, o.object_);
        case VarType::Array: {
            const auto &x = asArray(), &y = o.asArray();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!x[i].identical(y[i])) return false;
            return true;
        }
        default: return false;
    }
}

std::string Variant::describe() const {
    switch (type_) {
        case VarType::Empty: return "Empty";
        case VarType::Null: return "Null";
        case VarType::Integer: return "Integer " + std::to_string(n_.i16);
        case VarType::Long: return "Long " + std::to_string(n_.i32);
        case VarType::Single: return "Single " + shortest(n_.f32);
        case VarType::Double: return "Double " + shortest(n_.f64);
        case VarType::Currency: return "Currency " + currencyText(n_.i64);
        case VarType::Date: return "Date " + shortest(n_.f64);
        case VarType::Decimal: return "Decimal " + shortest(n_.f64);
        case VarType::String: return "String " + jsonQuoted(text_.str());
        case VarType::Object: return object_ ? "Object" : "Object Nothing";
        case VarType::Error: return "Error " + std::to_string(n_.i32);
        case VarType::Boolean: return n_.i16 ? "Boolean True" : "Boolean False";
        case VarType::Byte: return "Byte " + std::to_string(n_.u8);
        case VarType::Array: return "Array(" + std::to_string(asArray().size()) + ")";
        default: return "Variant " + std::to_string(unsigned(type_));
    }
}

Tri compareEq(const Variant& a, const Variant& b) { return compareWith(a, b, [](int o) { return o == 0; }); }
Tri compareNe(const Variant& a, const Variant& b) { return compareWith(a, b, [](int o) { return o != 0; }); }
Tri compareLt(const Variant& a, const Variant& b) { return compareWith(a, b, [](int o) { return o < 0; }); }
Tri compareLe(const Variant& a, const Variant& b) { return compareWith(a, b, [](int o) { return o <= 0; }); }
Tri compareGt(const Variant& a, const Variant& b) { return compareWith(a, b, [](int o) { return o > 0; }); }
Tri compareGe(const Variant& a, const Variant& b) { return compareWith(a, b, [](int o) { return o >= 0; }); }

Tri triAnd(Tri a, Tri b) {
    if (a == Tri::False || b == Tri::False) return Tri::False;
    return a == Tri::Null || b == Tri::Null ? Tri::Null : Tri::True;
}

Tri triOr(Tri a, Tri b) {
    if (a == Tri::True || b == Tri::True) return Tri::True;
    return a == Tri::Null || b == Tri::Null ? Tri::Null : Tri::False;
}

Tri triNot(Tri a) { return a == Tri::Null ? Tri::Null : a == Tri::True ? Tri::False : Tri::True; }

}  // namespace platform
