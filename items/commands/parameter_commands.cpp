// The device-specific commands 174 to 183: read or write one device
// parameter, chosen by its number (the index variable's value) and a
// sub-index, through one parameter index map per transaction.
#include "items/commands/command.h"
#include "items/commands/response_codes.h"

namespace dd {

using namespace cmd;

namespace {

// One map with the index variable that selects its element and the
// sub-index that the transmitter expects with it.
struct ParameterMap {
    std::string_view array;
    std::string_view indexVariable;
    int16_t subIndex;
};

constexpr ParameterMap map11{"arrVarParams1SubIdx1", "varIdx11", 1};
constexpr ParameterMap map21{"arrVarParams2SubIdx1", "varIdx21", 1};
constexpr ParameterMap map12{"arrVarParams1SubIdx2", "varIdx12", 2};
constexpr ParameterMap map13{"arrVarParams1SubIdx3", "varIdx13", 3};
constexpr ParameterMap map14{"arrVarParams1SubIdx4", "varIdx14", 4};
constexpr ParameterMap map15{"arrVarParams1SubIdx5", "varIdx15", 5};
constexpr ParameterMap map16{"arrVarParams1SubIdx6", "varIdx16", 6};

// The map's element selected by the index variable, at this line (column 27) of the device's source.
DataItem parameter(const ParameterMap& m, int line) {
    return element(m.array, m.indexVariable, {refs::source::device, line, 27});
}

Items reply(const ParameterMap& m, int line) {
    return statusPair +
           Items{var(m.indexVariable, InfoIndex), var("varSubIdx", Info), var("dummy_unit", Info), parameter(m, line)};
}

Transaction readTransaction(int16_t number, const ParameterMap& m, int replyLine) {
    return {number, {var(m.indexVariable, InfoIndex), constant(m.subIndex)}, reply(m, replyLine)};
}

Transaction writeTransaction(int16_t number, const ParameterMap& m, int requestLine, int replyLine) {
    return {number,
            {var(m.indexVariable, InfoIndex), constant(m.subIndex), var("dummy_unit", Info), parameter(m, requestLine)},
            reply(m, replyLine)};
}

Command readCommand(int16_t number, std::vector<Transaction> transactions) {
    return {number, Operation::Read, std::move(transactions), rc::parameterRead};
}

Command writeCommand(int16_t number, std::vector<Transaction> transactions) {
    return {number, Operation::Write, std::move(transactions), rc::parameterWrite};
}

// Source lines of the element items: reply, or request then reply.
const Command readMemberOfArray = readCommand(174, {readTransaction(0, map11, 691)});
const Command writeMemberOfArray = writeCommand(175, {writeTransaction(0, map11, 715, 725)});
const Command readMemberOfArray2 = readCommand(176, {readTransaction(0, map21, 759)});
const Command writeMemberOfArray2 = writeCommand(177, {writeTransaction(0, map21, 783, 792)});
const Command readMemberOfArray3 = readCommand(178, {readTransaction(0, map12, 826)});
const Command writeMemberOfArray3 = writeCommand(179, {writeTransaction(0, map12, 850, 859)});
const Command readMemberOfArray4 = readCommand(180, {readTransaction(1, map13, 893), readTransaction(2, map14, 911)});
const Command writeMemberOfArray4 =
    writeCommand(181, {writeTransaction(1, map13, 935, 944), writeTransaction(2, map14, 955, 964)});
const Command readMemberOfArray5 = readCommand(182, {readTransaction(1, map15, 998), readTransaction(2, map16, 1016)});
const Command writeMemberOfArray5 =
    writeCommand(183, {writeTransaction(1, map15, 1040, 1049), writeTransaction(2, map16, 1060, 1069)});

}  // namespace

DD_COMMAND_PROCEDURE(read_member_of_array, readMemberOfArray)
DD_COMMAND_PROCEDURE(write_member_of_array, writeMemberOfArray)
DD_COMMAND_PROCEDURE(read_member_of_array_2, readMemberOfArray2)
DD_COMMAND_PROCEDURE(write_member_of_array_2, writeMemberOfArray2)
DD_COMMAND_PROCEDURE(read_member_of_array_3, readMemberOfArray3)
DD_COMMAND_PROCEDURE(write_member_of_array_3, writeMemberOfArray3)
DD_COMMAND_PROCEDURE(read_member_of_array_4, readMemberOfArray4)
DD_COMMAND_PROCEDURE(write_member_of_array_4, writeMemberOfArray4)
DD_COMMAND_PROCEDURE(read_member_of_array_5, readMemberOfArray5)
DD_COMMAND_PROCEDURE(write_member_of_array_5, writeMemberOfArray5)

}  // namespace dd
