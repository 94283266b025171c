// The registry's text: lines, the entries among them, and the fields an entry
// may hold.
#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "registry_internal.h"

namespace platform {

namespace registry_detail {

namespace {

// A field may hold neither the separator, nor a line break, nor a NUL byte,
// which makes the reader refuse the whole file.
void checkField(const std::string& field, const char* what) {
    const char* holds = field.find_first_of("\t\r\n") != std::string::npos ? "a tab or a line break"
                        : field.find('\0') != std::string::npos            ? "a NUL byte"
                                                                           : nullptr;
    if (holds)
        throw std::invalid_argument(std::string("the ") + what + " " + quotedInput(field) + " holds " + holds +
                                    ", which the registry cannot store");
}

}  // namespace

void checkEntry(const RegistryEntry& e) {
    checkField(e.name, "class name");
    checkField(e.serverFile, "server file");
    checkField(e.threading, "threading model");
}

}  // namespace registry_detail

using namespace registry_detail;

namespace {

bool sameName(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string lineOf(const RegistryEntry& e) {
    return e.clsid.str() + '\t' + e.name + '\t' + e.serverFile + '\t' + e.threading;
}

// A line's fields, split at its tabs; five at the most (more than four make no entry).
std::vector<std::string> fieldsOf(const std::string& text) {
    std::vector<std::string> f;
    size_t start = 0;
    for (;;) {
        size_t tab = text.find('\t', start);
        f.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos || f.size() > 4) break;
        start = tab + 1;
    }
    return f;
}

// The entry a line holds: four fields, the first a class id, none holding a
// carriage return.
std::optional<RegistryEntry> entryOf(const std::string& text) {
    const std::vector<std::string> f = fieldsOf(text);
    RegistryEntry e;
    if (f.size() != 4 || !Guid::tryParse(f[0], e.clsid)) return std::nullopt;
    for (const auto& field : f)
        if (field.find('\r') != std::string::npos) return std::nullopt;
    e.name = f[1];
    e.serverFile = f[2];
    e.threading = f[3];
    return e;
}

}  // namespace

RegistryText RegistryText::parse(const std::string& bytes, const std::string& file) {
    RegistryText r;
    if (size_t nul = bytes.find('\0'); nul != std::string::npos)
        throw RegistryError("cannot parse the registry " + file + ": a NUL byte at offset " + std::to_string(nul) +
                            " (no text file)");
    std::map<Guid, size_t> seen;  // class id, line number
    for (size_t start = 0; start < bytes.size();) {
        size_t nl = bytes.find('\n', start);
        Line line;
        if (nl == std::string::npos) {
            // A carriage return at the very end is a CRLF that lost its LF.
            line.text = bytes.substr(start);
            if (line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r";
            }
            start = bytes.size();
        } else {
            line.text = bytes.substr(start, nl - start);
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            start = nl + 1;
        }
        line.entry = entryOf(line.text);
        size_t number = r.lines_.size() + 1;
        if (line.entry) {
            auto [it, added] = seen.emplace(line.entry->clsid, number);
            if (!added)
                throw RegistryError("cannot parse the registry " + file + ": line " + std::to_string(number) +
                                    " repeats the class id " + it->first.str() + " of line " + std::to_string(it->second));
        }
        r.lines_.push_back(std::move(line));
    }
    return r;
}

std::string RegistryText::str() const {
    std::string out;
    for (const auto& l : lines_) out += l.text + l.end;
    return out;
}

std::vector<RegistryEntry> RegistryText::entries() const {
    std::vector<RegistryEntry> out;
    for (const auto& l : lines_)
        if (l.entry) out.push_back(*l.entry);
    return out;
}

bool RegistryText::put(const RegistryEntry& entry) {
    checkEntry(entry);
    for (auto& l : lines_) {
        if (!l.entry || l.entry->clsid != entry.clsid) continue;
        if (*l.entry == entry) return false;
        l.text = lineOf(entry);
        l.entry = entry;
        return true;
    }
    // A new line ends like the last line that has a whole end; the last line
    // gets its end first when it has none or half of a CRLF.
    std::string end = !lines_.empty() && lines_.back().end == "\r" ? "\r\n" : "\n";
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->end == "\n" || it->end == "\r\n") {
            end = it->end;
            break;
        }
    if (!lines_.empty()) {
        Line& last = lines_.back();
        if (last.end.empty()) last.end = end;
        if (last.end == "\r") last.end = "\r\n";
    }
    lines_.push_back({lineOf(entry), end, entry});
    return true;
}

std::vector<std::pair<size_t, RegistryEntry>> RegistryText::entriesNamed(const std::string& name) const {
    std::vector<std::pair<size_t, RegistryEntry>> out;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].entry && sameName(lines_[i].entry->name, name)) out.emplace_back(i + 1, *lines_[i].entry);
    return out;
}

std::vector<std::pair<size_t, std::string>> RegistryText::unreadIdsNamed(const std::string& name) const {
    std::vector<std::pair<size_t, std::string>> out;
    Guid id;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].entry) continue;
        const auto f = fieldsOf(lines_[i].text);
        if (f.size() == 4 && sameName(f[1], name) && !Guid::tryParse(f[0], id)) out.emplace_back(i + 1, f[0]);
    }
    return out;
}

std::optional<RegistryEntry> RegistryText::remove(const Guid& clsid) {
    auto it = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.entry && l.entry->clsid == clsid; });
    if (it == lines_.end()) return std::nullopt;
    std::optional<RegistryEntry> removed = std::move(it->entry);
    lines_.erase(it);
    return removed;
}

}  // namespace platform
