// The command helper variables, the method flags and the host-framework
// variables through ComputeVarAttrs and ComputeVarValidity.
#include "fixture.h"
#include "reads.h"

namespace identitytest {
namespace {

using nlohmann::json;

// One expectation per helper variable: the class flags, a handling marker and only those type keys
// the test must find; any key not listed in type is never compared.
struct Row {
    std::string name;
    std::vector<int> classes;
    const char* handling;  // "" untouched, "r" read only
    json type;             // keys the type must hold
};

// Builds 37 rows: 13 listed literally, 3 HWBLOCKTABLEENTRY names, 7 varIdx names and 14 method
// flags (13 + 3 + 7 + 14 = 37). The ASSERT in the first test checks this count, so adding or
// dropping a row means changing that number.
std::vector<Row> rows() {
    // Shared partial types: byteInteger carries code 2 and size 1 but no editFormat, so the edit
    // format of rows that use it goes unchecked.
    const json floatType = {{"code", 0}, {"scaling", 1}, {"displayFormat", "%G"}, {"editFormat", "%G"}, {"arithmetic", 0}};
    const json byteInteger = {{"code", 2}, {"size", 1}, {"scaling", 1}, {"displayFormat", "%G"}, {"arithmetic", 0}};
    std::vector<Row> r = {
        {"flow_percent_range", {2, 9}, "", {{"code", 0}, {"displayFormat", ".2f"}, {"editFormat", ".2f"}}},
        {"LOWERRANGEVALDUMMY", {8}, "r", floatType},
        {"UPPERRANGEVALDUMMY", {8}, "r", floatType},
        {"OFFVALUE", {12}, "r", floatType},
        {"dummy_unit", {12}, "", {{"code", 4}, {"size", 1}, {"enumUpperBound", 251}}},
        {"varSubIdx", {12}, "", byteInteger},
        {"__XLQ__InterfaceVersion", {12}, "", {{"code", 4}, {"size", 1}, {"enumUpperBound", 252}}},
        {"__XLQ__RefreshOnConnect", {12}, "", {{"code", 4}, {"size", 1}, {"enumUpperBound", 1}}},
        {"__XLQ__StaticAvailTime", {12}, "", {{"code", 4}, {"size", 2}, {"enumUpperBound", 3600}}},
        {"__XLQ__DynAvailTime", {12}, "", {{"code", 4}, {"size", 1}, {"enumUpperBound", 60}}},
        {"__XLQ__LASTCOMMUNICATIONSTATUS", {12}, "", byteInteger},
        {"__XLQ__PatchRev", {12}, "r", {{"code", 4}, {"size", 1}, {"enumUpperBound", 0}}},
        {"header_state", {12}, "", byteInteger},
    };
    // n runs from 2 to 4 inclusive, giving HWBLOCKTABLEENTRY2, 3 and 4 and nothing for 0 or 1.
    for (int n = 2; n <= 4; ++n) r.push_back({"HWBLOCKTABLEENTRY" + std::to_string(n), {8}, "r", byteInteger});
    // The suffixes are listed rather than looped because 21 sits between 11 and 12 and is not part
    // of a contiguous run; each suffix gets code 6 and size 2.
    for (const char* idx : {"11", "21", "12", "13", "14", "15", "16"})
        r.push_back({std::string("varIdx") + idx, {12}, "", {{"code", 6}, {"size", 2}}});
    // All fourteen method flags share one expectation: code 3, size 1 and the numeric defaults.
    for (const char* flag : {"is_Curr2Symmetry", "is_Curr3Symmetry", "is_Freq1Symmetry", "is_Freq2Symmetry",
                             "is_State1Symmetry", "is_State2Symmetry", "is_Rel1Symmetry", "is_Rel2Symmetry",
                             "is_PulseAssign1", "is_FreqAssign1", "is_StateAssign1", "is_PulseAssign2",
                             "is_FreqAssign2", "is_StateAssign2"})
        r.push_back({flag, {12}, "", {{"code", 3}, {"size", 1}, {"scaling", 1}, {"displayFormat", "%G"}, {"arithmetic", 0}}});
    return r;
}

class Helpers : public IdentityTest {
protected:
    // InitArrays runs in the fixture constructor, with the host's command and relation lists, so
    // it comes before every attrs call in every test below.
    Helpers() { model->InitArrays(cm.get(), host.commandList().get(), host.relationList().get()); }

    // Queries the fixture's variable for its host interface so SetValidity and SetHandling can be
    // called on it directly.
    Ref<host::IHostVariable> hostVariable(const std::string& name) { return variable(name).query<host::IHostVariable>(); }

    // Installs a new element list with these indices on the registered array.
    void setElements(const std::string& array, std::initializer_list<int16_t> indices) {
        // A new list on every call; installing it with SetElements replaces the earlier one, which
        // lets the empty call in the index test clear the indices.
        auto list = platform::create<host::IHostArrayElementList>(host::clsid::HostArrayElementList);
        for (int16_t i : indices) {
            auto element = platform::create<host::IHostArrayElement>(host::clsid::HostArrayElement);
            element->SetIndex(i);
            // Elements are added in the order given, and validIndices is expected to repeat that
            // order.
            list->Add(element.get(), 0, 0);
        }
        host.find(array, host::ItemKind::Array).query<host::IHostArray>()->SetElements(list.get());
    }
};

// None of these has a validity: both procedures leave the flag the host
// object holds, and those without handling leave the host's handling too.
TEST_F(Helpers, EachHasItsAttributesAndLeavesValidityAndUntouchedHandlingAlone) {
    const auto all = rows();
    ASSERT_EQ(all.size(), 37u);
    for (const Row& row : all) {
        SCOPED_TRACE(row.name);
        // Each row runs with the stored validity both false and true, so a procedure that set
        // validity itself would fail one of the two passes.
        for (bool held : {false, true}) {
            hostVariable(row.name)->SetValidity(platform::toVBool(held));
            // Write handling is stored before computing. An untouched row must still show write
            // true afterwards, while an "r" row must show read true and write false.
            hostVariable(row.name)->SetHandling(host::HandlingFlag::Write, platform::VTrue);
            json j = attrs(row.name);
            // Both the attributes and ComputeVarValidity must echo the value just stored.
            EXPECT_EQ(j["valid"], held);
            EXPECT_EQ(validity(row.name) != 0, held);
            EXPECT_EQ(j["class"], json(row.classes));
            // *row.handling is false only for "", which selects the untouched expectation.
            EXPECT_EQ(j["handling"], *row.handling ? json({{"read", true}, {"write", false}}) : json({{"write", true}}));
            // Only the keys in row.type are compared; the streamed key names the one that differs.
            for (const auto& [key, value] : row.type.items()) EXPECT_EQ(j["type"][key], value) << key;
        }
    }
}

TEST_F(Helpers, TextsAndEntries) {
    json percent = attrs("flow_percent_range");
    EXPECT_EQ(percent["label"], "PV % rnge|fr|% échelle VP|de|PV % Meßspanne|kt|.b.PV %.e.rennzi");
    EXPECT_EQ(percent["unit"], "%|kt|%");
    const std::string help = percent["help"];
    EXPECT_TRUE(help.starts_with("Percent of Range- Variable that tracks the Digital Value representation"));
    // The language markers must appear in the order fr, de, kt.
    EXPECT_LT(help.find("|fr|"), help.find("|de|"));
    EXPECT_LT(help.find("|de|"), help.find("|kt|"));

    EXPECT_EQ(attrs("dummy_unit")["type"]["enum"], json::array({{{"value", 251}, {"description", "|en|None"}, {"help", ""}}}));
    EXPECT_EQ(attrs("is_Rel2Symmetry")["label"], "|en|is_Rel2Symmetry");
    EXPECT_EQ(attrs("varIdx21")["label"], "|en|Index 21");
    EXPECT_EQ(attrs("HWBLOCKTABLEENTRY3")["label"], "|en|HWBlockTableEntry3");
    EXPECT_FALSE(attrs("HWBLOCKTABLEENTRY3")["type"].contains("enum"));

    // Maps each enum value to its description; if a value appeared twice, the later entry would
    // win.
    auto descriptions = [&](const std::string& name) {
        std::map<int, std::string> d;
        const json j = attrs(name);
        for (const auto& e : j["type"]["enum"]) d[e["value"]] = e["description"];
        return d;
    };
    EXPECT_EQ(descriptions("__XLQ__InterfaceVersion"),
              (std::map<int, std::string>{{0, "Trelvane IDL"}, {1, "FDT 1.2"}, {252, "unknown"}}));
    // The same text is expected with a trailing space here and without one on the next line; both
    // comparisons are exact.
    EXPECT_EQ(descriptions("__XLQ__RefreshOnConnect")[0], "No Refresh|de|keine Aktualisierung ");
    EXPECT_EQ(descriptions("__XLQ__StaticAvailTime")[0], "No Refresh|de|keine Aktualisierung");
    // For DynAvailTime only the number of entries is checked, not their texts.
    EXPECT_EQ(descriptions("__XLQ__DynAvailTime").size(), 6u);
    EXPECT_EQ(descriptions("__XLQ__PatchRev"), (std::map<int, std::string>{{0, "P1"}}));
    // header_state must carry the same label as header_status.
    EXPECT_EQ(attrs("header_state")["label"], attrs("header_status")["label"]);
    EXPECT_EQ(attrs("header_status")["label"], "Device status|de|Gerätestatus");

    const std::string refresh = attrs("__XLQ__RefreshOnConnect")["help"];
    // The help keeps its CR LF break, and its English section runs directly into the de marker.
    EXPECT_NE(refresh.find("connect.\r\nIf refresh"), std::string::npos);
    EXPECT_NE(refresh.find("from the device.|de|Legt"), std::string::npos);
}

TEST_F(Helpers, IndexVariablesOfferTheElementIndicesOfTheirArray) {
    const std::vector<std::pair<std::string, std::string>> arrays = {
        {"varIdx11", "arrVarParams1SubIdx1"}, {"varIdx21", "arrVarParams2SubIdx1"}, {"varIdx12", "arrVarParams1SubIdx2"},
        {"varIdx13", "arrVarParams1SubIdx3"}, {"varIdx14", "arrVarParams1SubIdx4"}, {"varIdx15", "arrVarParams1SubIdx5"},
        {"varIdx16", "arrVarParams1SubIdx6"}};
    for (const auto& [name, array] : arrays) {
        SCOPED_TRACE(name);
        // No element list on the array yet: no valid index.
        EXPECT_EQ(attrs(name)["type"]["validIndices"], json::array());

        setElements(array, {8037, 2, 16493});
        // This extra computation comes before the checked one, so a type that appended instead of
        // rebuilding would show each index twice.
        attrs(name);
        json t = attrs(name)["type"];  // rebuilt, not appended
        EXPECT_EQ(t["indexedArray"], array);
        // The indices are not sorted: 8037, 2, 16493 stay in element order.
        EXPECT_EQ(t["validIndices"], json({8037, 2, 16493}));  // the indices, in element order

        // An empty list returns validIndices to empty, while the type code stays 6.
        setElements(array, {});
        EXPECT_EQ(attrs(name)["type"]["validIndices"], json::array());
        EXPECT_EQ(attrs(name)["type"]["code"], 6);
    }
}

// Handling of header_status by the last communication status and the header
// state; the header state is read only after a good communication.
TEST_F(Helpers, HeaderStatusHandling) {
    // An empty optional leaves that variable unassigned; reads lists the variable names expected
    // to be read, in order.
    struct Case {
        std::optional<int16_t> last, state;
        bool read, write;
        std::vector<std::string> reads;
    };
    const std::vector<std::string> both = {"__XLQ__LASTCOMMUNICATIONSTATUS", "header_state"};
    const std::vector<std::string> lastOnly = {"__XLQ__LASTCOMMUNICATIONSTATUS"};
    // When last is 0, header_state is also read: a state of 0 gives write only and any nonzero
    // state gives read only. Any nonzero last, including -3, reads only the last status and gives
    // read and write whatever the state.
    const Case cases[] = {
        {0, 0, false, true, both},      {0, 1, true, false, both},         {0, 7, true, false, both},
        {1, 0, true, true, lastOnly},   {1, 1, true, true, lastOnly},      {-3, 0, true, true, lastOnly},
        {{}, {}, false, true, both},  // nothing assigned yet: Empty compares as 0
    };
    for (const Case& c : cases) {
        // -99 only labels unassigned values in the trace.
        SCOPED_TRACE(testing::Message() << "last " << c.last.value_or(-99) << " state " << c.state.value_or(-99));
        // Values are cleared for each case so no earlier assignment carries over.
        host.clearValues();
        if (c.last) host.setValue("__XLQ__LASTCOMMUNICATIONSTATUS", Variant(*c.last));
        if (c.state) host.setValue("header_state", Variant(*c.state));
        // recordAttrs captures the host calls, and readsIn pulls out the names read by GetVariable
        // + GetValue.
        EXPECT_EQ(readsIn(recordAttrs("header_status")), c.reads);
        EXPECT_EQ(attrs("header_status")["handling"], json({{"read", c.read}, {"write", c.write}}));
    }
}

}  // namespace
}  // namespace identitytest
