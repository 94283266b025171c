// ddhost's input parsers under libFuzzer. The first byte of an input picks
// what the rest is: a values file, or the argument of --set, --reply,
// --respond, --answer, --abort-at or --device-status. Any input gives a result or the parsers' UsageError;
// whatever parses, and every message, prints as valid UTF-8 without throwing.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "hostlib/dump.h"
#include "output.h"
#include "values.h"

namespace {

// Prints the way ddhost prints, plain and as JSON, and checks the bytes.
void print(const std::string& name, const platform::Variant& value) {
    nlohmann::json j = {{name, hostlib::valueJson(value)}};
    std::ostringstream sink;
    {
        std::ostream out(sink.rdbuf());
        ddhost::Utf8Stream utf8(out);
        out << name << ": " << ddhost::jsonText(j[name]) << " (" << value.describe() << ")\n" << ddhost::jsonText(j, 2) << "\n";
    }
    if (!ddhost::isValidUtf8(sink.str())) __builtin_trap();
    (void)ddhost::validJson(j).dump();  // strict: throws on any byte left invalid
}

void printMessage(const std::string& message) { print("message", platform::Variant(message)); }

void checkName(const std::string& name) {
    static const std::vector<std::string> variables = {"tag", "device_status", "TAG_", "Tag_"};
    try {
        ddhost::requireVariable(name, variables, "fuzz");
    } catch (const ddhost::UsageError& e) {
        printMessage(e.what());
    }
}

void assignment(const ddhost::Assignment& a) {
    print(a.first, a.second);
    checkName(a.first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 7) {
            case 0: {
                std::istringstream in(text);
                for (const auto& a : ddhost::parseValuesFile(in, "fuzz.json")) assignment(a);
                break;
            }
            case 1: assignment(ddhost::parseSet(text)); break;
            case 2: {
                ddhost::Reply r = ddhost::parseReply(text);
                if (r.command < 0 || (r.transaction && *r.transaction < 0)) __builtin_trap();
                assignment(r.value);
                break;
            }
            case 3: ddhost::parseRespond(text); break;
            case 5:
                if (ddhost::parseAbortAt(text) < 1) __builtin_trap();
                break;
            case 6: ddhost::parseDeviceStatus(text); break;
            default: print("answer", ddhost::parseAnswer(text)); break;
        }
    } catch (const ddhost::UsageError& e) {
        printMessage(e.what());
    }
    return 0;
}
