#pragma once
// Resolution of references that only the host can answer at compute time:
//
//   element form     array[index]             resolveElement
//   member form      array[index].MEMBER      resolveMember
//   collection form  collection.MEMBER        resolveCollectionMember
//   array binding    the array view alone     bindArray
//
// The element and member forms stand at a fixed place of the description, a
// Site. When a step yields nothing, the site's one text goes to the host's
// error log and the result is the empty reference; nothing is raised and
// nothing empty is dereferenced. A host look-up that yields nothing where an
// object is expected (an unknown array or index variable, an element without
// a collection view or without a reference) counts as a reference that does
// not resolve. Only an empty Kernel or ComponentModel raises (error 91).
#include <cstdint>
#include <string>
#include <string_view>

#include "host/interfaces.h"

namespace dd::refs {

using host::IHostArray;
using host::IHostComponentModel;
using host::IHostItemRef;
using host::IHostKernel;
using platform::Ref;

// Names of the description sources that hold reference sites. The two
// standard sources separate their parts by two backslash characters.
namespace source {
inline constexpr std::string_view device = "11/51/0201R/Ro510201v";
inline constexpr std::string_view universal = R"(00\\02\\0501\\UNIV5)";
inline constexpr std::string_view commonPractice = R"(00\\03\\0701\\COMMON7)";
}  // namespace source

// The place of a reference in the description.
struct Site {
    std::string_view source;
    int line;
    int column;
};

namespace message {
inline constexpr std::string_view nothing = "reference evaluates to Nothing";
inline constexpr std::string_view notVariable = "reference must evaluate to variable";
inline constexpr std::string_view notMenuEntry =
    "reference must evaluate to variables, menus, edit displays, or methods ";  // with the trailing blank
}  // namespace message

// A new item reference naming the item of that name and kind.
Ref<IHostItemRef> named(std::string_view name, int32_t kind);

// "source:LLLL,CCC: message": line right-aligned in 4 characters, column in
// 3, longer numbers written whole.
std::string siteText(const Site& site, std::string_view message);

// Passes the site's text to the error log that ComponentModel gives now.
void report(IHostComponentModel* ComponentModel, const Site& site, std::string_view message);

// The index of an element: a 16-bit constant, or the current value of a
// variable, read at each resolution and passed on unchanged.
class Index {
public:
    static constexpr Index constant(int16_t value) { return Index(value, {}); }
    static constexpr Index variable(std::string_view name) { return Index(0, name); }

    bool isVariable() const { return !variable_.empty(); }
    int16_t value() const { return constant_; }
    std::string_view variableName() const { return variable_; }

private:
    constexpr Index(int16_t constant, std::string_view variable) : constant_(constant), variable_(variable) {}
    int16_t constant_;
    std::string_view variable_;
};

// What a member-form reference must be: a command data item takes variables
// only; a menu entry variables, menus, edit displays and methods.
enum class Accept { Variable, MenuEntry };

// array[index]: the reference of the item the element stands for, with no
// test of its kind; empty, reported at site, when there is none.
Ref<IHostItemRef> resolveElement(IHostKernel* Kernel, IHostComponentModel* ComponentModel, std::string_view array,
                                 const Index& index, const Site& site);

// array[index].member: the member's reference when it is of a kind that
// accept allows; empty otherwise, reported at site with its one text.
Ref<IHostItemRef> resolveMember(IHostKernel* Kernel, IHostComponentModel* ComponentModel, std::string_view array,
                                const Index& index, std::string_view member, const Site& site, Accept accept);

// collection.member: the member's reference, or empty; reports nothing.
Ref<IHostItemRef> resolveCollectionMember(IHostKernel* Kernel, std::string_view collection, std::string_view member);

// The array view of a registered array (what an INDEX type takes as its
// indexed array), or empty; looks up no element and reports nothing.
Ref<IHostArray> bindArray(IHostKernel* Kernel, std::string_view array);

}  // namespace dd::refs
