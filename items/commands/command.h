#pragma once
// HART command definitions as data, and the one procedure that writes a
// definition into the host's command object.
//
// A Command lists its transactions, each with its request and reply data
// items in wire order, and its response codes in ascending order. build()
// issues, on every call:
//
//   SetNumber, SetOperation on Obj
//   per transaction: a new transaction with its number; a new request list;
//                    the request items from the last to the first, each added
//                    at the front; a new reply list, filled the same way; the
//                    transaction appended to Obj's own transaction list, which
//                    is never emptied
//   a new response code list; per code: code, type, text, help "", appended
//
// A data item is a named variable (var, with mask and qualifiers), a
// constant (constant), or a variable found at compute time (element,
// member; see resolve.h), which keeps its place, empty reference included,
// when the resolution fails.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "items/commands/resolve.h"
#include "shell/procedures.h"

namespace dd::cmd {

namespace Operation {
constexpr int32_t Read = 0;
constexpr int32_t Write = 1;
constexpr int32_t Command = 2;
}  // namespace Operation

namespace ResponseType {
constexpr int32_t Success = 0;
constexpr int32_t Warning = 2;
constexpr int32_t DataEntryError = 3;
constexpr int32_t ModeError = 4;
constexpr int32_t MiscError = 6;
}  // namespace ResponseType

struct DataItem {
    enum class Form : uint8_t { Variable, Constant, Element, Member };
    Form form;
    std::string_view name{};  // the variable, or the array of an element or member
    int32_t mask = 0;
    bool info = false;
    bool index = false;
    int16_t constant = 0;
    refs::Index elementIndex = refs::Index::constant(0);
    std::string_view member{};
    refs::Site site{};
};

// Qualifiers of a named variable item.
struct Qualifiers {
    bool info = false;
    bool index = false;
};
inline constexpr Qualifiers Info{true, false};
inline constexpr Qualifiers InfoIndex{true, true};

inline DataItem var(std::string_view name, int32_t mask = 0) { return {DataItem::Form::Variable, name, mask}; }
inline DataItem var(std::string_view name, Qualifiers q) {
    return {DataItem::Form::Variable, name, 0, q.info, q.index};
}
inline DataItem constant(int16_t value) { return {.form = DataItem::Form::Constant, .constant = value}; }
// array[indexVariable], no kind test.
inline DataItem element(std::string_view array, std::string_view indexVariable, refs::Site site) {
    return {.form = DataItem::Form::Element, .name = array, .elementIndex = refs::Index::variable(indexVariable),
            .site = site};
}
// array[index].member, a variable.
inline DataItem member(std::string_view array, int16_t index, std::string_view member, refs::Site site) {
    return {.form = DataItem::Form::Member, .name = array, .elementIndex = refs::Index::constant(index),
            .member = member, .site = site};
}

using Items = std::vector<DataItem>;

// Items joined in order.
inline Items operator+(Items a, const Items& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every reply begins with these two.
inline const Items statusPair{var("response_code"), var("device_status")};

struct Transaction {
    int16_t number;
    Items request;
    Items reply;
};

struct ResponseCode {
    int16_t code;
    int32_t type;
    std::string_view text;
};

using ResponseCodes = std::vector<ResponseCode>;

struct Command {
    int16_t number;
    int32_t operation;
    std::vector<Transaction> transactions;
    ResponseCodes responseCodes;
};

// Writes the definition into Obj and returns Obj.
Ref<IHostCommand> build(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostCommand>& Obj,
                        const Command& command);

}  // namespace dd::cmd

// Defines the command procedure CmdAttrs_<name> (in namespace dd), which
// builds the definition.
#define DD_COMMAND_PROCEDURE(name, definition)                                                                   \
    Ref<IHostCommand> CmdAttrs_##name(IHostKernel* Kernel, IHostComponentModel* ComponentModel,                  \
                                      Ref<IHostCommand>& Obj) {                                                  \
        return ::dd::cmd::build(Kernel, ComponentModel, Obj, definition);                                        \
    }
