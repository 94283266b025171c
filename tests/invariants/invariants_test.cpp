// What every item keeps under any current values the host may report: each
// check runs over every item of the catalogue, through DDDataModel, under each
// fixed set of values; no value makes a request raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "device.h"
#include "platform/error.h"

namespace invariants {

void PrintTo(const ValueSet& set, std::ostream* os) { *os << set.name; }

namespace {

using ddsupport::RequestInfo;

// The items whose procedures resolve references at compute time and report
// those that do not resolve to the error log. No other procedure writes to it.
const std::set<std::string_view> reportingItems = {
    "read_pv_current_and_percent_range",  // command 2
    "enter_exit_fixed_pv_current_mode",   // command 40
    "read_member_of_array",               // commands 174 to 183
    "write_member_of_array",
    "read_member_of_array_2",
    "write_member_of_array_2",
    "read_member_of_array_3",
    "write_member_of_array_3",
    "read_member_of_array_4",
    "write_member_of_array_4",
    "read_member_of_array_5",
    "write_member_of_array_5",
    "dynamic_variables",
    "root_menu",
    "offline_root_menu",
};

// The text of a reference site: source, line in four places, column in
// three (longer numbers whole), message.
const std::regex siteText(
    R"(^(11/51/0201R/Ro510201v|00\\\\02\\\\0501\\\\UNIV5|00\\\\03\\\\0701\\\\COMMON7):[ \d]{3}\d+,[ \d]{2}\d+: )"
    R"(reference (evaluates to Nothing|must evaluate to variable|must evaluate to variables, menus, edit displays, or methods )$)");

// A running method's builtins belong to the host: what they raise (a value
// they cannot convert) passes through the body unchanged.
bool raisedByBuiltin(const Answer& a) { return a.source.starts_with("MethodContext."); }

VBool validityOf(const Ref<IUnknown>& obj) {
    if (auto v = obj.query<host::IHostVariable>()) return v->GetValidity();
    return platform::need(obj.query<host::IHostMethod>(), "validityOf")->GetValidity();
}

std::string describe(const Lines& lines, size_t at) { return at < lines.size() ? lines[at] : "(no call)"; }

// Where two call sequences part.
std::string difference(const Lines& a, const Lines& b) {
    size_t at = size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    return "call " + std::to_string(at + 1) + ": " + describe(a, at) + " / " + describe(b, at);
}

class Invariants : public ::testing::TestWithParam<ValueSet> {
protected:
    static void SetUpTestSuite() { hostlib::registerClasses(); }

    void TearDown() override {
        std::string shown;
        for (size_t i = 0; i < std::min<size_t>(problems_.size(), 40); ++i) shown += "\n  " + problems_[i];
        EXPECT_TRUE(problems_.empty()) << problems_.size() << " problems under " << GetParam().name << ":" << shown;
    }

    // f(item, request) for every item and every request of its kind; with
    // kindless, also the requests of the kinds that have no items.
    template <class F>
    void forEachRequest(F f, bool kindless = false) {
        for (const CatalogueItem& item : ddsupport::catalogueItems())
            for (const RequestInfo& r : ddsupport::requests)
                if (r.itemKind == item.kind || (kindless && r.itemKind == ddsupport::NoKind)) f(item, r);
    }

    static std::string what(const RequestInfo& r, const CatalogueItem& item) {
        return std::string(r.member) + "(" + std::string(item.name) + ")";
    }

    void problem(std::string text) { problems_.push_back(std::move(text)); }

    // True when the request returned. No current value may make a request
    // raise; in a method body, a builtin of the host may (allowBuiltins).
    bool returned(const Answer& a, const std::string& request, bool allowBuiltins = false) {
        if (!a.failure.empty())
            problem(request + " threw: " + a.failure);
        else if (a.error && !(allowBuiltins && raisedByBuiltin(a)))
            problem(request + " raised automation error " + std::to_string(a.error) + " from " + a.source);
        return a.error == 0 && a.failure.empty();
    }

    Device device{GetParam()};

private:
    std::vector<std::string> problems_;
};

TEST_P(Invariants, OpeningTheDeviceRaisesNothing) {
    for (const auto& raised : device.openingErrors) problem("opening: " + raised);
}

TEST_P(Invariants, EveryRequestReturnsTheObjectItWasGiven) {
    forEachRequest(
        [&](const CatalogueItem& item, const RequestInfo& r) {
            Ref<IUnknown> obj = device.object(item);
            const bool kindless = r.itemKind == ddsupport::NoKind;
            Answer a = device.ask(r.request, item.name, obj, kindless ? Keep::Calls : Keep::Result);
            if (!returned(a, what(r, item))) return;
            if (!platform::sameObject(a.result.object, obj) || !platform::sameObject(a.objAfter, obj))
                problem(what(r, item) + " returned another object than Obj");
            if (r.validity && *a.result.flag != validityOf(obj))
                problem(what(r, item) + " returned another validity than the object holds");
            if (kindless && !a.calls.empty()) problem(what(r, item) + " called " + a.calls.front());
        },
        true);
}

// The invariants that compare recorded host calls, which cost the most, run
// under fewer sets.
class CallInvariants : public Invariants {};

TEST_P(CallInvariants, TheSameRequestTwiceMakesTheSameCalls) {
    forEachRequest([&](const CatalogueItem& item, const RequestInfo& r) {
        Ref<IUnknown> obj = device.object(item);
        Answer first = device.ask(r.request, item.name, obj, Keep::Calls);
        Answer second = device.ask(r.request, item.name, obj, Keep::Calls);
        returned(first, what(r, item));
        if (first.error != second.error || first.calls != second.calls)
            problem(what(r, item) + " twice: errors " + std::to_string(first.error) + " / " +
                    std::to_string(second.error) + ", " + difference(first.calls, second.calls));
    });
}

TEST_P(CallInvariants, VarTypeLeavesTheObjectAsVarAttrsDoes) {
    for (const CatalogueItem& item : ddsupport::catalogueItems()) {
        if (item.kind != host::ItemKind::Variable) continue;
        Ref<IUnknown> obj = device.object(item);
        Answer attrs = device.ask(Request::VarAttrs, item.name, obj, Keep::CallsAndState);
        Answer type = device.ask(Request::VarType, item.name, obj, Keep::CallsAndState);
        const std::string name(item.name);
        returned(type, "ComputeVarType(" + name + ")");
        if (attrs.error != type.error || attrs.calls != type.calls)
            problem("ComputeVarType(" + name + ") and ComputeVarAttrs differ: errors " + std::to_string(type.error) +
                    " / " + std::to_string(attrs.error) + ", " + difference(type.calls, attrs.calls));
        else if (attrs.state != type.state)
            problem("ComputeVarType(" + name + ") leaves " + type.state.dump() + ", ComputeVarAttrs " + attrs.state.dump());
    }
}

// Whatever validity the object held before: the answer of ComputeVarValidity
// is the flag that ComputeVarAttrs leaves.
TEST_P(Invariants, VarValidityIsTheValidityVarAttrsLeaves) {
    for (const CatalogueItem& item : ddsupport::catalogueItems()) {
        if (item.kind != host::ItemKind::Variable) continue;
        const std::string name(item.name);
        Ref<IUnknown> obj = device.object(item);
        auto variable = obj.query<host::IHostVariable>();
        for (VBool before : {platform::VTrue, platform::VFalse}) {
            variable->SetValidity(before);
            Answer attrs = device.ask(Request::VarAttrs, item.name, obj);
            VBool left = variable->GetValidity();
            variable->SetValidity(before);
            Answer validity = device.ask(Request::VarValidity, item.name, obj);
            if (!returned(validity, "ComputeVarValidity(" + name + ")")) {
                if (validity.error != attrs.error)
                    problem("ComputeVarValidity(" + name + ") raised " + std::to_string(validity.error) +
                            ", ComputeVarAttrs " + std::to_string(attrs.error));
            } else if (*validity.result.flag != left) {
                problem("ComputeVarValidity(" + name + ") answers " + std::to_string(*validity.result.flag) +
                        ", ComputeVarAttrs leaves " + std::to_string(left) + " (held " + std::to_string(before) + ")");
            }
        }
    }
}

TEST_P(Invariants, OnlyReferenceSitesWriteToTheErrorLog) {
    auto check = [&](const Answer& a, std::string_view name, const std::string& request, bool body = false) {
        returned(a, request, body);
        if (a.log.empty()) return;
        if (!reportingItems.contains(name)) problem(request + " wrote to the error log: " + a.log.front());
        for (const auto& text : a.log)
            if (!std::regex_match(text, siteText)) problem(request + " logged a text of no reference site: " + text);
    };
    forEachRequest([&](const CatalogueItem& item, const RequestInfo& r) {
        check(device.ask(r.request, item.name, device.object(item)), item.name, what(r, item));
    });
    // Last, since method bodies assign current values.
    for (const CatalogueItem& item : ddsupport::catalogueItems()) {
        if (item.kind != host::ItemKind::Method) continue;
        for (VBool inAbort : {platform::VFalse, platform::VTrue})
            check(device.executeBody(item.name, device.object(item), inAbort), "",
                  "ExecuteMethodBody(" + std::string(item.name) + ", InAbort " + std::to_string(inAbort) + ")", true);
    }
}

std::string nameOf(const ::testing::TestParamInfo<ValueSet>& info) { return info.param.name; }

// The sets without a uniform edge value: the mixed sets hold every edge value.
std::vector<ValueSet> mixedValueSets() {
    std::vector<ValueSet> sets = valueSets();
    std::erase_if(sets, [](const ValueSet& s) { return s.uniform; });
    return sets;
}

INSTANTIATE_TEST_SUITE_P(ValueSets, Invariants, ::testing::ValuesIn(valueSets()), nameOf);
INSTANTIATE_TEST_SUITE_P(ValueSets, CallInvariants, ::testing::ValuesIn(mixedValueSets()), nameOf);

}  // namespace
}  // namespace invariants
