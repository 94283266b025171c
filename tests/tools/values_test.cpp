// ddhost's parsers of current values, answers, response codes and replies.
#include "values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/scoped.h"

namespace {

using ddhost::UsageError;
using platform::Variant;

// Wraps the text in a stream and names it "v.json", so every values-file message the later tests
// match quotes that name.
std::vector<ddhost::Assignment> valuesFile(const std::string& text) {
    std::istringstream in(text);
    return ddhost::parseValuesFile(in, "v.json");
}

// The message of the UsageError that f throws, or "" when it throws none.
template <class F>
std::string usageError(F&& f) {
    // Only UsageError is caught; any other exception leaves the lambda and fails the test that
    // called it.
    try {
        f();
    } catch (const UsageError& e) {
        return e.what();
    }
    return "";
}

// The table pins where a Long ends: texts in the 32-bit signed range give Long, and one past
// either end gives Double (2147483648, -2147483649). "-0" stays Long 0 while "-0.0" keeps its sign
// as Double. Spaces, hexadecimal, underscores, bare inf or nan, and an exponent without digits all
// stay String. Only the lowercase @null, @inf, @-inf and @nan are special.
TEST(Values, AValueTextIsEmptySpecialNumberOrText) {
    const struct {
        const char* text;
        const char* value;  // as Variant::describe gives it
    } cases[] = {
        {"", "Empty"},
        {"12", "Long 12"},
        {"-2147483648", "Long -2147483648"},
        {"2147483647", "Long 2147483647"},
        {"2147483648", "Double 2147483648"},
        {"-2147483649", "Double -2147483649"},
        {"18446744073709551615", "Double 18446744073709551616"},
        {"123456789012345678901234567890", "Double 1.2345678901234568e+29"},
        {"-0", "Long 0"},
        {"-0.0", "Double -0"},
        {"+6", "Long 6"},
        {"6.0", "Double 6"},
        {"6e0", "Double 6"},
        {".5", "Double 0.5"},
        {"5.", "Double 5"},
        {"007", "Long 7"},
        {"1E2", "Double 100"},
        {"1e-310", "Double 1e-310"},  // below the normal range, still a Double
        {"0e-400", "Double 0"},
        {"0e99999999999999999999", "Double 0"},
        {"1.7976931348623157e308", "Double 1.7976931348623157e+308"},
        {"@null", "Null"},
        {"@inf", "Double inf"},
        {"@-inf", "Double -inf"},
        {"@NULL", "String \"@NULL\""},
        {"@nil", "String \"@nil\""},
        {"@", "String \"@\""},
        {"inf", "String \"inf\""},
        {"nan", "String \"nan\""},
        {"0x10", "String \"0x10\""},
        {"1e", "String \"1e\""},
        {"1e+", "String \"1e+\""},
        {"-", "String \"-\""},
        {".", "String \".\""},
        {"+-1", "String \"+-1\""},
        {" 6", "String \" 6\""},
        {"6 ", "String \"6 \""},
        {"1_000", "String \"1_000\""},
        {"hello", "String \"hello\""},
    };
    // The text is streamed after a failed expectation so the failing case is named in the output.
    for (const auto& c : cases) EXPECT_EQ(ddhost::parseValue(c.text).describe(), c.value) << c.text;

    // NaN is checked by its type and std::isnan rather than through describe.
    Variant nan = ddhost::parseValue("@nan");
    EXPECT_EQ(nan.type(), platform::VarType::Double);
    EXPECT_TRUE(std::isnan(nan.asDouble()));
}

// Overflow past the largest finite Double is refused, and so is a nonzero number that would round
// to 0. The earlier table still accepts 1e-310, a subnormal, and 0e-400, whose digits are all
// zero.
TEST(Values, NumbersNoDoubleHoldsAreRefusedWithTheNumberQuoted) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1e400", "the number '1e400' is beyond the range of a Double"},
        {"-1e400", "the number '-1e400' is beyond the range of a Double"},
        {"1.7976931348623159e308", "the number '1.7976931348623159e308' is beyond the range of a Double"},
        {"1e99999999999999999999", "the number '1e99999999999999999999' is beyond the range of a Double"},
        {"1e-400", "the number '1e-400' is too close to 0 for a Double"},
        {"-2e-324", "the number '-2e-324' is too close to 0 for a Double"},
        {"0.000001e-99999999999999999999", "the number '0.000001e-99999999999999999999' is too close to 0 for a Double"},
    };
    for (const auto& c : cases) {
        // The result is discarded; only whether it throws, and a message containing the expected
        // text, matters.
        EXPECT_NE(usageError([&] { ddhost::parseValue(c.text); }).find(c.message), std::string::npos) << c.text;
        // The same refusal, said in the context of each place a value is read.
        EXPECT_NE(usageError([&] { ddhost::parseSet(std::string("x=") + c.text); })
                      .find(std::string("--set 'x=") + c.text + "': " + c.message),
                  std::string::npos)
            << c.text;
        // parseAnswer and parseReply are checked only for the bare message. parseSet above is also
        // checked for its context prefix "--set 'x=…': ".
        EXPECT_NE(usageError([&] { ddhost::parseAnswer(c.text); }).find(c.message), std::string::npos) << c.text;
        EXPECT_NE(usageError([&] { ddhost::parseReply(std::string("0:x=") + c.text); }).find(c.message), std::string::npos)
            << c.text;
    }
}

// For each number, --set and a values file must agree. Either both give the same describe text, or
// both refuse with the same text from "the number" on. The file path adds its own "values file …
// the value of 'x'" context.
TEST(Values, AValuesFileReadsANumberAsSetDoes) {
    const char* numbers[] = {"12",  "-2147483648",   "2147483648", "18446744073709551615", "-18446744073709551616",
                             "-0",  "-0.0",          "6.0",        "1E2",                  "1e-310",
                             "0.1", "123456789012345678901234567890", "1.7976931348623157e308", "1e400", "1e-400"};
    for (const char* n : numbers) {
        std::string viaSet, viaFile;
        std::string setError = usageError([&] { viaSet = ddhost::parseSet(std::string("x=") + n).second.describe(); });
        // An ASSERT inside this void lambda returns only from the lambda. On a wrong count viaFile
        // stays empty, and the comparison at 147 reports the mismatch.
        std::string fileError = usageError([&] {
            auto v = valuesFile(std::string("{\"x\": ") + n + "}");
            ASSERT_EQ(v.size(), 1u);
            viaFile = v[0].second.describe();
        });
        EXPECT_EQ(viaSet, viaFile) << n;
        // Compares only whether each path refused, not the messages, which differ in their
        // context.
        EXPECT_EQ(setError.empty(), fileError.empty()) << n << ": " << setError << " / " << fileError;
        if (!fileError.empty()) {
            EXPECT_NE(fileError.find("values file 'v.json': the value of 'x': the number '"), std::string::npos) << fileError;
            EXPECT_EQ(setError.substr(setError.find("the number")), fileError.substr(fileError.find("the number"))) << n;
        }
    }
}

TEST(Values, AValuesFileReadsNullTextsAndBooleans) {
    // JSON null gives Empty, but the text "@null" gives Null. A JSON string "6" stays String,
    // whereas --set reads 6 as Long. "@-inf" inside a string is still read as a Double, and
    // unknown @-words stay String.
    auto v = valuesFile(R"({"a": null, "b": "@null", "c": "6", "d": true, "e": "@-inf", "f": "", "g": "@other", "h": false})");
    std::vector<std::string> got;
    for (const auto& [name, value] : v) got.push_back(name + " " + value.describe());
    EXPECT_EQ(got, (std::vector<std::string>{"a Empty", "b Null", "c String \"6\"", "d Boolean True", "e Double -inf",
                                             "f String \"\"", "g String \"@other\"", "h Boolean False"}));
    // An empty object is a valid file with no assignments.
    EXPECT_TRUE(valuesFile("{}").empty());
}

// Messages are matched as substrings. A name's control bytes are quoted as \xNN escapes. A long
// token is quoted as its first 100 bytes, a marker, then its last 50, plus its full length. For
// example, '"' + 300 k + '" x' is 304 bytes, shown as '"' + 99 k, the marker, and 47 k + '" x'. In
// the last case the line break appears as <U+000A>, counted as eight characters in both the
// 50-character tail and the 324 total.
TEST(Values, AValuesFileThatIsNotOneObjectOfNamesToValuesIsRefused) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"a": 1, "b": 2, "a": 3})", "values file 'v.json': 'a' appears more than once"},
        {R"({"a": null, "a": null})", "'a' appears more than once"},
        {"[1]", "values file 'v.json' must hold one JSON object"},
        {"5", "must hold one JSON object"},
        {"\"a\"", "must hold one JSON object"},
        {"null", "must hold one JSON object"},
        {R"({"a": [1, 2]})", "the value of 'a' is neither number, text, Boolean nor null"},
        {R"({"a": {"b": 1}})", "the value of 'a' is neither number, text, Boolean nor null"},
        {R"({"a b": 1})", "'a b' is no variable name"},
        {R"({"": 1})", "'' is no variable name"},
        {R"({"a\u0000b\nc": 1})", "'a\\x00b\\x0ac' is no variable name"},
        {R"({"a": 1e400})", "the value of 'a': the number '1e400' is beyond the range of a Double"},
        {R"({"a": -1e-400})", "the value of 'a': the number '-1e-400' is too close to 0"},
        {R"({"a": 1} x)", "values file 'v.json' is no JSON"},
        {R"({"a": +6})", "is no JSON"},
        {R"({"a": 1,})", "is no JSON"},
        {"", "is no JSON"},
        {"{\"a\": \"\xff\"}", "is no JSON"},
        {"{\"a\": 1", "is no JSON"},
        // Long input is quoted shortened, by the parser too.
        {"{\"a\": 1" + std::string(10'000'000, '0') + "}",
         "the value of 'a': the number '1" + std::string(99, '0') + "\xe2\x80\xa6" + std::string(50, '0') +
             "' (10000001 bytes) is beyond the range of a Double"},
        {"{\"a\": \"" + std::string(1000, 'x') + "\n", "last read: '\"" + std::string(99, 'x') + "\xe2\x80\xa6"},
        // Only the token is shortened, the parser's words after it kept whole.
        {"{\"" + std::string(300, 'k') + "\" x}",
         "last read: '\"" + std::string(99, 'k') + "\xe2\x80\xa6" + std::string(47, 'k') + "\" x' (304 bytes); expected ':'"},
        {"{\"a\": \"" + std::string(300, 'x') + "'; expected ':'\n",
         "last read: '\"" + std::string(99, 'x') + "\xe2\x80\xa6" + std::string(27, 'x') + "'; expected ':'<U+000A>' (324 bytes)"},
    };
    // Each case is parsed on its own; a case passes when its message occurs anywhere in the
    // refusal.
    for (const auto& c : cases)
        EXPECT_NE(usageError([&] { valuesFile(c.text); }).find(c.message), std::string::npos) << c.text;
}

// A values file is read as it is parsed, up to a limit: what cannot be JSON,
// or is too long, is refused as soon as it is met.
TEST(Values, AValuesFileIsReadAsParsedAndToABound) {
    namespace fs = std::filesystem;
    // Each case below rewrites the same file in this folder before it is read.
    const ddsupport::PrivateFolder folder("ddhost-values-read-");
    const fs::path file = folder.path() / "values.json";
    const struct {
        std::string path;  // "" for the file holding text
        std::string text;
        // A file of exactly limit bytes is read: {"a": 1} is 8 bytes, so it passes at limit 8,
        // fails at 7, and fails at 8 once two spaces follow it.
        size_t limit;
        // For the NUL cases, the offset counts from 0, so offset 8 is the byte right after the
        // 8-byte object.
        std::string message;  // "" when read
    } cases[] = {
        {"", R"({"a": 1})", 8, ""},
        {"", R"({"a": 1})", 7, "values file '" + file.string() + "' is larger than 7 bytes"},
        {"", R"({"a": 1}  )", 8, "is larger than 8 bytes"},
        {"", "{" + std::string((1 << 20) + 1, ' '), 1 << 20, "is larger than 1 MiB"},
        {"", std::string("{\"a\": 1}\0", 9), 100, "' is no JSON: it holds a NUL byte at offset 8"},
        {"", std::string("{\"a\": \0", 7), 100, "it holds a NUL byte at offset 6"},
        {"", "{\"a\": 1}" + std::string(60'000, ' ') + '\0', 100'000, "it holds a NUL byte at offset 60008"},
        // A NUL byte or the limit ahead counts once the parser reaches it.
        {"", "{\"a\": 1,, " + std::string(60'000, ' ') + '\0', 100'000, "column 9: syntax error while parsing object key"},
        {"", "{\"a\": 1,, " + std::string(100, ' '), 50, "column 9: syntax error while parsing object key"},
        {"", R"({"a": x})", 100, "is no JSON"},
        {"/dev/zero", "", ddhost::kValuesFileLimit, "values file '/dev/zero' is no JSON: it holds a NUL byte at offset 0"},
        {"/nonexistent/v.json", "", ddhost::kValuesFileLimit, "cannot read values file '/nonexistent/v.json': No such file or directory"},
        {folder.path().string(), "", ddhost::kValuesFileLimit, "': Is a directory"},
    };
    for (const auto& c : cases) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is read. Binary mode and the std::string insertion keep embedded NUL bytes.
        std::ofstream(file, std::ios::binary) << c.text;
        // Cases with their own path still overwrite the file, but read from elsewhere. /dev/zero
        // ends at offset 0 on its first NUL rather than at the limit.
        const std::string path = c.path.empty() ? file.string() : c.path;
        const std::string got = usageError([&] { ddhost::readValuesFile(path, c.limit); });
        // An empty expected message means the read must succeed; otherwise the refusal must
        // contain it.
        if (c.message.empty()) EXPECT_EQ(got, "") << c.text;
        else EXPECT_NE(got.find(c.message), std::string::npos) << path << ": " << got;
    }
}

// parseSet splits at the first '=', so "tag=a=b" sets tag to "a=b". parseReply takes the command
// up to the first ':' and the name up to the next '='.
TEST(Values, SetRespondAndReplyReadTheirParts) {
    auto set = ddhost::parseSet("tag=a=b");
    EXPECT_EQ(set.first, "tag");
    EXPECT_EQ(set.second.describe(), "String \"a=b\"");
    // Nothing after '=' gives Empty, as an empty text does in parseValue.
    EXPECT_EQ(ddhost::parseSet("tag=").second.describe(), "Empty");
    EXPECT_EQ(ddhost::parseSet("x=@null").second.describe(), "Null");

    auto respond = ddhost::parseRespond("174=255");
    EXPECT_EQ(respond.command, 174);
    EXPECT_EQ(respond.code, 255);
    // A leading '+' is allowed for both the command and the code.
    EXPECT_EQ(ddhost::parseRespond("+6=+0").code, 0);

    auto reply = ddhost::parseReply("176.2:tag=a:b=c");
    EXPECT_EQ(reply.command, 176);
    EXPECT_EQ(reply.transaction, 2);
    EXPECT_EQ(reply.value.first, "tag");
    EXPECT_EQ(reply.value.second.describe(), "String \"a:b=c\"");
    // Without ".TRANS" the transaction is left unset.
    EXPECT_FALSE(ddhost::parseReply("0:x=1").transaction.has_value());
    // 18446744073709551615 is past any Long, so it becomes the nearest Double,
    // 18446744073709551616.
    EXPECT_EQ(ddhost::parseReply("0:x=18446744073709551615").value.second.describe(), "Double 18446744073709551616");

    // Decimal, as every other number: no octal, no hexadecimal.
    EXPECT_EQ(ddhost::parseAbortAt("010"), 10);
    // Leading zeros are ignored and the digits read as decimal.
    EXPECT_EQ(ddhost::parseDeviceStatus("0255"), 255);
}

// Ranges checked: response code 0 to 255, command 0 to 32767, interaction 1 to 2147483647, and
// device status 0 to 255. "1.0" and "1e2" are refused though parseValue reads them as numbers.
// "1e400" as a code is refused with the Double range message instead. "176=1:tag" fails the shape
// check.
TEST(Values, MalformedSetRespondAndReplyAreRefused) {
    const struct {
        const char* option;
        std::string arg;
        std::string message;
    } cases[] = {
        {"--set", "novalue", "malformed --set 'novalue': expected VAR=VALUE"},
        {"--set", "=3", "malformed --set '=3': '' is no variable name"},
        {"--set", "a-b=3", "'a-b' is no variable name"},
        {"--respond", "174=256", "--respond '174=256': '256' is no response code (0 to 255)"},
        {"--respond", "174=-1", "'-1' is no response code (0 to 255)"},
        {"--respond", "174=1.0", "'1.0' is no response code"},
        {"--respond", "174=", "'' is no response code"},
        {"--respond", "174=@null", "'@null' is no response code"},
        {"--respond", "174=1e400", "the number '1e400' is beyond the range of a Double"},
        {"--respond", "32768=0", "'32768' is no command number (0 to 32767)"},
        {"--respond", "x=0", "'x' is no command number"},
        {"--respond", "174", "malformed --respond '174': expected CMD=CODE"},
        {"--reply", "176", "malformed --reply '176': expected CMD[.TRANS]:VAR=VALUE"},
        {"--reply", "176:tag", "expected CMD[.TRANS]:VAR=VALUE"},
        {"--reply", "176=1:tag", "expected CMD[.TRANS]:VAR=VALUE"},
        {"--reply", "176:=1", "'' is no variable name"},
        {"--reply", "x:tag=1", "'x' is no command number"},
        {"--reply", "176.x:tag=1", "'x' is no transaction number"},
        {"--reply", "176.1.2:tag=1", "'1.2' is no transaction number"},
        {"--reply", "-1:tag=1", "'-1' is no command number"},
        {"--abort-at", "0", "--abort-at '0': '0' is no interaction number (1 to 2147483647)"},
        {"--abort-at", "0x10", "'0x10' is no interaction number"},
        {"--abort-at", "2147483648", "'2147483648' is no interaction number"},
        {"--device-status", "0400", "--device-status '0400': '0400' is no device status byte (0 to 255)"},
        {"--device-status", "1e2", "'1e2' is no device status byte"},
    };
    for (const auto& c : cases) {
        std::string got = usageError([&] {
            // Each case runs only the parser its option names; the other conditions are false for
            // that case.
            if (std::string(c.option) == "--set") ddhost::parseSet(c.arg);
            if (std::string(c.option) == "--respond") ddhost::parseRespond(c.arg);
            if (std::string(c.option) == "--reply") ddhost::parseReply(c.arg);
            if (std::string(c.option) == "--abort-at") ddhost::parseAbortAt(c.arg);
            if (std::string(c.option) == "--device-status") ddhost::parseDeviceStatus(c.arg);
        });
        // Each message is matched as a substring, and the option and argument are printed with a
        // failure.
        EXPECT_NE(got.find(c.message), std::string::npos) << c.option << " " << c.arg << ": " << got;
    }
}

// A name must match a variable exactly, including letter case. Otherwise the refusal suggests the
// variables that differ from it only in letter case, in the order given: "tag_" yields "'TAG_' or
// 'Tag_'". With no such variable, the suggestion is left out.
TEST(Values, ANameThatIsNoVariableIsRefusedWithTheNamesThatDifferInLetterCase) {
    const std::vector<std::string> variables = {"device_status", "tag", "TAG_", "Tag_"};
    const struct {
        const char* name;
        std::string message;  // "" when the name is a variable's
    } cases[] = {
        {"tag", ""},
        {"TAG_", ""},
        {"Device_Status", "--set: no variable named 'Device_Status' is registered (did you mean 'device_status'?)"},
        {"TAG", "--set: no variable named 'TAG' is registered (did you mean 'tag'?)"},
        {"tag_", "--set: no variable named 'tag_' is registered (did you mean 'TAG_' or 'Tag_'?)"},
        {"NO_SUCH_VARIABLE", "--set: no variable named 'NO_SUCH_VARIABLE' is registered"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ here needs the whole message, and "" when the name is accepted.
        EXPECT_EQ(usageError([&] { ddhost::requireVariable(c.name, variables, "--set"); }), c.message) << c.name;
    }
}

}  // namespace
