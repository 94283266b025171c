#pragma once
// What a frame computes on opening a device, before it asks for any one item.
#include <cstdint>
#include <string>
#include <vector>

#include "host/component.h"
#include "hostlib/host.h"

namespace hostlib {

// Registers every item through the Init members of the data model, in the
// order of the description's catalogue: into the host's item store and lists,
// or into those given.
void registerAll(host::IDDDataModel& model, host::IHostComponentModel* cm, host::IHostItemRefList* commandList,
                 host::IHostItemRefList* relationList);
void registerAll(host::IDDDataModel& model, Host& host);

// Calls the member of the data model that computes an item of this kind
// (ComputeVarAttrs for a variable, ComputeCmdAttrs for a command, ...) and
// returns what it returns; obj for a kind that has none.
Ref<IUnknown> computeAttrs(host::IDDDataModel& model, Host& host, int32_t kind, const Text& name,
                           Ref<IUnknown>& obj);
// The same with the kernel and item store given.
Ref<IUnknown> computeAttrs(host::IDDDataModel& model, host::IHostKernel* kernel, host::IHostComponentModel* cm,
                           int32_t kind, const Text& name, Ref<IUnknown>& obj);

// An item whose computation raised an automation error while the device opened.
struct OpeningError {
    int32_t kind;  // host::ItemKind
    std::string name;
    int32_t number;
    std::string source;
    std::string description;
};

// Computes every collection, then every array (which resolve through the
// collections), then every variable (INDEX types enumerate the arrays; copied
// descriptions read the tables), each kind in registration order with the
// item's registered object. An item whose computation raises an automation
// error does not stop the pass: it is noted, in the order met. The error log
// is cleared after.
std::vector<OpeningError> openDevice(host::IDDDataModel& model, Host& host);

}  // namespace hostlib
