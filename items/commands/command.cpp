/*
 * Turns a Command description into the host's command object: build sets the number and operation,
 * appends one host transaction per Transaction, then installs a fresh response-code list. Each
 * DataItem becomes a host data item. A constant gets kind 0 and its value; every other form gets
 * kind 1 with an item reference, a mask and optional info and index flags. Element and member
 * references are resolved by refs during the call itself, using the item's site.
 */
#include "items/commands/command.h"


#include "host/classes.h"
#include "platform/classes.h"
#include "platform/error.h"

namespace dd::cmd {

using host::IHostDataItemList;
using host::IHostTransaction;
namespace ItemKind = host::ItemKind;
namespace ListPosition = host::ListPosition;
using platform::need;
using platform::Text;

namespace {

// The value written for a set flag. A flag that is false is never written at all.
constexpr VBool True = -1;

template <class I>
Ref<I> newObject(const platform::Guid& clsid) {
    return platform::create<I>(clsid);
}

// The reference of an item: named, or resolved now.
Ref<host::IHostItemRef> referenceOf(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const DataItem& item) {
    // Only Element and Member are resolved here. Variable falls to a by-name reference, and
    // dataItem never passes a Constant to this function.
    switch (item.form) {
        case DataItem::Form::Element:
            return refs::resolveElement(Kernel, ComponentModel, item.name, item.elementIndex, item.site);
        case DataItem::Form::Member:
            return refs::resolveMember(Kernel, ComponentModel, item.name, item.elementIndex, item.member, item.site,
                                       refs::Accept::Variable);
        default:
            return refs::named(item.name, ItemKind::Variable);
    }
}

Ref<host::IHostDataItem> dataItem(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const DataItem& item) {
    auto d = newObject<host::IHostDataItem>(host::clsid::HostDataItem);
    // A constant carries no reference, mask or flags.
    if (item.form == DataItem::Form::Constant) {
        d->SetKind(0);
        d->SetConstant(item.constant);
        return d;
    }
    d->SetKind(1);
    Ref<host::IHostItemRef> ref = referenceOf(Kernel, ComponentModel, item);
    d->SetItemRef(ref.get());
    d->SetMask(item.mask);
    if (item.info) d->SetInfoFlag(True);
    if (item.index) d->SetIndexFlag(True);
    return d;
}

// Fills the list that list() gives with items, last to first, each at the front.
template <class GetList>
void fill(IHostKernel* Kernel, IHostComponentModel* ComponentModel, const Items& items, GetList list) {
    // Walking backwards and inserting each item at First keeps the original order. For request {a,
    // b}, b is added first and a then goes in front of it, leaving a, b.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Ref<host::IHostDataItem> d = dataItem(Kernel, ComponentModel, *it);
        need(list(), "DataItemList")->Add(d.get(), ListPosition::First, 0);
    }
}

void addTransaction(IHostKernel* Kernel, IHostComponentModel* ComponentModel, IHostCommand* command,
                    const Transaction& t) {
    auto transaction = newObject<IHostTransaction>(host::clsid::HostTransaction);
    transaction->SetNumber(t.number);
    // The request list must be installed before fill, because fill reaches it only through
    // GetRequest.
    transaction->SetRequest(newObject<IHostDataItemList>(host::clsid::HostDataItemList).get());
    fill(Kernel, ComponentModel, t.request, [&] { return transaction->GetRequest(); });
    transaction->SetReply(newObject<IHostDataItemList>(host::clsid::HostDataItemList).get());
    fill(Kernel, ComponentModel, t.reply, [&] { return transaction->GetReply(); });
    // Appended to the command's existing transaction list. Build never clears that list, so
    // transactions from earlier calls remain.
    need(command->GetTransactions(), "Transactions")->Add(transaction.get(), ListPosition::Append, 0);
}

void setResponseCodes(IHostCommand* command, const ResponseCodes& codes) {
    // A fresh list on each call, so response codes do not pile up; every code gets an empty help
    // text.
    command->SetResponseCodes(newObject<host::IHostResponseCodeList>(host::clsid::HostResponseCodeList).get());
    for (const ResponseCode& c : codes) {
        auto code = newObject<host::IHostResponseCode>(host::clsid::HostResponseCode);
        code->SetCode(c.code);
        code->SetType(c.type);
        code->SetDescription(Text(c.text));
        code->SetHelp(Text(""));
        need(command->GetResponseCodes(), "ResponseCodes")->Add(code.get(), ListPosition::Append, 0);
    }
}

}  // namespace

Ref<IHostCommand> build(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostCommand>& Obj,
                        const Command& command) {
    IHostCommand* target = need(Obj, "CmdAttrs").get();
    target->SetNumber(command.number);
    target->SetOperation(command.operation);
    for (const Transaction& t : command.transactions) addTransaction(Kernel, ComponentModel, target, t);
    setResponseCodes(target, command.responseCodes);
    return Obj;
}

}  // namespace dd::cmd
