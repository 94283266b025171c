// Methods that have the device read or write one transmitter parameter by
// its number: the number goes into an index variable, and the command that
// carries that variable reads or writes the element of its parameter map.
#include "items/methods/frame.h"

namespace dd {

namespace {

void transferParameter(methods::Frame& f, const methods::Parameter& parameter) { f.transfer(parameter); }

}  // namespace

// DD_PARAMETER_METHOD(method, index variable, parameter number, command[, transaction])
#define DD_PARAMETER_METHOD(name, ...) \
    DD_METHOD_BODY(name, methods::noLocals, transferParameter, methods::Parameter{__VA_ARGS__})

// Access code and access level (the access code is parameter 1646 of the map of varIdx11).
DD_PARAMETER_METHOD(rd_HMIACCESSCODE, "varIdx11", 1646, 174)
DD_PARAMETER_METHOD(rd_HMISTATELOCKING, "varIdx11", 1648, 174)
DD_PARAMETER_METHOD(send_HMIACCESSCODE, "varIdx11", 1646, 175)
// Texts of the arbitrary units.
DD_PARAMETER_METHOD(rd_SYSUNITARBITRARYMASS, "varIdx11", 888, 174)
DD_PARAMETER_METHOD(rd_SYSUNITARBITRARYVOL, "varIdx11", 890, 174)
DD_PARAMETER_METHOD(rd_SYSUNITARBITRARYDENSITY, "varIdx11", 892, 174)
// Adjust selections of the current outputs.
DD_PARAMETER_METHOD(send_CURROUTPADJSEL1, "varIdx11", 2926, 175)
DD_PARAMETER_METHOD(send_CURROUTPADJSEL2, "varIdx11", 3182, 175)
DD_PARAMETER_METHOD(send_CURROUTPADJSEL3, "varIdx11", 3438, 175)
// Recipe names: one number, told apart by the map of each index variable.
DD_PARAMETER_METHOD(rd_BATCHINGBATCHNAME1, "varIdx21", 9317, 176)
DD_PARAMETER_METHOD(rd_BATCHINGBATCHNAME2, "varIdx12", 9317, 178)
DD_PARAMETER_METHOD(rd_BATCHINGBATCHNAME3, "varIdx13", 9317, 180, 1)
DD_PARAMETER_METHOD(rd_BATCHINGBATCHNAME4, "varIdx14", 9317, 180, 2)
DD_PARAMETER_METHOD(rd_BATCHINGBATCHNAME5, "varIdx15", 9317, 182, 1)
DD_PARAMETER_METHOD(rd_BATCHINGBATCHNAME6, "varIdx16", 9317, 182, 2)

#undef DD_PARAMETER_METHOD

}  // namespace dd
