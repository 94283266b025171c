#pragma once
// Menus as data. Every menu is one Table: its label (or none) and its entries
// in the order they are appended. An entry is
//
//   "NAME"                          a variable (a plain name is a variable)
//   variable("NAME", {0, 1})        a variable with qualifiers switched on
//   menu("NAME"), method("NAME")    a menu or a method
//   arrayMember(array, index, member, site, qualifiers)
//                                   array[index].member, resolved when built;
//                                   a failure is reported at site
//   collectionMember(collection, member, qualifiers)
//                                   collection.member, resolved when built
//   when(condition, {entries})      a guarded run, taken only when the
//                                   condition holds where it stands
//
// and DD_MENU_TABLE(name, table) gives the menu its own procedure
// MenuAttrs_name, which fills the host's menu from the table:
//
//   DD_MENU_TABLE(flow_root_hart, {"|en|HART output|de|HART Ausgang",
//                                  {"polling_address", variable("request_preambles", {0})}})
//
// Building a menu: the label, a new item list, then per entry a new menu
// item and a new reference, the qualifiers in ascending order, and the
// append to the list that the menu holds at that moment (GetItems before
// every Add). Conditions read their variables anew at every evaluation.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "items/commands/resolve.h"
#include "shell/form/condition.h"
#include "shell/procedures.h"

namespace dd::menus {

// Indices of the qualifiers switched on, ascending.
using Qualifiers = std::vector<int32_t>;

struct Entry;
using Entries = std::vector<Entry>;

// A registered item: a variable, a menu or a method.
struct Item {
    std::string name;
    int32_t kind;
    Qualifiers qualifiers;
};

// array[index].member, accepted when it names a variable, menu, edit display
// or method.
struct ArrayMember {
    std::string array;
    int16_t index;
    std::string member;
    refs::Site site;
    Qualifiers qualifiers;
};

// collection.member, taken as the host gives it.
struct CollectionMember {
    std::string collection;
    std::string member;
    Qualifiers qualifiers;
};

// Entries appended only when the condition holds.
struct Guarded {
    form::Condition condition;
    Entries run;
};

// One entry of a menu; a plain name stands for a variable.
struct Entry {
    Entry(const char* variable) : shape(Item{variable, host::ItemKind::Variable, {}}) {}
    Entry(std::string variable) : shape(Item{std::move(variable), host::ItemKind::Variable, {}}) {}
    Entry(Item e) : shape(std::move(e)) {}
    Entry(ArrayMember e) : shape(std::move(e)) {}
    Entry(CollectionMember e) : shape(std::move(e)) {}
    Entry(Guarded e) : shape(std::move(e)) {}

    std::variant<Item, ArrayMember, CollectionMember, Guarded> shape;
};

Entry variable(std::string name, Qualifiers qualifiers = {});
// Each of the variables with the same qualifiers.
Entries variables(const std::vector<const char*>& names, const Qualifiers& qualifiers);
Entry menu(std::string name);
Entry method(std::string name);
Entry arrayMember(std::string array, int16_t index, std::string member, refs::Site site, Qualifiers qualifiers);
Entry collectionMember(std::string collection, std::string member, Qualifiers qualifiers = {});
Entry when(form::Condition condition, Entries run);

// The entries of each list, one after the other.
Entries concat(std::initializer_list<Entries> lists);

// Variables family + suffix for each family, in order ("TOTSUM" + "1").
Entries numbered(const std::vector<const char*>& families, const std::string& suffix);
Entries numbered(const std::vector<const char*>& families, int n);
// Variables prefix + first to prefix + last ("BATCHINGASSIGN1" .. "BATCHINGASSIGN6").
Entries series(const std::string& prefix, int first, int last);

// The first item, then the others as one run guarded by the condition.
Entries switchedBy(form::Condition condition, Entries items);

// A menu without a label.
inline constexpr std::nullopt_t NoLabel = std::nullopt;

struct Table {
    std::optional<std::string> label;
    Entries items;
};

// Fills Obj from the table and returns it. Raises 91 when Obj is empty or the
// menu holds no list to append to.
Ref<IHostMenu> build(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostMenu>& Obj, const Table& table);

// Labels that many menus share.
namespace label {
inline constexpr const char* Configuration = "|en|CONFIGURATION|de|EINSTELLUNGEN|fr|CONFIGURATION|it|CONFIGURAZIONE";
inline constexpr const char* Operation = "|en|OPERATION|de|BETRIEB|fr|FONCTIONNEMENT|it|OPERAZIONE";
inline constexpr const char* Information = "|en|INFORMATION|de|INFORMATION|fr|INFORMATION|it|INFORMAZIONI";
inline constexpr const char* Multiplex = "|en|MULTIPLEX|de|MULTIPLEX|fr|MULTIPLEXAGE|it|MULTIPLEX";
inline constexpr const char* Supervision = "|en|SUPERVISION|de|ÜBERWACHUNG|fr|SUPERVISION|it|SUPERVISIONE";
// "|en|CURRENT OUTPUT n|de|STROMAUSGANG   n|fr|SORTIE COURANT n|it|USCITA CORRENTEn"
std::string currentOutput(int n);
}  // namespace label

}  // namespace dd::menus

// MenuAttrs_name: the menu built from the table, made once.
#define DD_MENU_TABLE(name, ...)                                                                            \
    Ref<IHostMenu> MenuAttrs_##name(IHostKernel* Kernel, IHostComponentModel* ComponentModel,               \
                                    Ref<IHostMenu>& Obj) {                                                  \
        static const ::dd::menus::Table table = __VA_ARGS__;                                                \
        return ::dd::menus::build(Kernel, ComponentModel, Obj, table);                                      \
    }
