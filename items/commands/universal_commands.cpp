// The universal and common-practice commands 0, 2, 6, 11, 12, 13, 15, 16,
// 17, 18, 19, 38, 40 and 48. Items are in wire order.
#include "items/commands/command.h"
#include "items/commands/response_codes.h"

namespace dd {

using namespace cmd;

namespace {

// Where commands 2 and 40 name the primary variable's members.
constexpr refs::Site universal(int line, int column) { return {refs::source::universal, line, column}; }
// Same shape as universal() but for the common-practice source; only command 40 uses it, for both
// its request and its reply.
constexpr refs::Site commonPractice(int line, int column) { return {refs::source::commonPractice, line, column}; }

// Every primary-variable item goes through here: member() on dynamic_variables with 1 and the
// member name, keeping the site so each reference records where it is named.
DataItem pv(std::string_view memberName, refs::Site site) { return member("dynamic_variables", 1, memberName, site); }

// Reply of commands 0 and 11; hardware_revision and physical_signaling_code share a byte.
const Items identityReply = statusPair + Items{
    constant(254),
    var("manufacturer_id"),
    var("device_type"),
    var("request_preambles"),
    var("universal_revision"),
    var("transmitter_revision"),
    var("software_revision"),
    var("hardware_revision", 0xF8),
    var("physical_signaling_code", 0x07),
    var("device_flags"),
    var("device_id"),
};

// Reply of command 15: alarm code, transfer function, range unit, upper and
// lower range value, damping, write protect, private label distributor.
const Items outputInfoReply = statusPair + Items{
    var("ALARMSELECTCODEDUMMY"),
    var("transfer_function"),
    var("dummy_unit", Info),
    var("UPPERRANGEVALDUMMY"),
    var("LOWERRANGEVALDUMMY"),
    var("CURROUTPTIMECONST1"),
    var("write_protect"),
    var("private_label_distributor"),
};

// Reply of command 48: the 23 device-specific status bytes.
const Items xmtrStatusReply = statusPair + Items{
    var("xmtr_specific_status_0"),  var("xmtr_specific_status_1"),  var("xmtr_specific_status_2"),
    var("xmtr_specific_status_3"),  var("xmtr_specific_status_4"),  var("xmtr_specific_status_5"),
    var("xmtr_specific_status_6"),  var("xmtr_specific_status_7"),  var("xmtr_specific_status_8"),
    var("xmtr_specific_status_9"),  var("xmtr_specific_status_10"), var("xmtr_specific_status_11"),
    var("xmtr_specific_status_12"), var("xmtr_specific_status_13"), var("xmtr_specific_status_14"),
    var("xmtr_specific_status_15"), var("xmtr_specific_status_16"), var("xmtr_specific_status_17"),
    var("xmtr_specific_status_18"), var("xmtr_specific_status_19"), var("xmtr_specific_status_20"),
    var("xmtr_specific_status_21"), var("xmtr_specific_status_22"),
};

// One list serves command 13's reply and both the request and the reply of command 18, so the read
// and write layouts cannot drift apart.
const Items tagDescriptorDate{var("tag"), var("descriptor"), var("date")};

// Each Command is its number, its Operation, one entry {0, request items, reply items} and its
// response codes; command 0 sends nothing and answers with the identity block.
const Command readUniqueIdentifier{0, Operation::Read, {{0, {}, identityReply}}, rc::universalRead};

// Lists its codes inline because it needs updateFailed (8), which no shared table holds.
const Command readPvCurrentAndPercentRange{
    2, Operation::Read,
    {{0, {}, statusPair + Items{pv("ANALOG_VALUE", universal(694, 94)), pv("PERCENT_RANGE", universal(694, 131))}}},
    {rc::noError, rc::deviceSpecific, rc::updateFailed, rc::accessRestricted}};

// The reply echoes the address written; invalidSelection (2) is listed here, unlike in
// universalWrite.
const Command writePollingAddress{
    6, Operation::Write,
    {{0, {var("polling_address")}, statusPair + Items{var("polling_address")}}},
    {rc::noError, rc::invalidSelection, rc::tooFewBytes, rc::deviceSpecific, rc::writeProtect, rc::accessRestricted}};

// Same reply as command 0, but the request carries the tag and the operation is Command rather
// than Read.
const Command readUniqueIdentifierWithTag{
    11, Operation::Command,
    {{0, {var("tag")}, identityReply}},
    {rc::noError, rc::tooFewBytes, rc::deviceSpecific, rc::accessRestricted}};

// Commands 12, 13, 15 and 16 send no data and share universalRead.
const Command readMessage{12, Operation::Read, {{0, {}, statusPair + Items{var("message")}}}, rc::universalRead};

const Command readTagDescriptorDate{13, Operation::Read, {{0, {}, statusPair + tagDescriptorDate}}, rc::universalRead};

const Command readPvOutputInfo{15, Operation::Read, {{0, {}, outputInfoReply}}, rc::universalRead};

const Command readFinalAssemblyNumber{
    16, Operation::Read, {{0, {}, statusPair + Items{var("final_assembly_number")}}}, rc::universalRead};

// Commands 17, 18 and 19 echo in the reply exactly the items of their request, and share
// universalWrite.
const Command writeMessage{
    17, Operation::Write, {{0, {var("message")}, statusPair + Items{var("message")}}}, rc::universalWrite};

const Command writeTagDescriptorDate{
    18, Operation::Write, {{0, tagDescriptorDate, statusPair + tagDescriptorDate}}, rc::universalWrite};

const Command writeFinalAssemblyNumber{
    19, Operation::Write,
    {{0, {var("final_assembly_number")}, statusPair + Items{var("final_assembly_number")}}},
    rc::universalWrite};

// No request data; the reply is the status pair alone.
const Command resetConfigurationChangeFlag{
    38, Operation::Command, {{0, {}, statusPair}},
    {rc::noError, rc::deviceSpecific, rc::writeProtect, rc::accessRestricted}};

// Request and reply both carry the analog value, each at its own site; besides the range codes 3
// and 4 it lists multidrop (11).
const Command enterExitFixedPvCurrentMode{
    40, Operation::Command,
    {{0, {pv("ANALOG_VALUE", commonPractice(331, 48))},
      statusPair + Items{pv("ANALOG_VALUE", commonPractice(335, 78))}}},
    {rc::noError, rc::tooHigh, rc::tooLow, rc::tooFewBytes, rc::deviceSpecific, rc::writeProtect, rc::multidrop,
     rc::accessRestricted}};

// Lists updateInProgress, the other code 8, in place of updateFailed.
const Command readAdditionalTransmitterStatus{
    48, Operation::Read, {{0, {}, xmtrStatusReply}},
    {rc::noError, rc::deviceSpecific, rc::updateInProgress, rc::accessRestricted}};

}  // namespace

// The Commands live in the anonymous namespace, so these lines are how code outside this file
// reaches them, one named procedure each.
DD_COMMAND_PROCEDURE(read_unique_identifier, readUniqueIdentifier)
DD_COMMAND_PROCEDURE(read_pv_current_and_percent_range, readPvCurrentAndPercentRange)
DD_COMMAND_PROCEDURE(write_polling_address, writePollingAddress)
DD_COMMAND_PROCEDURE(read_unique_identifier_with_tag, readUniqueIdentifierWithTag)
DD_COMMAND_PROCEDURE(read_message, readMessage)
DD_COMMAND_PROCEDURE(read_tag_descriptor_date, readTagDescriptorDate)
DD_COMMAND_PROCEDURE(read_pv_output_info, readPvOutputInfo)
DD_COMMAND_PROCEDURE(read_final_assembly_number, readFinalAssemblyNumber)
DD_COMMAND_PROCEDURE(write_message, writeMessage)
DD_COMMAND_PROCEDURE(write_tag_descriptor_date, writeTagDescriptorDate)
DD_COMMAND_PROCEDURE(write_final_assembly_number, writeFinalAssemblyNumber)
DD_COMMAND_PROCEDURE(reset_configuration_change_flag, resetConfigurationChangeFlag)
DD_COMMAND_PROCEDURE(enter_exit_fixed_pv_current_mode, enterExitFixedPvCurrentMode)
DD_COMMAND_PROCEDURE(read_additional_transmitter_status, readAdditionalTransmitterStatus)

}  // namespace dd
