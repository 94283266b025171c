// The command-line host, run as a program.
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/files.h"
#include "../support/process.h"
#include "../support/scoped.h"
#include "platform/shown.h"

namespace {

// Holds what one ddhost run gave back: its exit status and everything it wrote to standard output
// and to standard error.
struct Outcome {
    int status;
    std::string out;
    std::string err;
    // Splits the standard output at each line break; getline drops the breaks, so output ending in
    // one yields no empty last line, while a last line without a break is still kept.
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
};

using ddsupport::slurp;
using Args = std::vector<std::string>;
using ddsupport::Sink;
using ddsupport::Streams;

// The server file as we may register it: the built one, or where the build
// lies in another user's folder (which the registry's rule refuses), a copy.
std::string serverPath() {
    // Static, so it is worked out once per test process and then shared by every call, including
    // the default argument of ddhost.
    static const ddsupport::Built built({DD_SERVER_PATH}, ddsupport::Reach::ours);
    // A non-empty reason means no usable server file, and the runtime_error fails whatever test
    // asked for the path.
    if (!built.why.empty()) throw std::runtime_error(built.why);
    return built[DD_SERVER_PATH].string();
}

// Runs ddhost with `args` after `--server SERVER` (none when `server` is
// empty) as an argument vector, never through a shell; its standard streams
// as `streams` says.
Outcome ddhost(const Args& args, const std::string& server = serverPath(), const Streams& streams = {}) {
    // The program path is the first word, as in any argument vector; the server, when given, goes
    // before every other argument. Because the server defaults to serverPath(), that default is
    // evaluated on each call that leaves it out.
    Args argv = {DD_DDHOST_PATH};
    // An empty server adds no --server at all, which lets a case load by --class or give --server
    // itself among its own arguments.
    if (!server.empty()) argv.insert(argv.end(), {"--server", server});
    argv.insert(argv.end(), args.begin(), args.end());
    // Only the status and the two captured streams are kept.
    ddsupport::Ran r = ddsupport::run(std::move(argv), ::geteuid(), std::nullopt, streams);
    return {r.status, std::move(r.out), std::move(r.err)};
}

// The words of `parts`, one after the other.
Args joined(std::initializer_list<Args> parts) {
    // Concatenates in the order given; joined({{"a"}, {}, {"b","c"}}) gives a, b, c, so a case can
    // be written as a fixed prefix plus its own options.
    Args all;
    for (const Args& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Arguments as a message shows them: each word in brackets, so that an empty
// word or one with blanks shows.
std::string shown(const Args& args) {
    // For {"a", ""} this gives "[a] []", which keeps an empty argument visible in a failure
    // message.
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "[" : " [") + a + "]";
    return s;
}

// Each line is a number, a blank and a name; the count and the words at three pinned places fix
// both the set of items and their order.
TEST(Ddhost, ItemsListsEveryItemInRegistrationOrder) {
    Outcome r = ddhost({"items"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 993u);
    EXPECT_EQ(lines.front(), "0 company_identification_code");
    EXPECT_EQ(lines[649], "0 __XLQ__InterfaceVersion");
    EXPECT_EQ(lines.back(), "9 DTMData");

    // A kind given as an argument keeps only the items of that kind.
    Outcome commands = ddhost({"items", "command"});
    ASSERT_EQ(commands.status, 0);
    EXPECT_EQ(commands.lines().size(), 24u);
    EXPECT_EQ(commands.lines().front(), "1 read_unique_identifier");
}

// In JSON a missing menu name is null while an empty one is "", and the plain output shows the two
// differently as well.
TEST(Ddhost, InfoTellsNullFromEmptyMenuNames) {
    Outcome r = ddhost({"info", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["DeviceName"], "Fluvant / 83 / V1.02.0x");
    EXPECT_EQ(j["ServerName"], "XLQVTN_D11510201A.dll");
    EXPECT_TRUE(j["StdMenuEntry"]["0"].is_null());
    EXPECT_EQ(j["StdMenuEntry"]["7"], "");
    EXPECT_EQ(j["StdMenuEntry"]["1"], "UPLOAD_MENU_DTM");
    EXPECT_EQ(j["typeLibrary"]["name"], "XLQVTN_D11510201A");
    EXPECT_EQ(j["DeviceIcon"]["width"], 48);

    // The plain form writes the two cases as "(null)" and as a quoted empty text, so they still
    // read differently.
    Outcome plain = ddhost({"info"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("StdMenuEntry(0): (null)"), std::string::npos);
    EXPECT_NE(plain.out.find("StdMenuEntry(8): \"\""), std::string::npos);
}

// A name nobody registered exits with status 1, yet standard output still carries a complete JSON
// document for it.
TEST(Ddhost, AttrsOfAnUnregisteredNameChangesNothingAndSaysSo) {
    // After "--" a name that looks like an option is a name.
    const std::pair<Args, std::string> cases[] = {{{"attrs", "variable", "Device_status", "--json"}, "Device_status"},
                                                  {{"attrs", "variable", "--json", "--", "--server"}, "--server"}};
    // Standard error gives the reason; the JSON repeats the name exactly as given, has no label
    // and lists no errors.
    for (const auto& [args, name] : cases) {
        SCOPED_TRACE(shown(args));
        Outcome r = ddhost(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("no variable named '" + name + "' is registered"), std::string::npos) << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["name"], name);
        EXPECT_FALSE(j.contains("label"));
        EXPECT_EQ(j["errors"], nlohmann::json::array());
    }
}

// With --trace the JSON gains a trace array next to its errors array; here only their shapes are
// checked, not what they contain.
TEST(Ddhost, AttrsWithTraceListsTheHostCalls) {
    Outcome r = ddhost({"attrs", "variable", "device_status", "--json", "--trace"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["name"], "device_status");
    EXPECT_EQ(j["kind"], "variable");
    EXPECT_TRUE(j["trace"].is_array());
    EXPECT_TRUE(j["errors"].is_array());
}

// A values file in the test's folder.
std::string valuesFile(const ddsupport::PrivateFolder& folder, const std::string& name, const std::string& text) {
    // The same name always maps to the same path, so a later call overwrites an earlier file; the
    // run that reads it has to come before the next write.
    auto path = folder.path() / (name + ".json");
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before ddhost reads it.
    std::ofstream(path) << text;
    return path.string();
}

bool validUtf8(const std::string& s) {
    // nlohmann's dump refuses invalid UTF-8 in a string by throwing, so the bytes are valid
    // exactly when dump succeeds.
    try {
        static_cast<void>(nlohmann::json(s).dump());  // only whether it throws counts
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// The first control character in s but the line break (C0, DEL, or C1 as
// UTF-8), as "offset: byte"; "" when there is none.
std::string rawControl(const std::string& s) {
    // Scans byte by byte and reports the first hit in decimal; for "a\xc2\x9b" that is "1: 194".
    for (size_t i = 0; i < s.size(); ++i) {
        auto b = static_cast<unsigned char>(s[i]);
        // A C1 character in UTF-8 is 0xC2 followed by a byte from 0x80 to 0x9F; the bounds check
        // on i + 1 keeps a 0xC2 at the very end from being read past.
        bool c1 = b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9F &&
                  static_cast<unsigned char>(s[i + 1]) >= 0x80;
        // The line break is allowed because the output is built from lines; a tab is below 0x20
        // and is therefore reported.
        if ((b < 0x20 && b != '\n') || b == 0x7F || c1) return std::to_string(i) + ": " + std::to_string(b);
    }
    return "";
}

// Every case is refused before any work begins: exit status 2, part of a known message on standard
// error, and nothing on standard output.
TEST(Ddhost, BadInputGivesAClearMessageAndNonZeroExit) {
    const ddsupport::PrivateFolder files("ddhost-values-");
    // An array value is neither a number, a text, a Boolean nor null, and the values file rejects
    // it with that message.
    std::string badJson = valuesFile(files, "bad_values", "{ \"a\": [1, 2] }");
    std::string notJson = valuesFile(files, "not_json", "not json");
    // The key "tag" appears twice, with another key between the two.
    std::string twice = valuesFile(files, "twice", R"({"tag": "a", "descriptor": "b", "tag": "c"})");
    std::string wrongCase = valuesFile(files, "wrong_case", R"({"TAG": "a"})");
    std::string unknown = valuesFile(files, "unknown", R"({"tag": "a", "NO_SUCH_VARIABLE": 6})");
    // These exponents put one number past the Double range and the other too close to zero; each
    // needs its own message.
    std::string huge = valuesFile(files, "huge", R"({"tag": 1e400})");
    std::string tiny = valuesFile(files, "tiny", R"({"tag": -1e-400})");
    std::string nulKey = valuesFile(files, "nul_key", R"({"ta\u0000g": 1})");
    // The length is given so that the embedded NUL is kept: the ten bytes {"tag": 1} are followed
    // by NUL at offset 10 and then "{", twelve bytes in all, whereas a plain char pointer would
    // end at the NUL.
    std::string nulByte = valuesFile(files, "nul_byte", std::string("{\"tag\": 1}\0{", 12));
    // A number of 10000001 bytes, a 1 followed by ten million zeros; the message keeps its first
    // 100 and last 50 characters and adds the byte count.
    std::string longNumber = valuesFile(files, "long_number", "{\"tag\": 1" + std::string(10'000'000, '0') + "}");
    // The folder path is a directory, not a file, so it stands in a case that must fail with "Is a
    // directory".
    const std::string folder = files.path().string();

    // server defaults to the built path itself rather than serverPath(); an empty server passes no
    // --server, for cases that give --class or --server themselves.
    struct Case {
        Args args;
        int status;
        std::string message;
        std::string server = DD_SERVER_PATH;
        Streams streams = {};  // ddhost's standard input, when not ours
    };
    // Prefixes shared by many cases: a variable whose attributes are read, and a method that is
    // run.
    const Args tag = {"attrs", "variable", "tag"}, header = {"run", "header_status_update"};
    // Each case holds the arguments, the status expected and a part of standard error; the part
    // may end in a line break, which pins the end of the message.
    const std::vector<Case> cases = {
        {{"attrs", "widget", "x"}, 2, "unknown kind 'widget'"},
        {{"items", "widget"}, 2, "unknown kind 'widget'"},
        {joined({tag, {"--set", "novalue"}}), 2, "malformed --set 'novalue'"},
        {joined({tag, {"--set", "=3"}}), 2, "malformed --set '=3'"},
        {joined({tag, {"--values", "/nonexistent/values.json"}}), 2,
         "ddhost: cannot read values file '/nonexistent/values.json': No such file or directory\n"},
        {joined({tag, {"--values", folder}}), 2, "ddhost: cannot read values file '" + folder + "': Is a directory\n"},
        {joined({tag, {"--values", nulKey}}), 2, "values file '" + nulKey + "': 'ta\\x00g' is no variable name\n"},
        {joined({tag, {"--values", badJson}}), 2, "neither number, text, Boolean nor null"},
        {joined({tag, {"--values", notJson}}), 2, "is no JSON"},
        {{"validity", "command", "tag"}, 2, "validity takes variable or method"},
        {joined({tag, {"--values", twice}}), 2, "values file '" + twice + "': 'tag' appears more than once"},
        {joined({tag, {"--values", wrongCase}}), 2,
         "values file '" + wrongCase + "': no variable named 'TAG' is registered (did you mean 'tag'?)"},
        {joined({tag, {"--values", unknown}}), 2, "no variable named 'NO_SUCH_VARIABLE' is registered"},
        {joined({tag, {"--values", huge}}), 2, "the value of 'tag': the number '1e400' is beyond the range of a Double"},
        {joined({tag, {"--values", tiny}}), 2, "the value of 'tag': the number '-1e-400' is too close to 0 for a Double"},
        {joined({tag, {"--set", "NO_SUCH_VARIABLE=6"}}), 2,
         "--set 'NO_SUCH_VARIABLE=6': no variable named 'NO_SUCH_VARIABLE' is registered"},
        {joined({tag, {"--set", "Device_Status=6"}}), 2,
         "--set 'Device_Status=6': no variable named 'Device_Status' is registered (did you mean 'device_status'?)"},
        {{"validity", "variable", "tag", "--set", "tag=1e400"}, 2, "--set 'tag=1e400': the number '1e400' is beyond the range of a Double"},
        {{"validity", "variable", "tag", "--set", "tag=1e-400"}, 2, "--set 'tag=1e-400': the number '1e-400' is too close to 0"},
        {joined({header, {"--answer", "1e400"}}), 2, "--answer '1e400': the number '1e400' is beyond the range"},
        {joined({header, {"--respond", "174=256"}}), 2, "--respond '174=256': '256' is no response code (0 to 255)"},
        {joined({header, {"--respond", "174=-1"}}), 2, "'-1' is no response code (0 to 255)"},
        {joined({header, {"--respond", "174=x"}}), 2, "'x' is no response code"},
        {joined({header, {"--device-status", "256"}}), 2, "--device-status '256': '256' is no device status byte (0 to 255)"},
        {joined({header, {"--device-status", "-1"}}), 2, "'-1' is no device status byte (0 to 255)"},
        {joined({header, {"--device-status", "0400"}}), 2, "--device-status '0400': '0400' is no device status byte"},
        {joined({header, {"--device-status", "0x10"}}), 2, "'0x10' is no device status byte"},
        {joined({header, {"--abort-at", "0"}}), 2, "--abort-at '0': '0' is no interaction number (1 to 2147483647)"},
        {joined({header, {"--abort-at", "-1"}}), 2, "--abort-at '-1': '-1' is no interaction number"},
        {joined({header, {"--abort-at", "0x10"}}), 2, "'0x10' is no interaction number"},
        {{"--class", "XLQVTN_D11510201A.DDDataModel", "info"}, 2, "--server excludes --class"},
        // --server and --class after the subcommand, as before it.
        {{"info", "--class", "XLQVTN_D11510201A.DDDataModel"}, 2, "--server excludes --class"},
        {{"info", "--class", "XLQVTN_D11510201A.DDDataModel", "--server", DD_SERVER_PATH}, 2, "--server excludes --class", ""},
        {joined({header, {"--reply", "176:NO_SUCH=1"}}), 2, "--reply '176:NO_SUCH=1': no variable named 'NO_SUCH' is registered"},
        {joined({header, {"--reply", "176:Tag=1"}}), 2, "(did you mean 'tag'?)"},
        {joined({header, {"--reply", "176:tag=1e400"}}), 2, "the number '1e400' is beyond the range of a Double"},
        // Read as parsed, to a bound: the first byte that is no JSON ends it.
        {joined({tag, {"--values", "/dev/zero"}}), 2, "values file '/dev/zero' is no JSON: it holds a NUL byte at offset 0"},
        {joined({tag, {"--values", nulByte}}), 2, "values file '" + nulByte + "' is no JSON: it holds a NUL byte at offset 10"},
        {joined({tag, {"--values", "/dev/urandom"}}), 2, "values file '/dev/urandom'"},
        {joined({tag, {"--values", "/dev/stdin"}}), 2, "values file '/dev/stdin' is no JSON", DD_SERVER_PATH,
         Streams::fed("y\n", true)},
        {joined({tag, {"--values", longNumber}}), 2,
         "the value of 'tag': the number '1" + std::string(99, '0') + "\xe2\x80\xa6" + std::string(50, '0') +
             "' (10000001 bytes) is beyond the range of a Double\n"},
        // An empty argument is given, not absent.
        {joined({tag, {"--values", ""}}), 2, "ddhost: --values is empty: it takes the path of a values file\n"},
        {{"--server", "", "info"}, 2, "ddhost: --server is empty: it takes the path of a server file\n", ""},
        {{"--class", "", "info"}, 2, "ddhost: --class is empty: it takes a class name", ""},
        {{"info", "--server", ""}, 2, "ddhost: --server is empty: it takes the path of a server file\n", ""},
        {{"info", "--class", ""}, 2, "ddhost: --class is empty: it takes a class name", ""},
        {joined({header, {"--abort-at", ""}}), 2, "ddhost: --abort-at is empty: it takes an interaction number"},
        {joined({header, {"--language", ""}}), 2, "ddhost: --language is empty"},
        {joined({header, {"--device-status", ""}}), 2, "ddhost: --device-status is empty"},
        {joined({header, {"--respond", ""}}), 2, "ddhost: --respond is empty: it takes CMD=CODE"},
        {{"items", ""}, 2, "ddhost: the kind is empty: it takes one of variable, command"},
        {{"attrs", "", "tag"}, 2, "ddhost: the kind is empty"},
        // Words that are not expected are listed as given. After "--" every
        // word is an argument: none is read as an option.
        {{"info", "a", "b"}, 2, "ddhost: The following arguments were not expected: a b\n"},
        {{"info", "--", "--server", "/dev/null"}, 2, "ddhost: The following arguments were not expected: --server /dev/null\n"},
        {{"register", "--", "--class", "x"}, 2, "ddhost: The following arguments were not expected: --class x\n"},
        {{"info", "x", "--", "y"}, 2, "ddhost: The following arguments were not expected: x y\n"},
        {{"attrs", "variable", "tag", "extra1", "--", "extra2"}, 2, "ddhost: The following arguments were not expected: extra1 extra2\n"},
        {{"info", "x", "--", "--server", "/dev/null"}, 2, "ddhost: The following arguments were not expected: x --server /dev/null\n"},
        // A long argument that CLI11 repeats is shown shortened.
        {joined({tag, {std::string(100'000, 'x')}}), 2,
         "ddhost: The following argument was not expected: '" + std::string(100, 'x') + "\xe2\x80\xa6" + std::string(50, 'x') +
             "' (100000 bytes)\n"},
    };
    // The same four checks apply to every case; only the arguments, the server and standard input
    // change.
    for (const auto& c : cases) {
        // The trace is cut to 300 characters because one case passes an argument of 100000 bytes,
        // and it names the input fed to ddhost when there is any.
        SCOPED_TRACE(shown(c.args).substr(0, 300) +
                     (c.streams.input ? std::string(" fed ") + (c.streams.endless ? "endlessly by " : "by ") + *c.streams.input : ""));
        auto start = std::chrono::steady_clock::now();
        Outcome r = ddhost(c.args, c.server, c.streams);
        // A bound for a hang, not a measure of speed: sanitizers and a loaded machine slow it down many times.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
        // Every case here expects 2, the status of input refused before any work.
        EXPECT_EQ(r.status, c.status);
        // The search is for a part, so each message is fixed only as far as the case spells it
        // out; the error text is cut to 2000 characters in the failure report.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 2000);
        // Even the 10000001-byte number and the 100000-byte argument must give a message under
        // 1000 bytes, which is why both are shortened.
        EXPECT_LT(r.err.size(), 1000u);  // a screenful, whatever the input
        EXPECT_EQ(r.out, "");  // refused before anything is computed
    }

    // A server file that cannot be loaded exits with 3 rather than the 2 given to refused
    // arguments.
    Outcome missing = ddhost({"info"}, "/nonexistent/XLQVTN_D11510201A.dll");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("ddhost: cannot load /nonexistent/XLQVTN_D11510201A.dll: "), std::string::npos) << missing.err;
}

// A --set value may be empty ("tag="), an integer, a signed decimal or a plain text.
TEST(Ddhost, SetAcceptsEmptyIntegerNumberAndText) {
    Outcome r = ddhost({"attrs", "variable", "tag", "--set", "tag=", "--set", "device_status=12", "--set", "descriptor=-1.5", "--set",
                        "message=hello", "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    // An empty answer is the empty value.
    Outcome answer = ddhost({"run", "header_status_update", "--answer", "", "--answer", "x"});
    EXPECT_EQ(answer.status, 0) << answer.err;
}

// header_status_update sets header_status from device_status; the value it
// replaces shows how a value was read.
TEST(Ddhost, SetAndValuesFilesReadAValueAlike) {
    // Each row gives a value once as --set writes it and once as a values file writes it, together
    // with the JSON that the run reports as header_status before the method changes it. An empty
    // --set value matches null in a file, and a text starting with "@" has to be quoted in the
    // file.
    const struct {
        const char* set;   // VALUE of --set
        const char* file;  // the value in a values file
        nlohmann::json read;
    } cases[] = {
        {"18446744073709551615", "18446744073709551615", 18446744073709551615.0},
        {"9223372036854775808", "9223372036854775808", 9223372036854775808.0},
        {"-9223372036854775809", "-9223372036854775809", -9223372036854775809.0},
        {"2147483648", "2147483648", 2147483648.0},
        {"-0", "-0", 0},
        {"7", "7", 7},
        {"1e-310", "1e-310", 1e-310},
        {"@null", "\"@null\"", "@null"},
        {"@nan", "\"@nan\"", "@nan"},
        {"@inf", "\"@inf\"", "@inf"},
        {"@-inf", "\"@-inf\"", "@-inf"},
        {"@other", "\"@other\"", "@other"},
        {"", "null", nullptr},
    };
    // A single folder serves every row; each row rewrites the same read.json before both of its
    // runs.
    const ddsupport::PrivateFolder files("ddhost-values-");
    for (const auto& c : cases) {
        // device_status is 1 in both forms, so the method always ends with header_status at 1 and
        // only "before" differs between rows.
        std::string file = valuesFile(files, "read", std::string("{\"header_status\": ") + c.file + ", \"device_status\": 1}");
        // The first run passes the values as two --set options and the second through the file,
        // and each must report the same value.
        for (const Args& values : {Args{"--set", "device_status=1", "--set", "header_status=" + std::string(c.set)}, Args{"--values", file}}) {
            Outcome r = ddhost(joined({{"run", "header_status_update"}, values, {"--json"}}));
            ASSERT_EQ(r.status, 0) << shown(values) << ": " << r.err;
            auto j = nlohmann::json::parse(r.out);
            // Compared as dumped text because nlohmann's equality treats 0, 0.0 and -0.0 as equal;
            // dump tells them apart, so "-0" has to come back as the integer 0.
            EXPECT_EQ(j["changed"]["header_status"]["before"].dump(), c.read.dump()) << shown(values);  // 0 is not -0.0 nor 0.0
            EXPECT_EQ(j["changed"]["header_status"]["after"], 1) << shown(values);
        }
    }
}

// A text with bytes that are no UTF-8 prints with U+FFFD in their place,
// plain or JSON, on standard output and error alike.
TEST(Ddhost, OutputIsValidUtf8WhateverTheTextsHold) {
    // The three bytes of U+FFFD, which should appear wherever an input byte is not UTF-8.
    const std::string R = "\xEF\xBF\xBD";
    const Args tag = {"attrs", "variable", "tag"}, batchName = {"run", "rd_BATCHINGBATCHNAME1"};
    // The rows show how replacement counts: a cut-off sequence such as "\xe2\x82" becomes one
    // U+FFFD, while "\xc0\xaf" becomes two and "\xf4\x90\x80\x80" four, one per byte.
    const struct {
        Args args;
        int status;
        std::string out;  // a part of standard output
        std::string err;  // a part of standard error
    } cases[] = {
        {{"attrs", "variable", "dev\xff" "ice"}, 1, "name: \"dev" + R + "ice\"", "no variable named 'dev" + R + "ice' is registered"},
        {{"attrs", "variable", "dev\xff" "ice", "--json", "--trace"}, 1, "\"name\": \"dev" + R + "ice\"", "named 'dev" + R + "ice'"},
        {{"validity", "variable", "dev\xe2\x82", "--json"}, 1, "\"name\": \"dev" + R + "\"", "named 'dev" + R + "'"},
        {{"validity", "method", "x\xc0\xaf", "--trace"}, 1, "trace:\n  Method#1.GetValidity()", "named 'x" + R + R + "'"},
        {{"run", "no\xf4\x90\x80\x80"}, 1, "changed:", "named 'no" + R + R + R + R + "'"},
        {joined({batchName, {"--reply", "176:tag=a\xff", "--json"}}), 0, "\"tag\": \"a" + R + "\"", ""},
        {joined({batchName, {"--reply", "176:tag=a\xff"}}), 0, "tag <- String \"a" + R + "\"", ""},
        {joined({batchName, {"--reply", "176:tag=a\xff", "--trace"}}), 0, "tag: null -> \"a" + R + "\"", ""},
        {joined({tag, {"--set", "tag=\xff\xfe", "--set", "descriptor=\xe2\x82\xac", "--trace"}}), 0, "label:", ""},
        {joined({tag, {"--set", "NO\xff=1"}}), 2, "", "malformed --set 'NO" + R + "=1': 'NO" + R + "' is no variable name"},
        {joined({tag, {"--set", "tag=1e400\xff"}}), 0, "label:", ""},
        {joined({tag, {"--no-such-option\xff"}}), 2, "", "--no-such-option" + R},
        {joined({tag, {"--no-such-option\x01"}}), 2, "", "--no-such-option\\x01\n"},
        {{"attrs", "variable", "a\nb\x1b"}, 1, "name: \"a\\nb\\u001b\"", "ddhost: no variable named 'a\\x0ab\\x1b' is registered\n"},
        {joined({tag, {"--values", "/nonexistent/\xff"}}), 2, "",
         "cannot read values file '/nonexistent/" + R + "': No such file or directory"},
        // DEL and C1 characters are escaped as the other controls are.
        {{"attrs", "variable", "a\x7f\xc2\x9b"}, 1, "name: \"a\\u007f\\u009b\"", "named 'a\\x7f\\u009b' is registered"},
        {{"attrs", "variable", "a\x7f\xc2\x9b", "--json"}, 1, "\"name\": \"a\\u007f\\u009b\"", "named 'a\\x7f\\u009b'"},
        {joined({batchName, {"--reply", "176:tag=\xc2\x9b\x7f\x1b", "--trace"}}), 0, "tag <- String \"\\u009b\\u007f\\u001b\"", ""},
        {joined({batchName, {"--reply", "176:tag=\xc2\x9b\x7f", "--json", "--trace"}}), 0, "\"tag\": \"\\u009b\\u007f\"", ""},
        {joined({tag, {"--values", "/nonexistent/\xc2\x9b"}}), 2, "", "values file '/nonexistent/\\u009b'"},
    };
    // Whatever the status, both streams have to be valid UTF-8 and free of raw control characters
    // other than the line break; out and err are parts searched for, so "" matches anything.
    for (const auto& c : cases) {
        Outcome r = ddhost(c.args);
        EXPECT_EQ(r.status, c.status) << shown(c.args) << ": " << r.err;
        EXPECT_TRUE(validUtf8(r.out)) << shown(c.args);
        EXPECT_TRUE(validUtf8(r.err)) << shown(c.args);
        EXPECT_EQ(rawControl(r.out), "") << shown(c.args);
        EXPECT_EQ(rawControl(r.err), "") << shown(c.args);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << shown(c.args) << ": " << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << shown(c.args) << ": " << r.err;
    }
}


// device_status 1 leaves header_status at 1 and 64 leaves it at 0, which shows the method body
// running with the value that was set.
TEST(Ddhost, RunExecutesAMethodBodyAndShowsWhatItChanged) {
    const struct {
        const char* deviceStatus;
        int headerStatus;
    } cases[] = {{"1", 1}, {"64", 0}};
    for (const auto& c : cases) {
        Outcome r = ddhost({"run", "header_status_update", "--set", std::string("device_status=") + c.deviceStatus, "--json"});
        ASSERT_EQ(r.status, 0) << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["changed"]["header_status"]["after"], c.headerStatus) << c.deviceStatus;
    }

    // An unknown method gives status 1, the same as an unknown variable name.
    Outcome unknown = ddhost({"run", "no_such_method"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no method named 'no_such_method' is registered"), std::string::npos);
}


// The JSON and the plain output of one request have to list the same trace; with no opening
// errors, openingErrors is left out altogether.
TEST(Ddhost, ValidityWithTraceListsTheHostCalls) {
    Outcome j = ddhost({"validity", "variable", "device_status", "--json", "--trace"});
    ASSERT_EQ(j.status, 0) << j.err;
    auto out = nlohmann::json::parse(j.out);
    EXPECT_EQ(out["valid"], true);
    ASSERT_TRUE(out["trace"].is_array());
    EXPECT_FALSE(out["trace"].empty());
    EXPECT_FALSE(out.contains("openingErrors"));

    Outcome plain = ddhost({"validity", "variable", "device_status", "--trace"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    auto lines = plain.lines();
    // The plain form is the result line, a "trace:" header and one line per trace entry, so the
    // count is 2 plus the length of the JSON trace.
    ASSERT_EQ(lines.size(), 2 + out["trace"].size());
    EXPECT_EQ(lines[0], "true (-1)");
    EXPECT_EQ(lines[1], "trace:");
    // Plain trace lines are the JSON entries indented by two blanks.
    EXPECT_EQ(lines[2], "  " + out["trace"][0].get<std::string>());

    // Without --trace the JSON has no trace member at all, not an empty one.
    Outcome none = ddhost({"validity", "variable", "device_status", "--json"});
    EXPECT_FALSE(nlohmann::json::parse(none.out).contains("trace"));
}

// The faulty server raises on computing massflow_collection, tag and
// descriptor: the device opens all the same, and each is reported.
TEST(Ddhost, AnItemThatRaisesWhileTheDeviceOpensHidesNoOther) {
    // The opening errors the faulty server gives in the order they are reported, each with its
    // kind, name, automation error number and description.
    const nlohmann::json opening = nlohmann::json::parse(R"([
        {"kind": "collection", "name": "massflow_collection", "number": 13, "description": "Type mismatch"},
        {"kind": "variable", "name": "tag", "number": 6, "description": "Overflow"},
        {"kind": "variable", "name": "descriptor", "number": 94, "description": "Invalid use of Null"}])");
    // The same list as the plain output writes it, a header and then one indented line per error.
    const std::vector<std::string> plainLines = {
        "openingErrors:",
        "  collection massflow_collection: automation error 13: Type mismatch",
        "  variable tag: automation error 6: Overflow",
        "  variable descriptor: automation error 94: Invalid use of Null",
    };
    // The status is 4 only when the requested item is itself one of those that raise; otherwise
    // the opening errors are reported and the request still succeeds with 0.
    const struct {
        Args args;
        int status;
        nlohmann::json check;  // members the JSON output holds
    } cases[] = {
        {{"attrs", "variable", "device_status"}, 0, {{"name", "device_status"}, {"handling", {{"read", true}, {"write", false}}}}},
        {{"attrs", "collection", "off_collection"}, 0, {{"name", "off_collection"}}},
        {{"attrs", "variable", "tag"}, 4, {{"automationError", {{"number", 6}, {"source", "faulty_server"}, {"description", "Overflow"}}}}},
        {{"validity", "variable", "device_status"}, 0, {{"valid", true}}},
        {{"validity", "variable", "descriptor"}, 4, {{"automationError", {{"number", 94}, {"source", "faulty_server"}, {"description", "Invalid use of Null"}}}}},
        {{"validity", "method", "header_status_update"}, 0, {{"valid", true}}},
        {{"run", "header_status_update", "--set", "device_status=1"}, 0, {{"changed", {{"header_state", {{"before", nullptr}, {"after", 1}}}, {"header_status", {{"before", nullptr}, {"after", 1}}}}}}},
    };
    for (const auto& c : cases) {
        // Every case runs twice, once with --json and once plain, both against the faulty server.
        Outcome j = ddhost(joined({c.args, {"--json"}}), DD_FAULTY_SERVER_PATH);
        EXPECT_EQ(j.status, c.status) << shown(c.args) << ": " << j.err;
        auto out = nlohmann::json::parse(j.out);
        EXPECT_EQ(out["openingErrors"], opening) << shown(c.args);
        // Only the members named in check are compared, so the output may hold more.
        for (const auto& [key, value] : c.check.items()) EXPECT_EQ(out[key], value) << shown(c.args) << " " << key;

        Outcome plain = ddhost(c.args, DD_FAULTY_SERVER_PATH);
        EXPECT_EQ(plain.status, c.status) << shown(c.args);
        auto lines = plain.lines();
        // The four lines are found wherever they start, since their position depends on the
        // request.
        auto at = std::find(lines.begin(), lines.end(), plainLines[0]);
        // Ensures four lines from the match before the vector below is built; a missing header
        // makes at equal to end and stops the case here.
        ASSERT_GE(std::distance(at, lines.end()), 4) << shown(c.args) << ":\n" << plain.out;
        EXPECT_EQ(std::vector<std::string>(at, at + 4), plainLines) << shown(c.args) << ":\n" << plain.out;
        // Only a request that raises repeats its error number and source on standard error.
        if (c.status == 4) {
            EXPECT_NE(plain.err.find("automation error " + c.check["automationError"]["number"].dump() + " from faulty_server"),
                      std::string::npos) << plain.err;
        }
    }

    // The real server raises on none of them.
    Outcome real = ddhost({"attrs", "variable", "device_status", "--json"});
    ASSERT_EQ(real.status, 0);
    EXPECT_FALSE(nlohmann::json::parse(real.out).contains("openingErrors"));
    EXPECT_EQ(ddhost({"attrs", "variable", "device_status"}).out.find("openingErrors"), std::string::npos);
}


// A values file in `folder` that sets every registered variable to value.
std::string everyVariableAt(const ddsupport::PrivateFolder& folder, const nlohmann::json& value) {
    // Names come from the listing of variables with the default server, each taken after the first
    // blank of its line, so every registered variable gets the same value.
    nlohmann::json file = nlohmann::json::object();
    for (const auto& line : ddhost({"items", "variable"}).lines()) file[line.substr(line.find(' ') + 1)] = value;
    // Always the same file name, so each call replaces the previous file.
    return valuesFile(folder, "every-variable", file.dump());
}

// Whatever every variable holds, the device opens and the item is computed
// without an automation error.
TEST(Ddhost, NoCurrentValueMakesARequestRaise) {
    // Each row pairs a value for every variable with a request of one kind; the texts starting
    // with "@", a text that is no number and an overlarge exponent written as text stand beside
    // real numbers and a Boolean.
    const struct {
        nlohmann::json value;
        Args args;  // one request of each kind over the rows
    } cases[] = {
        {"@nan", {"attrs", "variable", "MEASVARTEMPERATURE"}},
        {"@inf", {"attrs", "command", "read_member_of_array"}},
        {"@-inf", {"attrs", "menu", "root_menu"}},
        {"@null", {"attrs", "array", "dynamic_variables"}},
        {"no number", {"attrs", "collection", "massflow_collection"}},
        {"1E+400", {"attrs", "relation", "BATCHINGSTARTSTOP_Refresh"}},
        {1.7976931348623157e308, {"validity", "variable", "PROCPARAMEASUREFLUID"}},
        {-2147483648, {"attrs", "method", "IsCurr2Symmetry"}},
        {true, {"validity", "method", "TrimmCurrOutp1"}},
    };
    const ddsupport::PrivateFolder files("ddhost-values-");
    for (const auto& c : cases) {
        const std::string values = everyVariableAt(files, c.value);
        Outcome r = ddhost(joined({c.args, {"--json", "--values", values}}));
        EXPECT_EQ(r.status, 0) << c.value << " " << shown(c.args) << ": " << r.err;
        // Parsed without exceptions, so output that is not JSON fails with the output shown
        // instead of aborting the test.
        auto out = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(out.is_discarded()) << c.value << " " << shown(c.args) << ": " << r.out;
        // Neither the opening nor the request itself may raise, whatever value every variable
        // holds.
        EXPECT_FALSE(out.contains("openingErrors")) << c.value << " " << shown(c.args) << ": " << out["openingErrors"];
        EXPECT_FALSE(out.contains("automationError")) << c.value << " " << shown(c.args);
    }
}

// Values that once stopped a request: a unit code that is a text, a density
// whose window leaves the Double range, a scale value beyond single precision.
TEST(Ddhost, OddValuesStillGiveAttributes) {
    // A text where a unit code is expected leaves the unit empty rather than failing the request.
    Outcome unit = ddhost({"attrs", "variable", "MEASVARTEMPERATURE", "--set", "SYSUNITTEMPERATURE=abc", "--json"});
    ASSERT_EQ(unit.status, 0) << unit.err;
    EXPECT_EQ(nlohmann::json::parse(unit.out)["unit"], "");

    // A density near the Double maximum gives status 0 with valid false, not a failure.
    Outcome density = ddhost({"attrs", "variable", "PROCPARAMEASUREFLUID", "--set", "MEASVARDENSITY=1.7e308", "--json"});
    ASSERT_EQ(density.status, 0) << density.err;
    EXPECT_EQ(nlohmann::json::parse(density.out)["valid"], false);

    // Each pair is a value for CURROUTPASSIGNEDVAL04MA2 and the is_Curr2Symmetry flag expected
    // after the method runs: 1e39 gives 1 and @nan gives 0.
    for (const auto& [at4, flag] : {std::pair{"1e39", 1}, {"@nan", 0}}) {
        Outcome run = ddhost({"run", "IsCurr2Symmetry", "--trace", "--json", "--set", "CURROUTPASSIGN2=5", "--set", "CURROUTPASSIGNEDVAL20MA2=1",
                              "--set", std::string("CURROUTPASSIGNEDVAL04MA2=") + at4});
        ASSERT_EQ(run.status, 0) << at4 << ": " << run.err;
        auto out = nlohmann::json::parse(run.out);
        EXPECT_EQ(out["changed"]["is_Curr2Symmetry"]["after"], flag) << at4;
        const auto& trace = out["trace"];
        // Whatever the value, the trace has to show that the method's values were saved with
        // result 0.
        EXPECT_NE(std::find(trace.begin(), trace.end(), "MethodContext#1.SaveValues() -> 0"), trace.end()) << at4;
    }
}

// A value with no number equals no constant, so every <> test of it holds.
TEST(Ddhost, AValueWithNoNumberMakesEveryInequalityHold) {
    // Base arguments shared by the first and last rows.
    const Args valve = {"attrs", "variable", "BATCHINGOPENVALVE11", "--set", "VERSIONINFOPCARDBATCHFCT=1", "--set", "BATCHINGBATCHSELECTOR=0"};
    const struct {
        Args args;  // VALUE stands for the value with no number
        const char* key;
        nlohmann::json expected;
    } cases[] = {
        {joined({valve, {"--set", "BATCHINGASSIGN1=VALUE"}}), "valid", true},
        {{"attrs", "menu", "root_menu", "--set", "HWBLOCKTABLEENTRY2=VALUE"}, "items", "MainMenu4Line_Menu"},
        {{"attrs", "variable", "CURROUTPASSIGNEDVAL04MA1", "--set", "CURROUTPASSIGN1=VALUE"}, "handling", {{"read", true}, {"write", true}}},
        {{"attrs", "variable", "CURROUTPASSIGNEDVAL04MA1", "--set", "CURROUTPASSIGN1=VALUE"}, "valid", true},
        {joined({valve, {"--set", "BATCHINGASSIGN1=5", "--set", "BATCHINGINPUTFORMAT1=VALUE"}}), "unit", "|en|%"},
    };
    // The word VALUE in each row is replaced in turn by @null, @nan and a text that is no number,
    // and every one of the three must give the same expected result.
    for (const char* value : {"@null", "@nan", "abc"}) {
        for (const auto& c : cases) {
            Args args = c.args;
            for (std::string& a : args)
                if (const auto at = a.find("VALUE"); at != std::string::npos) a.replace(at, 5, value);
            Outcome r = ddhost(joined({args, {"--json"}}));
            ASSERT_EQ(r.status, 0) << shown(args) << ": " << r.err;
            const auto out = nlohmann::json::parse(r.out);
            // For the menu row the value checked is the first entry's item; in every other row it
            // is the member named by key.
            const auto& got = std::string(c.key) == "items" ? out.at("items").at(0).at("item") : out.at(c.key);
            EXPECT_EQ(got, c.expected) << shown(args);
        }
    }
}

// Only an index equal to an element's finds it; any other is logged as a
// reference that does not resolve.
TEST(Ddhost, AFractionalArrayIndexFindsNoElement) {
    // An empty item means no element should be found; the integer index 2 must find
    // massflow_collection and report no errors.
    for (const auto& [index, item] : {std::pair{"2.5", ""}, {"1.5", ""}, {"3.5", ""}, {"2", "massflow_collection"}}) {
        Outcome r = ddhost({"attrs", "array", "dynamic_variables", "--json", "--set", std::string("CURROUTPASSIGN1=") + index});
        ASSERT_EQ(r.status, 0) << index << ": " << r.err;
        const auto out = nlohmann::json::parse(r.out);
        const auto& pv = out.at("elements").at(0);
        // *item tests the first character, so it is true only for a non-empty item.
        if (*item) {
            EXPECT_EQ(pv.value("item", ""), item) << index;
            EXPECT_EQ(out.at("errors"), nlohmann::json::array()) << index;
        } else {
            EXPECT_FALSE(pv.contains("item")) << index;
            // An index that finds nothing still gives status 0; the element has no item, and the
            // errors list the single unresolved reference.
            EXPECT_EQ(out.at("errors"), nlohmann::json::array({"11/51/0201R/Ro510201v:2179, 30: reference evaluates to Nothing"}))
                << index;
        }
    }
}

// Registry failures: exit code 5 with the reason; a server file that cannot be
// loaded: exit code 3, never a signal.
TEST(Ddhost, RegistryAndLoadFailuresExitWithTheirCodeAndReason) {
    namespace fs = std::filesystem;
    // Skips when no folder of the required kind can be made, and gives the reason.
    if (const std::string why = ddsupport::placeFor(ddsupport::Reach::ours, ddsupport::Holds::programs).why; !why.empty())
        GTEST_SKIP() << why;
    // Every fixture lives in this one folder, and the cases below reach much of it by relative
    // paths from it.
    const ddsupport::PrivateFolder folder("ddhost-registry-", 0755, ddsupport::Reach::ours, ddsupport::Holds::programs);
    const fs::path dir = folder.path();
    // A folder whose name holds a tab, so the server path inside it cannot be written as a
    // tab-separated registry line.
    fs::create_directories(dir / "tab\tfolder");
    fs::copy_file(DD_SERVER_PATH, dir / "tab\tfolder/XLQVTN_D11510201A.dll");
    // A regular file used as if it were a folder, which gives "Not a directory"; the copy with a
    // byte that is not UTF-8 in its name tests how that path is shown.
    std::ofstream(dir / "file") << "x";
    std::ofstream(dir / "file\xff") << "x";
    {
        std::ifstream in(DD_SERVER_PATH, std::ios::binary);
        // Always exactly 100000 bytes; a shorter server file leaves the rest as NULs.
        std::string head(100000, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(dir / "truncated.dll", std::ios::binary) << head;
    }
    {
        // Its full size, zeroed from the dynamic segment on.
        std::string bytes = slurp(DD_SERVER_PATH);
        // The ELF header gives the count and offset of the program headers, and each one is copied
        // out before it is read.
        ElfW(Ehdr) eh;
        std::memcpy(&eh, bytes.data(), sizeof eh);
        for (size_t i = 0; i < eh.e_phnum; ++i) {
            ElfW(Phdr) p;
            std::memcpy(&p, bytes.data() + eh.e_phoff + i * sizeof p, sizeof p);
            // From the start of the dynamic segment to the end of the file every byte becomes
            // zero, so the size stays the same and the first dynamic entry reads as DT_NULL.
            if (p.p_type == PT_DYNAMIC) std::fill(bytes.begin() + std::ptrdiff_t(p.p_offset), bytes.end(), '\0');
        }
        std::ofstream(dir / "zero-tail.dll", std::ios::binary) << bytes;
    }
    // mycopy.dll in the current folder, and the faulty server by that name on
    // the system loader's library path.
    fs::create_directories(dir / "library");
    fs::copy_file(DD_SERVER_PATH, dir / "mycopy.dll");
    // The faulty copy sits on the loader path with the same name, so when the bare "mycopy.dll"
    // gives status 0 for tag rather than the faulty server's 4, the name was taken from the
    // current folder.
    fs::copy_file(DD_FAULTY_SERVER_PATH, dir / "library/mycopy.dll");
    // Server files whose paths hold what would work on a terminal: a title
    // change (ESC ] 0; ... BEL) and CSI as one C1 character.
    fs::copy_file(DD_SERVER_PATH, dir / "esc\x1b]0;title\x07.dll");
    fs::copy_file(DD_SERVER_PATH, dir / "csi\xc2\x9b.dll");
    fs::create_directories(dir / "sub");
    fs::create_directories(dir / "w");
    // Open to every user, then checked at the end to still be empty after the refused ".." path.
    fs::permissions(dir / "w", fs::perms::all);  // everyone may write it
    // The canonical form of the folder, as ddhost reports paths it has resolved.
    const std::string shownDir = fs::canonical(dir).string();
    // The working folder changes for the rest of the test, and relative paths such as "mycopy.dll"
    // and "sub/../mycopy.dll" depend on that.
    const ddsupport::ScopedWorkingFolder inDir(dir.string());
    {
        // A socket, bound and left there: by its name in the current folder,
        // which a long temporary folder's path would not fit.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The copy includes the terminating NUL, seven bytes in all; the relative name fits
        // sun_path where a long absolute path might not.
        std::memcpy(address.sun_path, "socket", sizeof "socket");
        // The bind leaves a socket file named socket in the folder, and closing the descriptor
        // does not remove it.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
        ::close(fd);
        // A registry line naming the socket as its server file, for the --class case that must
        // refuse it.
        std::ofstream(dir / "names-socket") << "aaaaaaaa-0000-0000-0000-000000000002\tXLQVTN_D11510201A.DDDataModel\t"
                                           << shownDir << "/socket\tApartment\n";
    }
    // Sends library lookups by plain name to the faulty copy.
    const ddsupport::ScopedEnv libraryPath("LD_LIBRARY_PATH", (dir / "library").string());
    // Unset here; each case sets its own registry at the top of the loop.
    const ddsupport::ScopedEnv registry("DD_PLATFORM_REGISTRY", std::nullopt);
    std::ofstream(dir / "locked") << "";
    std::ofstream(dir / "fifo-locked") << "";
    // A FIFO where the lock file of fifo-locked should be, which ddhost must refuse as not a
    // regular file.
    ASSERT_EQ(::mkfifo((dir / "fifo-locked.lock").c_str(), 0644), 0);
    // A line for the same class as the server with a different file; once register has run on
    // clash, the name is on two lines and a later --class there is refused as unclear.
    std::ofstream(dir / "clash") << "# kept\naaaaaaaa-0000-0000-0000-000000000002\tXLQVTN_D11510201A.DDDataModel\t/old/server.dll\tApartment\n";
    // The third field, the server file, is empty.
    std::ofstream(dir / "no-server") << "aaaaaaaa-0000-0000-0000-000000000009\tEmpty.Class\t\tApartment\n";
    // Lines that name a class with no class id that the registry reads: in
    // braces, and cut short.
    std::ofstream(dir / "braced") << "# by hand\n{aaaaaaaa-0000-0000-0000-00000000000c}\tBy.Hand\t/h.dll\tApartment\n"
                                     "aaaaaaaa-0000-0000-0000-00000000000\tby.hand\t/h.dll\tApartment\n";
    // Near matches to a bare or differently cased class name, in several patterns, to exercise
    // suggestions.
    std::ofstream(dir / "near") << "aaaaaaaa-0000-0000-0000-000000000003\tA.KernelInformation\t/a.dll\tApartment\n"
                                   "aaaaaaaa-0000-0000-0000-000000000004\tB.kernelinformation\t/b.dll\tApartment\n"
                                   "aaaaaaaa-0000-0000-0000-000000000005\tC.MyKernelInformation\t/c.dll\tApartment\n"
                                   "aaaaaaaa-0000-0000-0000-000000000006\tD.KernelInformation.X\t/d.dll\tApartment\n"
                                   // On two lines, in two spellings, which --class refuses as unclear.
                                   "aaaaaaaa-0000-0000-0000-000000000007\tE.KernelInformation\t/e.dll\tApartment\n"
                                   "aaaaaaaa-0000-0000-0000-000000000008\te.kernelinformation\t/e.dll\tApartment\n"
                                   "aaaaaaaa-0000-0000-0000-00000000000a\tF.KernelInformation\t/f.dll\tApartment\n"
                                   "aaaaaaaa-0000-0000-0000-00000000000b\tF.KernelInformation\t/f.dll\tApartment\n";
    // This test holds an exclusive lock on locked.lock for the whole loop, so register on locked
    // cannot take it.
    int lockFd = ::open((dir / "locked.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
    // With one second to wait, the locked case gives up quickly, and its message names that one
    // second.
    const ddsupport::ScopedEnv lockTimeout("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT", "1");

    const std::string good = serverPath(), truncated = (dir / "truncated.dll").string();
    const std::string tabbed = (dir / "tab\tfolder/XLQVTN_D11510201A.dll").string();
    // Loads by class name from whichever registry the case sets, with no --server.
    const Args classInfo = {"--class", "XLQVTN_D11510201A.DDDataModel", "info"};
    // out defaults to "", which find always matches, so only cases that name a part check standard
    // output.
    struct Case {
        std::string registry;
        std::string server;
        Args args;
        int status;
        std::string message;
        std::string out = "";  // a part of standard output
    };
    // The order matters: rows on clash, bare and typed rely on the state an earlier row left, such
    // as register adding to clash or typed before its unregister.
    const std::vector<Case> cases = {
        {dir / "file/registry", good, {"register"}, 5, "DllRegisterServer failed (0x80040201): cannot read the registry " + (dir / "file/registry").string() + ": Not a directory"},
        {dir / "file/registry", good, {"unregister"}, 5, "DllUnregisterServer failed (0x80040201): cannot read the registry"},
        // What is no regular file is said so first, whatever it is.
        {dir / "sub", good, {"register"}, 5, "cannot read the registry " + (dir / "sub").string() + ": not a regular file\n"},
        {dir / "sub", "", classInfo, 5, "ddhost: cannot read the registry " + (dir / "sub").string() + ": not a regular file\n"},
        {dir / "socket", good, {"register"}, 5, "cannot read the registry " + (dir / "socket").string() + ": not a regular file\n"},
        {dir / "socket", "", classInfo, 5, "ddhost: cannot read the registry " + (dir / "socket").string() + ": not a regular file\n"},
        {dir / "new", dir / "socket", {"info"}, 3, "ddhost: cannot load " + (dir / "socket").string() + ": not a regular file\n"},
        {dir / "names-socket", "", classInfo, 3,
         "ddhost: cannot use the server file " + shownDir + "/socket: not a regular file\n"},
        {dir / "file\xff/registry", good, {"register"}, 5, "cannot read the registry " + dir.string() + "/file\xef\xbf\xbd/registry: Not a directory"},
        {dir / "new", tabbed, {"register"}, 5, "holds a tab or a line break"},
        {dir / "locked", good, {"register"}, 5, "another process holds " + (dir / "locked.lock").string() + "; gave up after 1 s"},
        {dir / "new", truncated, {"register"}, 3, "ddhost: cannot load " + truncated + ": segment"},
        {dir / "new", truncated, {"unregister"}, 3, "reaches past the end of the file"},
        {dir / "new", truncated, {"info"}, 3, "reaches past the end of the file"},
        {dir / "new", dir / "missing.dll", {"register"}, 3, "ddhost: cannot load " + (dir / "missing.dll").string() + ": "},
        {dir / "new", dir / "file", {"info"}, 3, "too short to be a shared object"},
        {dir / "new", DD_FAULTY_SERVER_PATH, {"attrs", "menu", "root_menu"}, 7,
         "ddhost: unexpected failure: faulty_server: root_menu has no procedure\n"},
        {dir / "fifo-locked", good, {"register"}, 5, (dir / "fifo-locked.lock").string() + " is not a regular file"},
        {dir / "slash/", good, {"register"}, 5, "cannot use the registry path '" + (dir / "slash/").string() + "': its last part is empty"},
        // A ".." after a folder that is not there yet: refused before any folder is made.
        {dir / "newdir/../w/registry", good, {"register"}, 5,
         "cannot create the registry " + (dir / "newdir/../w/registry").string() + ": its path goes back ('..') out of the folder " +
             (dir / "newdir").string() + ", which does not exist; create it first, e.g. (umask 022; mkdir -p " +
             platform::shellQuotedPath((dir / "newdir").string()).value() + ")"},
        {dir / "clash", good, {"register"}, 0,
         "ddhost: notice: the class name 'XLQVTN_D11510201A.DDDataModel' is on lines 2 and 4 of the registry " + (dir / "clash").string()},
        {dir / "clash", "", {"--class", "xlqvtn_d11510201a.dddatamodel", "info"}, 5,
         "ddhost: cannot choose a class in the registry " + (dir / "clash").string() + ": the class name 'xlqvtn_d11510201a.dddatamodel' is on lines 2 and 4"},
        {dir / "new", (dir / "zero-tail.dll").string(), {"info"}, 3, "its first entry ends it (DT_NULL); is the file's tail zeroed?"},
        // The faulty server raises on computing tag (exit code 4).
        {dir / "bare", "mycopy.dll", {"attrs", "variable", "tag"}, 0, ""},
        {dir / "bare", "mycopy.dll", {"register"}, 0, ""},
        {dir / "bare", "", {"--class", "XLQVTN_D11510201A.DDDataModel", "attrs", "variable", "tag"}, 0, ""},
        {dir / "bare", "", {"attrs", "variable", "tag", "--class", "XLQVTN_D11510201A.DDDataModel"}, 0, ""},
        {dir / "bare", "", {"attrs", "variable", "tag", "--server", "mycopy.dll"}, 0, ""},
        // A class name without its library's: the registered one that ends in it.
        {dir / "bare", "", {"--class", "kernelInformation", "info"}, 3,
         "ddhost: class 'kernelInformation' is not registered in " + (dir / "bare").string() +
             " (did you mean 'XLQVTN_D11510201A.KernelInformation'?)\n"},
        {dir / "bare", "", {"--class", "Information", "info"}, 3,
         "ddhost: class 'Information' is not registered in " + (dir / "bare").string() + "\n"},
        {dir / "near", "", {"--class", "KERNELINFORMATION", "info"}, 3,
         "is not registered in " + (dir / "near").string() + " (did you mean 'A.KernelInformation' or 'B.kernelinformation'?)\n"},
        {dir / "braced", "", {"--class", "By.Hand", "info"}, 3,
         "ddhost: class 'By.Hand' is not registered in " + (dir / "braced").string() +
             "; line 2 names it with '{aaaaaaaa-0000-0000-0000-00000000000c}', which is no class id; line 3 names it with "
             "'aaaaaaaa-0000-0000-0000-00000000000', which is no class id (a class id is 32 hexadecimal digits in groups of "
             "8, 4, 4, 4 and 12 joined by '-', without braces: 01234567-89ab-cdef-0123-456789abcdef)\n"},
        {dir / "no-server", "", {"--class", "empty.class", "info"}, 5,
         "ddhost: the class 'Empty.Class' in the registry " + (dir / "no-server").string() + " names no server file\n"},
        // The report shows the path the registry records, its controls escaped.
        {dir / "typed", "sub/../mycopy.dll", {"register"}, 0, "",
         "registered " + shownDir + "/mycopy.dll in " + (dir / "typed").string() +
             "\nclass name for --class: XLQVTN_D11510201A.KernelInformation\nclass name for --class: XLQVTN_D11510201A.DDDataModel\n"},
        {dir / "typed", "sub/../mycopy.dll", {"unregister"}, 0, "", "unregistered " + shownDir + "/mycopy.dll in "},
        // Nothing to unregister: said so, and no registry, folder or lock file made.
        {dir / "unmade/registry", "sub/../mycopy.dll", {"unregister"}, 0, "",
         shownDir + "/mycopy.dll was not registered in " + (dir / "unmade/registry").string() + "\n"},
        {dir / "shown", "esc\x1b]0;title\x07.dll", {"register"}, 0, "", "registered " + shownDir + "/esc\\x1b]0;title\\x07.dll in "},
        {dir / "shown\xc2\x9b", "csi\xc2\x9b.dll", {"register"}, 0, "",
         "registered " + shownDir + "/csi\\u009b.dll in " + dir.string() + "/shown\\u009b\n"},
    };
    // Each case sets its own registry, runs, and checks status, message parts and the absence of
    // raw control characters on both streams.
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.args) + " with registry " + c.registry + " and server " + c.server);
        // Replaces the value for this case; the ScopedEnv restores the environment when the test
        // ends.
        registry.set(c.registry);
        auto start = std::chrono::steady_clock::now();
        Outcome r = ddhost(c.args, c.server);
        // A bound for a hang, not a measure of speed: sanitizers and a loaded machine slow it down many times.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_EQ(rawControl(r.out), "");
        EXPECT_EQ(rawControl(r.err), "");
    }
    // Refused rows must create no registry, folder or lock file.
    EXPECT_FALSE(fs::exists(dir / "new"));
    EXPECT_FALSE(fs::exists(dir / "slash"));
    EXPECT_FALSE(fs::exists(dir / "newdir"));
    // The path "newdir/../w/registry" was refused before anything was written into w.
    EXPECT_TRUE(fs::is_empty(dir / "w"));
    EXPECT_FALSE(fs::exists(dir / "unmade"));
    // The locked registry was never written, since register gave up waiting for the lock.
    EXPECT_EQ(slurp((dir / "locked").string()), "");
    // The bare registry written by register records the canonical path of mycopy.dll in the
    // current folder.
    EXPECT_NE(slurp((dir / "bare").string()).find("\t" + shownDir + "/mycopy.dll\t"), std::string::npos);

    // Closing the descriptor releases the lock taken before the loop.
    static_cast<void>(::close(lockFd));  // releases the lock; nothing was written through it
}

// Where streams go, as a shell would redirect them.
std::string shown(const Streams& streams) {
    // A captured stream adds nothing, so only streams that were redirected show in the trace.
    auto one = [](const char* fd, const Sink& sink) -> std::string {
        switch (sink.kind) {
            case Sink::Kind::captured: return "";
            case Sink::Kind::file: return std::string(" ") + fd + ">" + sink.path;
            case Sink::Kind::closed: return std::string(" ") + fd + ">&-";
            case Sink::Kind::pipeWithoutReader: return std::string(" ") + fd + " into a pipe without reader";
        }
        // Reached only if the switch misses a kind; it keeps the function returning on every path.
        return "";
    };
    return one("1", streams.out) + one("2", streams.err);
}

// Output that does not reach its destination is exit code 6, whatever the
// command's own result, and said on standard error where that still works.
TEST(Ddhost, OutputThatCannotBeWrittenIsAFailure) {
    namespace fs = std::filesystem;
    const ddsupport::PrivateFolder folder("ddhost-unwritten-");
    const fs::path registry = folder.path() / "registry";
    // Every register in the cases writes to this private registry.
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", registry.string());
    // /dev/full fails each write with no space, /dev/null accepts everything, and none leaves the
    // stream closed.
    const Sink full = Sink::to("/dev/full"), null = Sink::to("/dev/null"), closed = Sink::none();
    const struct {
        Args args;
        Streams streams;
        // For the cases with an empty err, standard error must be empty because it is itself full
        // or closed, and the error cannot be said.
        std::string err;  // a part of standard error; "" when it must be empty
    } cases[] = {
        {{"items"}, Streams::writing(full), "ddhost: cannot write to standard output: No space left on device\n"},
        {{"info"}, Streams::writing(closed), "ddhost: cannot write to standard output: Bad file descriptor\n"},
        {{"items"}, Streams::writing(Sink::brokenPipe()), "ddhost: cannot write to standard output: Broken pipe\n"},
        {{"attrs", "array", "dynamic_variables", "--trace", "--json"}, Streams::writing(full), "No space left on device"},
        {{"--help"}, Streams::writing(full), "No space left on device"},
        {{"attrs", "variable", "Device_status", "--json"}, Streams::writing(full),
         "ddhost: no variable named 'Device_status' is registered\nddhost: cannot write to standard output: No space"},
        {{"attrs", "widget", "x"}, Streams::writing({}, full), ""},
        {{"attrs", "variable", "Device_status"}, Streams::writing(null, closed), ""},
        {{"run", "header_status_update"}, Streams::writing(full, closed), ""},
        {{"register"}, Streams::writing(full), "cannot write to standard output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.args) + shown(c.streams));
        Outcome r = ddhost(c.args, serverPath(), c.streams);
        // Every case ends in 6, even help, an unknown name (1) and refused input (2), because
        // output was lost.
        EXPECT_EQ(r.status, 6) << r.err;
        if (c.err.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The registration was made all the same; only its report is lost.
    EXPECT_NE(slurp(registry.string()).find("XLQVTN_D11510201A"), std::string::npos);
    // Nothing to say, nothing lost.
    EXPECT_EQ(ddhost({"items"}, serverPath(), Streams::writing(null, closed)).status, 0);
    // The refusal is written only to standard error, so a closed standard output loses nothing and
    // the status stays 2.
    EXPECT_EQ(ddhost({"attrs", "widget", "x"}, serverPath(), Streams::writing(closed)).status, 2);
}

TEST(Ddhost, RegisterThenLoadByClassName) {
    namespace fs = std::filesystem;
    const ddsupport::PrivateFolder folder("ddhost-registry-");
    const fs::path registry = folder.path() / "registry";
    // The comment line ends in a carriage return and line feed, and has to come back byte for byte
    // after register and unregister.
    std::ofstream(registry) << "# kept\r\n";
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", registry.string());

    Outcome registered = ddhost({"register"});
    EXPECT_EQ(registered.status, 0) << registered.err;
    // An empty server passes no --server, so only the registry and the class name, in a different
    // case, load the server.
    Outcome byName = ddhost({"--class", "xlqvtn_d11510201a.dddatamodel", "items", "command"}, "");
    EXPECT_EQ(byName.status, 0) << byName.err;
    EXPECT_EQ(byName.lines().size(), 24u);
    // Each class name that register says loads the server, given after the subcommand too.
    const std::string lead = "class name for --class: ";
    size_t names = 0;
    for (const auto& line : registered.lines()) {
        // rfind from position 0 is true only for lines that start with lead.
        if (line.rfind(lead, 0) != 0) continue;
        ++names;
        // The class name is given after the subcommand here, which must work as it does before it.
        Outcome named = ddhost({"items", "command", "--class", line.substr(lead.size())}, "");
        EXPECT_EQ(named.status, 0) << line << ": " << named.err;
        EXPECT_EQ(named.lines().size(), 24u) << line;
    }
    // register names exactly two classes.
    EXPECT_EQ(names, 2u) << registered.out;
    EXPECT_EQ(ddhost({"unregister"}).status, 0);
    // Unregister removes only what register added and keeps the comment line with its line end.
    EXPECT_EQ(slurp(registry.string()), "# kept\r\n");
    // A second unregister has nothing to remove; it still succeeds and says so on standard output.
    Outcome again = ddhost({"unregister"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find(" was not registered in " + registry.string() + "\n"), std::string::npos) << again.out;
    EXPECT_EQ(slurp(registry.string()), "# kept\r\n");
    // Once unregistered, the class name no longer loads, and the exit is 3.
    Outcome gone = ddhost({"--class", "XLQVTN_D11510201A.DDDataModel", "info"}, "");
    EXPECT_EQ(gone.status, 3);
    EXPECT_NE(gone.err.find("is not registered in " + registry.string()), std::string::npos) << gone.err;
}

// unregister says what its own change removed, from the registry as it
// stands once the lock is taken: here the registry changes while ddhost waits
// for the lock that we hold.
TEST(Ddhost, UnregisterSaysWhatItsChangeRemoved) {
    namespace fs = std::filesystem;
    const ddsupport::PrivateFolder folder("ddhost-unregister-");
    const fs::path registry = folder.path() / "registry";
    const std::string lockFile = registry.string() + ".lock";
    const ddsupport::ScopedEnv registryEnv("DD_PLATFORM_REGISTRY", registry.string());
    const ddsupport::ScopedEnv lockTimeout("DD_PLATFORM_REGISTRY_LOCK_TIMEOUT", "60");
    // Canonical, because unregister reports the path as the registry records it.
    const std::string server = std::filesystem::canonical(serverPath()).string();
    // The server's two classes, each with the server file its entry names.
    auto both = [](const std::string& kernelInformationFile, const std::string& dataModelFile) {
        // A registry with the comment line and both of the server's classes, each naming the given
        // server file; an empty argument gives an entry with no server file.
        return "# kept\n4c8ea520-f842-47a0-88c1-6bbe69eb4765\tXLQVTN_D11510201A.KernelInformation\t" + kernelInformationFile +
               "\tApartment\na595b83b-e67c-4451-880c-fc98736b6f36\tXLQVTN_D11510201A.DDDataModel\t" + dataModelFile +
               "\tApartment\n";
    };
    const struct {
        const char* name;
        // meanwhile is written while ddhost waits for the lock, so unregister acts on it rather
        // than on what register wrote.
        std::string meanwhile;  // what the registry holds once ddhost has the lock
        std::string says;
    } cases[] = {
        {"unregistered meanwhile", "# kept\n", server + " was not registered in " + registry.string() + "\n"},
        {"registered meanwhile from another file",
         "# kept\na595b83b-e67c-4451-880c-fc98736b6f36\tXLQVTN_D11510201A.DDDataModel\t/other/server.dll\tApartment\n",
         "unregistered /other/server.dll in " + registry.string() + "\n"},
        {"registered meanwhile with no server file",
         "# kept\na595b83b-e67c-4451-880c-fc98736b6f36\tXLQVTN_D11510201A.DDDataModel\t\tApartment\n",
         "unregistered the class 'XLQVTN_D11510201A.DDDataModel' (a595b83b-e67c-4451-880c-fc98736b6f36), whose entry named "
         "no server file, in " +
             registry.string() + "\n"},
        // Every removal is said, a line for each file.
        {"both registered meanwhile from one file", both("/x/y.dll", "/x/y.dll"), "unregistered /x/y.dll in " + registry.string() + "\n"},
        {"both registered meanwhile from two files", both("/x/y.dll", "/z/w.dll"),
         "unregistered /x/y.dll in " + registry.string() + "\nunregistered /z/w.dll in " + registry.string() + "\n"},
        {"both registered meanwhile, one with no server file", both("/x/y.dll", ""),
         "unregistered /x/y.dll in " + registry.string() +
             "\nunregistered the class 'XLQVTN_D11510201A.DDDataModel' (a595b83b-e67c-4451-880c-fc98736b6f36), whose entry "
             "named no server file, in " +
             registry.string() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the comment line alone, so register writes the same entries every
        // time.
        std::ofstream(registry) << "# kept\n";
        ASSERT_EQ(ddhost({"register"}).status, 0);
        // The lock file made by the registration is opened without O_CREAT, so it has to exist
        // already.
        const int lockFd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lockFd, 0);
        // Taken before ddhost starts, so its unregister has to wait on this lock.
        ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
        // Started without waiting, so the test can change the registry while ddhost blocks on the
        // lock.
        ddsupport::Started unregister({DD_DDHOST_PATH, "--server", serverPath(), "unregister"});
        // Waits until ddhost has the lock file open, so the registry written next comes after its
        // start and before it holds the lock; the 60 s lock timeout leaves ample time.
        EXPECT_TRUE(ddsupport::opensWithin(unregister.pid(), lockFile, std::chrono::seconds(30))) << "ddhost never opened the lock file";
        std::ofstream(registry) << c.meanwhile;
        // Releasing the lock lets ddhost read the registry as rewritten above.
        static_cast<void>(::close(lockFd));  // releases the lock; nothing was written through it
        const ddsupport::Ran r = unregister.finish();
        EXPECT_EQ(r.status, 0) << r.err;
        // The report tells only what this change removed from the registry it read, not what
        // register had written.
        EXPECT_EQ(r.out, c.says);
        // Whatever meanwhile held, only the comment line is left afterwards.
        EXPECT_EQ(slurp(registry.string()), "# kept\n");
    }
}

}  // namespace
