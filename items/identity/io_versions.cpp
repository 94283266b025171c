// Version information of the I/O module and the sub-I/O modules 1 to 4: six
// read-only attributes each. Sub-I/O modules 2 to 4 exist only while their
// slot holds one of the four modules; idents and product numbers are shown
// at service access only.
#include "items/identity/family.h"
#include "items/identity/gates.h"
#include "items/identity/version_form.h"

namespace dd {

using namespace form;

namespace {

enum class Attribute { Type, HwRev, HwId, SwRev, SwId, ProdId };

struct AttributeInfo {
    const char* ioLabel;   // the I/O module's
    const char* subLabel;  // shared by the four sub-I/O modules
    bool serviceOnly;
};

const AttributeInfo& info(Attribute attribute) {
    static const AttributeInfo table[] = {
        {"|en|I/O TYPE|de|A/E TYP|fr|TYPE E/S|it|TIPO I/O", "|en|SUB-I/O TYPE|de|SUB-A/E TYP|fr|SUB-I/O TYPE|it|TIPO I/O SUB",
         false},
        {"|en|HW-REV. I/O|de|HW-REV. A/E", "|en|HW-REV. SUB-I/O|de|HW-REV. SUB-A/E", false},
        {"|en|HW-IDENT. I/O|de|HW-IDENT. A/E", "|en|HW-IDENT.SUB-I/O|de|HW-IDENT.SUB-A/E", true},
        {"|en|SW-REV. I/O|de|SW-REV. A/E", "|en|SW-REV. SUB-I/O|de|SW-REV. SUB-A/E", false},
        {"|en|SW-IDENT. I/O|de|SW-IDENT. A/E", "|en|SW-IDENT.SUB-I/O|de|SW-IDENT.SUB-A/E", true},
        {"|en|PROD-NO. I/O|de|PROD-NR. A/E", "|en|PROD-NO.SUB-I/O|de|PROD-NR.SUB-A/E", true},
    };
    return table[static_cast<int>(attribute)];
}

// The device's own numbering of module types (not the slot codes).
const Enumerated moduleType{.entries = {
    {0, "|en|UNKNOWN|de|UNBEKANNT|fr|INCONNUE|it|SCONOSCIUTO"},
    {1, "|en|PROFIBUS DP"},
    {2, "|en|PROFIBUS PA"},
    {3, "|en|FF MODULE"},
    {4, "|en|CURRENT OUTPUT|de|STROMAUSGANG|fr|SORTIE COURANT|it|USCITA CORRENTE"},
    {5, "|en|PULS/FREQ.OUT.|de|IMP/FREQ.AUSG.|fr|SORT.PULS/FREQ|it|USCITA IMP/FREQ"},
    {6, "|en|STATUS/REL.OUT.|de|STATUS/REL.AUSG|fr|SORTIE REL/ETAT|it|STATO USC.RELE"},
    {7, "|en|STATUS INPUT|de|STATUSEINGANG|fr|ENTREE AUX.|it|INGRESSO STATO"},
    {8, "|en|CURRENT INPUT|de|STROMEINGANG|fr|ENTREE COURANT|it|INGRES.CORRENTE"},
    {9, "|en|I/O Dexmor23"},
    {10, "|en|I/O X0"},
    {11, "|en|I/O X3"},
}};

const Ascii versionText{.size = 17};

constexpr int IoModule = 0;
constexpr int FirstSlottedModule = 2;  // sub-I/O modules 2 to 4 sit in the slots of the same number

// Slot fitted (for sub-I/O modules 2 to 4), then service access (for idents
// and product numbers), joined with And.
Validity ioValidity(int module, Attribute attribute) {
    const bool slotted = module >= FirstSlottedModule, service = info(attribute).serviceOnly;
    if (slotted && service) return Validity::when(And({gates::slotFitted(module), gates::serviceAccess()}));
    if (slotted) return Validity::when(gates::slotFitted(module));
    if (service) return Validity::when(gates::serviceAccess());
    return Validity::always();
}

Ref<IHostVariable> ioVersionAttrs(Var v, int module, Attribute attribute) {
    const Validity validity = ioValidity(module, attribute);
    const Text label = module == IoModule ? info(attribute).ioLabel : info(attribute).subLabel;
    if (attribute == Attribute::Type) return version::attrs(v, validity, 2, label, moduleType);
    return version::attrs(v, validity, 2, label, versionText);
}

Ref<IHostVariable> ioVersionValidity(Var v, int module, Attribute attribute) {
    return v.validity(ioValidity(module, attribute)).done();
}

}  // namespace

// The six variables of one module: prefix + attribute ending + suffix.
#define DD_IO_VERSION(name, module, attribute) \
    DD_FAMILY_VARIABLE(name, ioVersionAttrs, ioVersionValidity, module, Attribute::attribute)
#define DD_IO_MODULE(prefix, suffix, module)                \
    DD_IO_VERSION(prefix##TYPE##suffix, module, Type)       \
    DD_IO_VERSION(prefix##HWREV##suffix, module, HwRev)     \
    DD_IO_VERSION(prefix##HWID##suffix, module, HwId)       \
    DD_IO_VERSION(prefix##SWREV##suffix, module, SwRev)     \
    DD_IO_VERSION(prefix##SWID##suffix, module, SwId)       \
    DD_IO_VERSION(prefix##PRODID##suffix, module, ProdId)

DD_IO_MODULE(VERSIONINFOINPOUTP, , IoModule)
DD_IO_MODULE(VERSIONINFOSUBINPOUTP, 1, 1)
DD_IO_MODULE(VERSIONINFOSUBINPOUTP, 2, 2)
DD_IO_MODULE(VERSIONINFOSUBINPOUTP, 3, 3)
DD_IO_MODULE(VERSIONINFOSUBINPOUTP, 4, 4)

#undef DD_IO_MODULE
#undef DD_IO_VERSION

}  // namespace dd
