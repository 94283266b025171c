// The version variables of the main and I/O modules: their validity over the
// access level, the function chip and the slot codes, the order of the reads,
// the software option's conditional entries; and the capability gates.
#include "fixture.h"
#include "items/identity/gates.h"
#include "reads.h"

namespace identitytest {
namespace {

using nlohmann::json;

// The gate fixes when a main version variable is expected to be valid. Always means valid at any
// level. Service means valid only at access level 2, and Administrator only at level 3.
// ChipPresent needs a nonzero function chip status, and ChipOrService needs either a nonzero chip
// status or level 2.
enum class Gate { Always, Service, Administrator, ChipPresent, ChipOrService };

// Each main module version variable is paired with the gate that the first test checks its
// validity against. The chip status variable is listed too, and it is valid under every setting.
const std::vector<std::pair<std::string, Gate>> mainVersions = {
    {"VERSIONINFODEVICEPRODID", Gate::Always},        {"VERSIONINFOSENSTYPE", Gate::Always},
    {"VERSIONINFOSENSHWREV", Gate::Always},           {"VERSIONINFOSENSHWID", Gate::Service},
    {"VERSIONINFOSENSPRODID", Gate::Service},         {"VERSIONINFOSENSMEMSWREV", Gate::Always},
    {"VERSIONINFOAMPHWREV", Gate::Always},            {"VERSIONINFOAMPHWID", Gate::Service},
    {"VERSIONINFOAMPSWREV", Gate::Always},            {"VERSIONINFOAMPSWID", Gate::Service},
    {"VERSIONINFOAMPPRODID", Gate::Service},          {"VERSIONINFOTRANSMMEMSWREV", Gate::Always},
    {"VERSIONINFOFCTCARDSTATUS", Gate::Always},       {"VERSIONINFOFCTCARDSWOPTION", Gate::ChipOrService},
    {"VERSIONINFOFCTCARDHWREV", Gate::ChipPresent},   {"VERSIONINFOFCTCARDHWID", Gate::Service},
    {"VERSIONINFOFCTCARDSWREV", Gate::ChipOrService}, {"VERSIONINFOFCTCARDSWID", Gate::Service},
    {"VERSIONINFOFCTCARDPRODID", Gate::Service},      {"VERSIONINFOPCARDADVDIG", Gate::Administrator},
    {"VERSIONINFOPCARDBATCHFCT", Gate::Administrator}, {"VERSIONINFOPCARDDENSFCT", Gate::Administrator},
};

// The I/O module (0) and sub-I/O modules 1 to 4, each with six attributes.
struct IoVersion {
    std::string name;
    // 0 is the I/O module; 1 to 4 are the sub-I/O modules, whose names end in their number.
    int module;
    // True for HWID, SWID and PRODID, which the tests expect to be valid only at access level 2.
    bool serviceOnly;
};
// Five modules with six attributes each give the 30 entries the slot test asserts. For example,
// module 0 with "HWREV" gives VERSIONINFOINPOUTPHWREV, and module 3 with "SWID" gives
// VERSIONINFOSUBINPOUTPSWID3.
std::vector<IoVersion> ioVersions() {
    const std::pair<const char*, bool> attributes[] = {{"TYPE", false}, {"HWREV", false}, {"HWID", true},
                                                       {"SWREV", false}, {"SWID", true},  {"PRODID", true}};
    std::vector<IoVersion> v;
    for (int module = 0; module <= 4; ++module)
        for (const auto& [ending, service] : attributes)
            v.push_back({module == 0 ? std::string("VERSIONINFOINPOUTP") + ending
                                     : "VERSIONINFOSUBINPOUTP" + std::string(ending) + std::to_string(module),
                         module, service});
    return v;
}

class Versions : public IdentityTest {
protected:
    // Values are stored as 16-bit Integer variants, the kind these tests expect for levels, chip
    // status and slot codes.
    void set(const std::string& name, int value) { host.setValue(name, Variant(int16_t(value))); }

    // The validity that ComputeVarAttrs leaves; ComputeVarValidity must agree.
    bool valid(const std::string& name) {
        // Checks both requests at once. The mismatch is recorded without stopping, and the caller
        // still gets the flag ComputeVarAttrs left.
        bool fromAttrs = attrs(name)["valid"];
        EXPECT_EQ(validity(name) != 0, fromAttrs) << name;
        return fromAttrs;
    }
};

TEST_F(Versions, MainModulesByAccessLevelAndFunctionChip) {
    // 4 levels by 4 chip statuses make 16 settings, each checked against all 22 main versions.
    for (int level : {0, 1, 2, 3}) {
        for (int chip : {0, 1, 5, 7}) {
            set("HMISTATELOCKING", level);
            set("VERSIONINFOFCTCARDSTATUS", chip);
            for (const auto& [name, gate] : mainVersions) {
                // For example, at level 2 with chip 0, Service and ChipOrService entries are
                // valid, while ChipPresent and Administrator entries are not.
                const bool expected = gate == Gate::Always                ? true
                                      : gate == Gate::Service             ? level == 2
                                      : gate == Gate::Administrator       ? level == 3
                                      : gate == Gate::ChipPresent         ? chip != 0
                                                                          : chip != 0 || level == 2;
                EXPECT_EQ(valid(name), expected) << name << " level " << level << " chip " << chip;
            }
        }
    }
}

TEST_F(Versions, IoModulesBySlotCodeAndAccessLevel) {
    const auto all = ioVersions();
    ASSERT_EQ(all.size(), 30u);
    // 96, 68, 72 and 76 count as fitted; 255, 0 and 100 do not.
    for (int code : {96, 68, 72, 76, 255, 0, 100}) {
        for (int level : {1, 2, 3}) {
            set("HMISTATELOCKING", level);
            // All three slots get the same code here, so sub-modules 2 to 4 turn valid or invalid
            // together.
            for (int slot = 2; slot <= 4; ++slot) set("HWBLOCKTABLEENTRY" + std::to_string(slot), code);
            const bool fitted = code == 96 || code == 68 || code == 72 || code == 76;
            for (const IoVersion& v : all) {
                // Modules 0 and 1 ignore the slot codes. For example, with code 255 at level 2,
                // VERSIONINFOINPOUTPHWID and VERSIONINFOSUBINPOUTPHWID1 stay valid, while
                // VERSIONINFOSUBINPOUTPHWID2 is not.
                const bool expected = (v.module < 2 || fitted) && (!v.serviceOnly || level == 2);
                EXPECT_EQ(valid(v.name), expected) << v.name << " code " << code << " level " << level;
            }
        }
    }
}

TEST_F(Versions, EachSubModuleFollowsItsOwnSlot) {
    set("HMISTATELOCKING", 2);
    set("HWBLOCKTABLEENTRY2", 76);
    set("HWBLOCKTABLEENTRY3", 255);
    set("HWBLOCKTABLEENTRY4", 72);
    // At level 2 the service-only entries pass, so only the slot decides; slot 3's 255 invalidates
    // all six module-3 entries and nothing else.
    for (const IoVersion& v : ioVersions()) EXPECT_EQ(valid(v.name), v.module != 3) << v.name;
}

TEST_F(Versions, ConditionsReadEachVariableAsOftenAndInTheOrderTheyAreWritten) {
    using Names = std::vector<std::string>;
    const std::string slot4 = "HWBLOCKTABLEENTRY4", access = "HMISTATELOCKING", chip = "VERSIONINFOFCTCARDSTATUS",
                      dens = "VERSIONINFOPCARDDENSFCT", adv = "VERSIONINFOPCARDADVDIG", batch = "VERSIONINFOPCARDBATCHFCT";
    set(slot4, 96);  // every comparison is made, also after the first one held
    set(chip, 1);
    // The slot is read four times before the access level is read once. The SWREV entry that
    // follows is not service-only, so it never reads the access level.
    EXPECT_EQ(readsIn(record([&] { validity("VERSIONINFOSUBINPOUTPPRODID4"); })),
              (Names{slot4, slot4, slot4, slot4, access}));
    EXPECT_EQ(readsIn(record([&] { validity("VERSIONINFOSUBINPOUTPSWREV4"); })), (Names{slot4, slot4, slot4, slot4}));
    // The access level is read even though the chip status of 1 already satisfies the condition.
    EXPECT_EQ(readsIn(record([&] { validity("VERSIONINFOFCTCARDSWREV"); })), (Names{chip, access}));
    // The attributes read the chip status and access level for validity, then the three flags
    // twice, each time as dens, adv, batch.
    EXPECT_EQ(readsIn(recordAttrs("VERSIONINFOFCTCARDSWOPTION")), (Names{chip, access, dens, adv, batch, dens, adv, batch}));
    // Module 1's HWREV is unconditionally valid and reads no variable.
    EXPECT_EQ(readsIn(recordAttrs("VERSIONINFOSUBINPOUTPHWREV1")), Names{});
}

TEST_F(Versions, EnumerationsOfStatusFlagsAndModuleTypes) {
    // Collects the "value" of each entry of the type's enumeration, in order.
    auto values = [](const json& j) {
        std::vector<int> v;
        for (const auto& e : j["type"]["enum"]) v.push_back(e["value"]);
        return v;
    };
    json status = attrs("VERSIONINFOFCTCARDSTATUS");
    EXPECT_EQ(values(status), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(status["type"]["enumUpperBound"], 9);
    json flag = attrs("VERSIONINFOPCARDDENSFCT");
    EXPECT_EQ(flag["class"], json({8}));
    EXPECT_EQ(flag["type"]["enum"], json::array({{{"value", 0}, {"description", "|en|OFF"}, {"help", ""}},
                                                 {{"value", 1}, {"description", "|en|ON"}, {"help", ""}}}));
    json type4 = attrs("VERSIONINFOSUBINPOUTPTYPE4");
    EXPECT_EQ(values(type4), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(type4["type"]["enum"][9]["description"], "|en|I/O Dexmor23");
    EXPECT_EQ(attrs("VERSIONINFOSUBINPOUTPHWREV1")["label"], "|en|HW-REV. SUB-I/O|de|HW-REV. SUB-A/E");
    EXPECT_EQ(attrs("VERSIONINFOSUBINPOUTPHWREV4")["label"], "|en|HW-REV. SUB-I/O|de|HW-REV. SUB-A/E");
    // Both are type code 7 but with different sizes, 17 against 16.
    EXPECT_EQ(attrs("VERSIONINFOINPOUTPHWREV")["type"], json({{"code", 7}, {"size", 17}}));
    EXPECT_EQ(attrs("VERSIONINFOSENSTYPE")["type"], json({{"code", 7}, {"size", 16}}));
    EXPECT_EQ(attrs("VERSIONINFOAMPHWID")["handling"], json({{"read", true}, {"write", false}}));
}

// The software option's entries, each on a fresh host object.
struct OptionCase {
    int dens, adv, batch;
    std::vector<int> entries;
};

// Being parameterized gives each case its own fixture, so values set by one case never reach
// another.
class SoftwareOption : public Versions, public testing::WithParamInterface<OptionCase> {};

TEST_P(SoftwareOption, OffersAnEntryPerOptionOrNoEntry) {
    const OptionCase& c = GetParam();
    set("VERSIONINFOPCARDDENSFCT", c.dens);
    set("VERSIONINFOPCARDADVDIG", c.adv);
    set("VERSIONINFOPCARDBATCHFCT", c.batch);
    json t = attrs("VERSIONINFOFCTCARDSWOPTION")["type"];
    std::vector<int> stored;
    // A type without an "enum" key yields an empty list rather than failing, which the last case
    // relies on.
    for (const auto& e : t.value("enum", json::array())) stored.push_back(e["value"]);
    EXPECT_EQ(stored, c.entries);
    // The upper bound stays 15 whichever entries are offered.
    EXPECT_EQ(t["enumUpperBound"], 15);
}

// For example, dens 1, adv 0, batch 1 offers entries 4 and 6. All flags 0 offers only entry 0,
// while a dens of 2 offers no entry at all.
INSTANTIATE_TEST_SUITE_P(Flags, SoftwareOption,
                         testing::Values(OptionCase{0, 0, 0, {0}}, OptionCase{1, 0, 1, {4, 6}},
                                         OptionCase{1, 1, 1, {4, 5, 6}}, OptionCase{0, 1, 0, {5}},
                                         OptionCase{2, 0, 0, {}}));

// The ready-made gates that later conditions use, over slot code triples.
TEST_F(Versions, SlotGates) {
    using namespace dd::gates;
    struct Case {
        int slot2, slot3, slot4;
        // The expected outcome of each gate for one triple of slot codes.
        bool current2, current3, pulse1, pulse2, relay1, relay2, statusInput, noneEmpty;
    };
    // A 255 in any slot, as in rows two and five, makes noSlotEmpty fail, whereas all zeros in row
    // six still satisfy it.
    const Case cases[] = {
        {96, 68, 76, true, false, true, false, false, false, true, true},
        {96, 96, 255, true, true, false, false, false, false, false, false},
        {68, 68, 72, false, false, true, true, true, false, false, true},
        {72, 0, 72, false, false, false, false, true, true, false, true},
        {255, 72, 72, false, false, false, false, true, true, false, false},
        {0, 0, 0, false, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Labels every failure inside this iteration with its slot codes.
        SCOPED_TRACE(testing::Message() << c.slot2 << " " << c.slot3 << " " << c.slot4);
        set(Slot2, c.slot2);
        set(Slot3, c.slot3);
        set(Slot4, c.slot4);
        // Evaluates a gate against the fixture's kernel under the slot values just set.
        auto holds = [&](const dd::form::Condition& condition) { return condition.holds(kernel.get()); };
        EXPECT_EQ(holds(slot2Or3Holds(Module::CurrentOutput)), c.current2);
        EXPECT_EQ(holds(slots2And3Hold(Module::CurrentOutput)), c.current3);
        EXPECT_EQ(holds(slot2Or3Holds(Module::PulseFrequencyStatusOutput)), c.pulse1);
        EXPECT_EQ(holds(slots2And3Hold(Module::PulseFrequencyStatusOutput)), c.pulse2);
        EXPECT_EQ(holds(relayOutput1Fitted()), c.relay1);
        EXPECT_EQ(holds(relayOutput2Fitted()), c.relay2);
        EXPECT_EQ(holds(statusInputFitted()), c.statusInput);
        EXPECT_EQ(holds(noSlotEmpty()), c.noneEmpty);
    }
}

}  // namespace
}  // namespace identitytest
