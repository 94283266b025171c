// Fuzz target: registry files of arbitrary bytes. A file that parses must
// come back byte for byte when written unchanged, and adding, replacing or
// removing one entry must leave every other line as it was. A file that does
// not parse is refused with RegistryError; any other exception, a crash or a
// sanitizer report is a fault. The same bytes as the fields of an entry: the
// writer refuses them, or the reader reads the entry back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace {

using platform::Guid;
using platform::RegistryEntry;
using platform::RegistryError;
using platform::RegistryText;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "fault: %s\n", what.c_str());
    std::abort();
}

void require(bool ok, const std::string& what) {
    if (!ok) fault(what);
}

// The lines of a file, each with its end ("\n"; the last may have none).
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> out;
    for (size_t start = 0; start < bytes.size();) {
        size_t nl = bytes.find('\n', start);
        size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
        out.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return out;
}

// The entry a line holds, read as a file of that line alone, its end included.
const RegistryEntry* entryOf(const std::string& line, std::vector<RegistryEntry>& scratch) {
    scratch = RegistryText::parse(line, "line").entries();
    return scratch.empty() ? nullptr : &scratch.front();
}

RegistryText reparse(const RegistryText& t, const char* after) {
    try {
        return RegistryText::parse(t.str(), "changed");
    } catch (const RegistryError& e) {
        fault(std::string("the registry does not parse after ") + after + ": " + e.what());
    }
}

// The lines that are no entry, in order.
std::vector<std::string> foreignLines(const std::string& bytes) {
    std::vector<std::string> out;
    std::vector<RegistryEntry> entry;
    for (const auto& l : linesOf(bytes))
        if (!entryOf(l, entry)) out.push_back(l);
    return out;
}

// Lines equal but for the end the last one may have gained when a line was
// appended after it.
bool sameLines(std::vector<std::string> a, std::vector<std::string> b) {
    if (a.size() != b.size()) return false;
    if (!a.empty() && a.back().back() != '\n' && (b.back() == a.back() + "\n" || b.back() == a.back() + "\r\n"))
        b.back() = a.back();
    return a == b;
}

std::string endOf(const std::string& line) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        std::string e = end;
        if (line.size() >= e.size() && line.compare(line.size() - e.size(), e.size(), e) == 0) return e;
    }
    return {};
}

constexpr Guid kNew = Guid::parse("f0220000-0000-0000-0000-00000000000f");

void writtenEntryReadsBack(const std::string& bytes) {
    const size_t half = bytes.size() / 2;
    const RegistryEntry entry{kNew, bytes.substr(0, half), bytes.substr(half), "Both"};
    RegistryText t = RegistryText::parse("", "empty");
    try {
        t.put(entry);
    } catch (const std::invalid_argument&) {
        return;  // refused
    }
    const auto back = reparse(t, "writing an entry of these fields").entries();
    require(back.size() == 1 && back.front() == entry, "an entry the writer took reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    writtenEntryReadsBack(bytes);
    std::optional<RegistryText> parsed;
    try {
        parsed = RegistryText::parse(bytes, "input");
    } catch (const RegistryError&) {
        return 0;  // refused: no text, or a class id twice
    }
    const RegistryText& text = *parsed;
    require(text.str() == bytes, "the unchanged registry does not write back its bytes");
    const auto entries = text.entries();
    const auto lines = linesOf(bytes);
    const auto foreign = foreignLines(bytes);

    // A new entry appended and removed again: every other line kept.
    bool present = false;
    for (const auto& e : entries) present = present || e.clsid == kNew;
    if (!present) {
        RegistryText t = text;
        const RegistryEntry added{kNew, "Fuzz.Class", "/fuzz/server.so", "Both"};
        require(t.put(added), "adding a new entry changed nothing");
        RegistryText after = reparse(t, "adding");
        auto afterEntries = after.entries();
        require(afterEntries.size() == entries.size() + 1 && afterEntries.back() == added, "adding lost or changed an entry");
        afterEntries.pop_back();
        require(afterEntries == entries, "adding changed another entry");
        require(sameLines(foreign, foreignLines(t.str())), "adding changed a foreign line");
        require(t.remove(kNew) == added, "the added entry cannot be removed");
        std::string back = t.str();
        require(back == bytes || (back == bytes + "\n" && !bytes.empty() && bytes.back() != '\n') ||
                    (back == bytes + "\r\n" && !bytes.empty() && bytes.back() != '\n'),
                "adding and removing an entry changed more than the last line's end");
    }

    // The first entry replaced, then removed: no other line changes.
    if (!entries.empty()) {
        const RegistryEntry& first = entries.front();
        size_t at = 0;
        std::vector<RegistryEntry> scratch;
        while (at < lines.size()) {
            const RegistryEntry* e = entryOf(lines[at], scratch);
            if (e && e->clsid == first.clsid) break;
            ++at;
        }
        require(at < lines.size(), "the first entry has no line");

        RegistryText t = text;
        RegistryEntry changed = first;
        changed.serverFile += "/other";
        require(t.put(changed), "replacing an entry changed nothing");
        auto after = linesOf(reparse(t, "replacing").str());
        require(after.size() == lines.size(), "replacing an entry changed the number of lines");
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i != at) require(after[i] == lines[i], "replacing an entry changed another line");
        }
        const RegistryEntry* e = entryOf(after[at], scratch);
        require(e && *e == changed, "the replaced line does not hold the new entry");
        require(endOf(after[at]) == endOf(lines[at]), "replacing an entry changed its line's end");

        t = text;
        require(t.remove(first.clsid) == first, "an entry cannot be removed, or removing it gave another");
        auto removed = linesOf(reparse(t, "removing").str());
        auto expected = lines;
        expected.erase(expected.begin() + std::ptrdiff_t(at));
        require(removed == expected, "removing an entry changed another line");
    }
    return 0;
}
