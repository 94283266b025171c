// The command definitions as the host sees them after one computation.
#include <string>

#include "command_fixture.h"

namespace commandtest {
namespace {

namespace text {
// Response-code texts with fr, de and kt segments after the untagged first one; the command JSON
// must match them character for character.
const std::string noError = "No specific error|fr|Pas d'erreur spécifique|de|Kein spez.Fehler|kt|tokuteino era-ha arimasenn";
const std::string invalidSelection = "Invalid selection|fr|Mauvaise sélection|de|Ungültige Wahl|kt|mukouna senntakudesu";
const std::string tooHigh = "Value was too high|fr|Val trop haute|de|Wert war zu hoch|kt|suutiga takasugimasu";
const std::string tooLow = "Value was too low|fr|Val trop basse|de|Wert w.z.niedrig|kt|suutiga hikusugimasu";
const std::string tooFewBytes =
    "Too few data bytes received|fr|Trop peu d'octets reçus|de|Zu wenig Datenbytes empfang|kt|tadasiku tuusinnsaremasenndesita";
const std::string deviceSpecific =
    "Field device specific error|fr|Erreur spécifique instrument|de|Feldgeräte-spez.Fehler|kt|fwi-rudodebaisu era-";
// A single untagged text, compared as is.
const std::string invalidValueSelection = "INVALID VALUE SELECTION";
const std::string writeProtect =
    "In write protect mode|fr|En mode protection d'écriture|de|Schreibschutz aktiv|kt|kakikomikinnsi mo-do";
const std::string updateFailed = "Update fail|fr|La mise à jour a échoué|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita";
const std::string updateInProgress =
    "Update In progress|fr|Mise à jour en cours|de|Aktualis.in Arbeit|kt|altupude-to ziltukoutyuudesu";
const std::string multidrop =
    "In multidrop mode|fr|En mode multipoint|de|Multikommunikat.|kt|marutidoroltupu mo-doni naltuteimasu";
const std::string accessRestricted = "Access restricted|fr|Accès limité|de|Zugriff eingeschr|kt|siyouseigennsareteimasu";
}  // namespace text

// Response codes shared by the plain read commands, as code and type: 0/0, 6/6 and 16/4, matching
// the outline string "0/0 6/6 16/4".
json universalReadCodes() {
    return json::array({code(0, 0, text::noError), code(6, 6, text::deviceSpecific), code(16, 4, text::accessRestricted)});
}

// The whole command object is compared at once, so any extra or missing key in the host's JSON
// fails the test.
json expected(const std::string& name, int number, int operation, const json& transactions, const json& codes) {
    return {{"name", name},
            {"kind", "command"},
            {"number", number},
            {"operation", operation},
            {"transactions", transactions},
            {"responseCodes", codes}};
}

json transaction(int number, const json& request, const json& reply) {
    return {{"number", number}, {"request", request}, {"reply", reply}};
}

// Status pair plus eleven items makes thirteen reply entries, the reply size given in the outline;
// the constant 254 leads, and two items are built with an extra argument, 248 and 7.
const json identityReply = items(statusPair(), {constantItem(254), item("manufacturer_id"), item("device_type"),
                                                item("request_preambles"), item("universal_revision"),
                                                item("transmitter_revision"), item("software_revision"),
                                                item("hardware_revision", 248), item("physical_signaling_code", 7),
                                                item("device_flags"), item("device_id")});

TEST_F(CommandTest, IdentityReplyWithItsConstantAndSharedByte) {
    EXPECT_EQ(command("read_unique_identifier"),
              expected("read_unique_identifier", 0, 0, json::array({transaction(0, json::array(), identityReply)}),
                      universalReadCodes()));
    // Shares the identity reply; the tag in the request and response code 5/6 are all that differ
    // from command 0.
    EXPECT_EQ(command("read_unique_identifier_with_tag"),
              expected("read_unique_identifier_with_tag", 11, 2,
                      json::array({transaction(0, json::array({item("tag")}), identityReply)}),
                      json::array({code(0, 0, text::noError), code(5, 6, text::tooFewBytes),
                                   code(6, 6, text::deviceSpecific), code(16, 4, text::accessRestricted)})));
    // The computation must also report no errors to the host, not only produce matching JSON.
    EXPECT_TRUE(errors().empty());
}

TEST_F(CommandTest, OutputInformationWithItsInfoUnit) {
    // dummy_unit is an info item rather than a plain item; status pair plus eight entries gives
    // the outline's reply size of 10.
    const json reply = items(statusPair(), {item("ALARMSELECTCODEDUMMY"), item("transfer_function"),
                                            infoItem("dummy_unit"), item("UPPERRANGEVALDUMMY"),
                                            item("LOWERRANGEVALDUMMY"), item("CURROUTPTIMECONST1"),
                                            item("write_protect"), item("private_label_distributor")});
    EXPECT_EQ(command("read_pv_output_info"),
              expected("read_pv_output_info", 15, 0, json::array({transaction(0, json::array(), reply)}),
                      universalReadCodes()));
}

TEST_F(CommandTest, AdditionalTransmitterStatus) {
    json reply = statusPair();
    // Items 0 to 22 inclusive are 23 entries; with the status pair the reply has 25, as in the
    // outline.
    for (int i = 0; i <= 22; ++i) reply.push_back(item("xmtr_specific_status_" + std::to_string(i)));
    EXPECT_EQ(command("read_additional_transmitter_status"),
              expected("read_additional_transmitter_status", 48, 0, json::array({transaction(0, json::array(), reply)}),
                      json::array({code(0, 0, text::noError), code(6, 6, text::deviceSpecific),
                                   code(8, 2, text::updateInProgress), code(16, 4, text::accessRestricted)})));
}

// Status pair, index item, two info items and the element: six entries, the reply size of every
// member_of_array command in the outline.
json parameterReply(const std::string& indexVariable, const json& element) {
    return items(statusPair(), {indexItem(indexVariable), infoItem("varSubIdx"), infoItem("dummy_unit"), element});
}

TEST_F(CommandTest, ParameterReadTakesTheElementOfItsIndexVariable) {
    // Index maps are computed first; the test then expects the index value set below to select
    // SYSUNITARBITRARYMASS as the element in the reply.
    computeIndexMaps();
    set("varIdx11", Variant(int16_t(888)));
    // Two request entries, index item and constant sub-index 1, matching the outline's request
    // size 2.
    const json request = json::array({indexItem("varIdx11"), constantItem(1)});
    EXPECT_EQ(command("read_member_of_array"),
              expected("read_member_of_array", 174, 0,
                      json::array({transaction(0, request, parameterReply("varIdx11", item("SYSUNITARBITRARYMASS")))}),
                      json::array({code(0, 0, text::noError), code(2, 3, text::invalidSelection),
                                   code(5, 6, text::tooFewBytes), code(6, 3, text::invalidValueSelection)})));
    EXPECT_TRUE(errors().empty());
}

TEST_F(CommandTest, ParameterWriteWithTwoTransactions) {
    // Two index variables, one per transaction; transactions are numbered 1 and 2, not from 0, and
    // each names its own element in request and reply.
    computeIndexMaps();
    set("varIdx13", Variant(int16_t(9317)));
    set("varIdx14", Variant(int32_t(2)));
    auto request = [](const std::string& indexVariable, int subIndex, const std::string& element) {
        // Four request entries per transaction, as the outline gives for the write commands.
        return json::array({indexItem(indexVariable), constantItem(subIndex), infoItem("dummy_unit"), item(element)});
    };
    EXPECT_EQ(command("write_member_of_array_4"),
              expected("write_member_of_array_4", 181, 1,
                      json::array({transaction(1, request("varIdx13", 3, "BATCHINGBATCHNAME3"),
                                               parameterReply("varIdx13", item("BATCHINGBATCHNAME3"))),
                                   transaction(2, request("varIdx14", 4, "HWBLOCKTABLEENTRY4"),
                                               parameterReply("varIdx14", item("HWBLOCKTABLEENTRY4")))}),
                      json::array({code(0, 0, text::noError), code(2, 3, text::invalidSelection),
                                   code(3, 3, text::tooHigh), code(4, 3, text::tooLow), code(5, 6, text::tooFewBytes),
                                   code(6, 3, text::invalidValueSelection), code(7, 4, text::writeProtect)})));
    EXPECT_TRUE(errors().empty());
}

TEST_F(CommandTest, PrimaryVariableMembersResolveToVariables) {
    // After this setup the primary-variable members are expected to resolve to
    // CURROUTPNOMINALCURR1 and flow_percent_range; the reply of 2 + 2 entries matches the
    // outline's size 4.
    primaryVariableIsMassFlow();
    EXPECT_EQ(command("read_pv_current_and_percent_range"),
              expected("read_pv_current_and_percent_range", 2, 0,
                      json::array({transaction(0, json::array(),
                                               items(statusPair(), {item("CURROUTPNOMINALCURR1"),
                                                                    item("flow_percent_range")}))}),
                      json::array({code(0, 0, text::noError), code(6, 6, text::deviceSpecific),
                                   code(8, 2, text::updateFailed), code(16, 4, text::accessRestricted)})));
    // The same variable appears once in the request and once after the status pair in the reply,
    // giving sizes 1 and 3.
    EXPECT_EQ(command("enter_exit_fixed_pv_current_mode"),
              expected("enter_exit_fixed_pv_current_mode", 40, 2,
                      json::array({transaction(0, json::array({item("CURROUTPNOMINALCURR1")}),
                                               items(statusPair(), {item("CURROUTPNOMINALCURR1")}))}),
                      json::array({code(0, 0, text::noError), code(3, 3, text::tooHigh), code(4, 3, text::tooLow),
                                   code(5, 6, text::tooFewBytes), code(6, 6, text::deviceSpecific),
                                   code(7, 4, text::writeProtect), code(11, 4, text::multidrop),
                                   code(16, 4, text::accessRestricted)})));
    EXPECT_TRUE(errors().empty());
}

// Every command in outline: number, operation, per transaction its number
// and the sizes of request and reply, and the response codes as code/type.
struct Outline {
    const char* name;
    int number;
    int operation;
    // One triple per transaction in order: transaction number, request size, reply size.
    std::vector<std::vector<int>> transactions;  // number, request size, reply size
    // Response codes as space-separated code/type pairs in the host's order, e.g. "0/0 6/6 16/4".
    std::string codes;
};

// Commands 180 to 183 each have two transactions numbered 1 and 2; all others have a single
// transaction numbered 0.
const Outline outlines[] = {
    {"read_unique_identifier", 0, 0, {{0, 0, 13}}, "0/0 6/6 16/4"},
    {"read_pv_current_and_percent_range", 2, 0, {{0, 0, 4}}, "0/0 6/6 8/2 16/4"},
    {"write_polling_address", 6, 1, {{0, 1, 3}}, "0/0 2/3 5/6 6/6 7/4 16/4"},
    {"read_unique_identifier_with_tag", 11, 2, {{0, 1, 13}}, "0/0 5/6 6/6 16/4"},
    {"read_message", 12, 0, {{0, 0, 3}}, "0/0 6/6 16/4"},
    {"read_tag_descriptor_date", 13, 0, {{0, 0, 5}}, "0/0 6/6 16/4"},
    {"read_pv_output_info", 15, 0, {{0, 0, 10}}, "0/0 6/6 16/4"},
    {"read_final_assembly_number", 16, 0, {{0, 0, 3}}, "0/0 6/6 16/4"},
    {"write_message", 17, 1, {{0, 1, 3}}, "0/0 5/6 6/6 7/4 16/4"},
    {"write_tag_descriptor_date", 18, 1, {{0, 3, 5}}, "0/0 5/6 6/6 7/4 16/4"},
    {"write_final_assembly_number", 19, 1, {{0, 1, 3}}, "0/0 5/6 6/6 7/4 16/4"},
    {"reset_configuration_change_flag", 38, 2, {{0, 0, 2}}, "0/0 6/6 7/4 16/4"},
    {"enter_exit_fixed_pv_current_mode", 40, 2, {{0, 1, 3}}, "0/0 3/3 4/3 5/6 6/6 7/4 11/4 16/4"},
    {"read_additional_transmitter_status", 48, 0, {{0, 0, 25}}, "0/0 6/6 8/2 16/4"},
    {"read_member_of_array", 174, 0, {{0, 2, 6}}, "0/0 2/3 5/6 6/3"},
    {"write_member_of_array", 175, 1, {{0, 4, 6}}, "0/0 2/3 3/3 4/3 5/6 6/3 7/4"},
    {"read_member_of_array_2", 176, 0, {{0, 2, 6}}, "0/0 2/3 5/6 6/3"},
    {"write_member_of_array_2", 177, 1, {{0, 4, 6}}, "0/0 2/3 3/3 4/3 5/6 6/3 7/4"},
    {"read_member_of_array_3", 178, 0, {{0, 2, 6}}, "0/0 2/3 5/6 6/3"},
    {"write_member_of_array_3", 179, 1, {{0, 4, 6}}, "0/0 2/3 3/3 4/3 5/6 6/3 7/4"},
    {"read_member_of_array_4", 180, 0, {{1, 2, 6}, {2, 2, 6}}, "0/0 2/3 5/6 6/3"},
    {"write_member_of_array_4", 181, 1, {{1, 4, 6}, {2, 4, 6}}, "0/0 2/3 3/3 4/3 5/6 6/3 7/4"},
    {"read_member_of_array_5", 182, 0, {{1, 2, 6}, {2, 2, 6}}, "0/0 2/3 5/6 6/3"},
    {"write_member_of_array_5", 183, 1, {{1, 4, 6}, {2, 4, 6}}, "0/0 2/3 3/3 4/3 5/6 6/3 7/4"},
};

TEST_F(CommandTest, EveryCommandInOutline) {
    for (const Outline& o : outlines) {
        SCOPED_TRACE(o.name);
        const json c = command(o.name);
        EXPECT_EQ(c["number"], o.number);
        EXPECT_EQ(c["operation"], o.operation);
        // ASSERT so the per-transaction indexing below stays within range when the counts differ.
        ASSERT_EQ(c["transactions"].size(), o.transactions.size());
        for (size_t i = 0; i < o.transactions.size(); ++i) {
            const json& t = c["transactions"][i];
            EXPECT_EQ(t["number"], o.transactions[i][0]);
            EXPECT_EQ(t["request"].size(), size_t(o.transactions[i][1]));
            EXPECT_EQ(t["reply"].size(), size_t(o.transactions[i][2]));
            // Every reply of every transaction starts with the status pair.
            EXPECT_EQ(json::array({t["reply"][0], t["reply"][1]}), statusPair());
        }
        std::string codes;
        for (const json& rc : c["responseCodes"]) {
            // dump renders the integers without quotes, giving e.g. "6/6"; the space goes only
            // between pairs, so the string compares exactly with the outline.
            codes += (codes.empty() ? "" : " ") + rc["code"].dump() + "/" + rc["type"].dump();
            // Every response code must carry an empty help text.
            EXPECT_EQ(rc["help"], "");
        }
        EXPECT_EQ(codes, o.codes);
    }
}

}  // namespace
}  // namespace commandtest
