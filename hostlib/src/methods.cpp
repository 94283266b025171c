// The services behind running methods: their contexts, the simulated device
// and the scripted user.
#include <algorithm>
#include <cctype>

#include "objects.h"

namespace hostlib {

using platform::make;

// ---- Device ----

void Device::respond(int16_t command, int32_t responseCode) { codes_.emplace_back(command, responseCode); }

void Device::reply(int16_t command, const std::string& variable, const Variant& value,
                   std::optional<int16_t> transaction) {
    // A reply with no transaction applies to every transaction of its command.
    replies_.push_back({command, transaction, {variable, value}});
}

void Device::setStatus(uint8_t deviceStatus) { status_ = deviceStatus; }

// Assigning a default Device clears the scripted codes, the replies and the status together.
void Device::clear() { *this = Device(); }

// The last code scripted for the command.
int32_t Device::responseCode(int16_t command) const {
    // The search runs from the back, so the latest script wins: respond(3, 5) then respond(3, 7)
    // gives 7. A command with no script gives 0.
    auto it = std::find_if(codes_.rbegin(), codes_.rend(), [&](const auto& c) { return c.first == command; });
    return it == codes_.rend() ? 0 : it->second;
}

std::vector<Assignment> Device::replies(int16_t command, std::optional<int16_t> transaction) const {
    std::vector<Assignment> out;
    for (const auto& r : replies_)
        if (r.command == command && (!r.transaction || r.transaction == transaction)) out.push_back(r.value);
    return out;
}

// ---- User ----

void User::answer(const Variant& value) { answers_.push_back(value); }

void User::clear() { *this = User(); }

// Each answer is handed out once, in order. After the last one this gives nullopt until clear
// starts the script over.
std::optional<Variant> User::nextAnswer() {
    if (next_ >= answers_.size()) return std::nullopt;
    return answers_[next_++];
}

// ---- texts ----

namespace {

// A language tag "|xx|" at position at.
bool tagAt(const std::string& s, size_t at) {
    // For example, "|de|" is a tag, while "|d1|" and a "|de" cut short at the end of the text are
    // not.
    return at + 4 <= s.size() && s[at] == '|' && s[at + 3] == '|' && std::isalpha(static_cast<unsigned char>(s[at + 1])) &&
           std::isalpha(static_cast<unsigned char>(s[at + 2]));
}

}  // namespace

// Examples: "Hello|de|Hallo" gives "Hallo" for "de" and "Hello" for "fr". "|en|Hi|de|Hallo" has an
// empty default, so "fr" falls back to the first tagged text, "Hi". Text without tags comes back
// whole.
std::string languageText(const std::string& text, const std::string& language) {
    // Segments: the default text, then one per tag.
    std::vector<std::pair<std::string, std::string>> segments{{"", ""}};
    for (size_t i = 0; i < text.size();) {
        if (tagAt(text, i)) {
            segments.emplace_back(text.substr(i + 1, 2), "");
            i += 4;
        } else {
            segments.back().second += text[i++];
        }
    }
    for (size_t i = 1; i < segments.size(); ++i)
        if (segments[i].first == language) return segments[i].second;
    if (!segments[0].second.empty() || segments.size() == 1) return segments[0].second;
    return segments[1].second;
}

// ---- MethodContext ----

MethodContext::MethodContext(Ref<IUnknown> m, Text n, std::shared_ptr<MethodRun> r, std::shared_ptr<State> host)
    : Impl("MethodContext", std::move(host)), method(std::move(m)), name(std::move(n)), run(std::move(r)) {}

Variant MethodContext::value(const Text& variable) const {
    // Without a host the value is an empty Variant.
    return host() ? host()->value(variable.str()) : Variant();
}

template <class X>
VBool MethodContext::assign(const char* op, const Text& variable, const Variant& v, const X& shown) {
    if (host()) host()->values[variable.str()] = v;
    // The value is written to the host's values and the call always answers True; op and shown
    // only shape the trace line.
    return traced(op, Bool{platform::VTrue}, variable, shown);
}

VBool MethodContext::AddAbortMethod(const Text& methodName) {
    auto ref = make<ItemRef>(host());
    ref->name = methodName;
    ref->kind = ItemKind::Method;
    // The reference goes into the run's abort list, which every context of the same run shares.
    run->abortMethods->entries.emplace_back(ref.get());
    return traced("AddAbortMethod", Bool{platform::VTrue}, methodName);
}

void MethodContext::interact(Interaction i) {
    i.method = name.str();
    // The method name is filled in even without a host, but the interaction is then not recorded.
    if (!host()) return;
    auto& all = host()->interactions;
    // Numbering starts at 1 for each host and continues from the last recorded interaction. The
    // scripted user decides which number aborts, and an abort marks the shared run.
    i.number = all.empty() ? 1 : all.back().number + 1;
    if (host()->user.abortsAt(i.number)) {
        i.aborted = true;
        run->aborted = true;
    }
    all.push_back(std::move(i));
}

int32_t MethodContext::send(const char* op, int16_t command, std::optional<int16_t> transaction,
                            IHostCharArray* status) {
    Interaction i{.operation = op, .command = command, .transaction = transaction};
    if (host()) {
        i.responseCode = host()->device.responseCode(command);
        i.received = host()->device.replies(command, transaction);
        // Scripted replies are written into the host values as they are received.
        for (const auto& [variable, v] : i.received) host()->values[variable] = v;
        if (auto* s = implOf<CharArray>(status)) {
            // The bytes are the response code cut to its low byte, then the device status, then 0.
            // Only as many as the array holds are copied; a 2-byte array gets the first two.
            const uint8_t filled[] = {uint8_t(i.responseCode), host()->device.status(), 0};
            std::copy_n(filled, std::min(s->data.size(), std::size(filled)), s->data.begin());
        }
    }
    // The code is read before i is moved into interact.
    int32_t code = i.responseCode;
    interact(std::move(i));
    return code;
}

void MethodContext::DisplayResponseStatus(int16_t command, int32_t code) {
    interact({.operation = "DisplayResponseStatus", .command = command, .responseCode = code});
    trace("DisplayResponseStatus", command, code);
}

Text MethodContext::GetLanguageText(const Text& t) {
    // Without a host the text is picked for "en".
    Text shown(languageText(t.str(), host() ? host()->language : std::string("en")));
    return traced("GetLanguageText", shown, t);
}

int32_t MethodContext::Acknowledge(const Text& prompt, int16_t ids) {
    interact({.operation = "Acknowledge", .prompt = prompt.str(), .locals = locals});
    // Acknowledge always returns 0, after recording the prompt and the current locals.
    return traced("Acknowledge", int32_t(0), prompt, ids);
}

int32_t MethodContext::PromptForVarValue(const Text& prompt, int16_t ids, const Text& v) {
    Interaction i{.operation = "PromptForVarValue", .prompt = prompt.str(), .variable = v.str(), .locals = locals};
    if (host()) {
        i.entered = host()->user.nextAnswer();
        // A scripted answer is stored in the variable. When no answer is left, the variable keeps
        // its value.
        if (i.entered) host()->values[v.str()] = *i.entered;
    }
    interact(std::move(i));
    return traced("PromptForVarValue", int32_t(0), prompt, ids, v);
}

// ---- Model ----

// A new context; it shares the aborted state and the abort list of the running
// method of obj while another context of it lives.
Ref<IHostMethodBuiltins> Model::GetMethodContext(IUnknown* obj, const Text& name) {
    // The IUnknown identity is the key in runs, so different interface pointers of one method
    // object share a slot.
    Ref<IUnknown> method = Ref<IUnknown>(obj).query<IUnknown>();
    auto newRun = [&] {
        auto run = std::make_shared<MethodRun>();
        run->abortMethods = make<ItemRefList>(host());
        return run;
    };
    std::shared_ptr<MethodRun> run;
    if (host()) {
        // Runs whose contexts have all gone are dropped first, so runs does not keep entries for
        // ended runs.
        std::erase_if(host()->runs, [](const auto& entry) { return entry.second.expired(); });
        auto& slot = host()->runs[method.get()];
        run = slot.lock();
        // runs holds weak pointers. A new run starts once no live context keeps the old one.
        if (!run) slot = run = newRun();
    } else {
        run = newRun();
    }
    Ref<IHostMethodBuiltins> context = make<MethodContext>(method, name, run, host());
    return traced("GetMethodContext", context, obj, name);
}

}  // namespace hostlib
