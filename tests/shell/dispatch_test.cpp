// The name switches, through the members of DDDataModel. A match shows itself
// by the switch's own check of Obj: an object of another kind raises a type
// mismatch (13) on a match only, and comes back untouched without one.
#include <cctype>
#include <span>
#include <string_view>

#include "fixture.h"
#include "shell/catalogue.h"

namespace shelltest {
namespace {

using Member = Ref<IUnknown> (host::IDDDataModel::*)(host::IHostKernel*, host::IHostComponentModel*, const Text&,
                                                     Ref<IUnknown>&);

// One attribute member of IDDDataModel, with the catalogue list of names it should match and the
// class of host object it accepts.
struct AttrSwitch {
    const char* member;
    Member call;
    // The list is identified by its data pointer in EachSwitchMatchesExactlyTheNamesOfItsKind, so
    // ComputeVarAttrs and ComputeVarType share dd::catalogue::variables.
    std::span<const std::string_view> names;
    platform::Guid clsid;  // host object of the kind
};

const AttrSwitch attrSwitches[] = {
    {"ComputeVarAttrs", &host::IDDDataModel::ComputeVarAttrs, dd::catalogue::variables, host::clsid::HostVariable},
    {"ComputeVarType", &host::IDDDataModel::ComputeVarType, dd::catalogue::variables, host::clsid::HostVariable},
    {"ComputeCmdAttrs", &host::IDDDataModel::ComputeCmdAttrs, dd::catalogue::commands, host::clsid::HostCommand},
    {"ComputeMenuAttrs", &host::IDDDataModel::ComputeMenuAttrs, dd::catalogue::menus, host::clsid::HostMenu},
    {"ComputeMethodAttrs", &host::IDDDataModel::ComputeMethodAttrs, dd::catalogue::methods, host::clsid::HostMethod},
    {"ComputeRefreshSpecifier", &host::IDDDataModel::ComputeRefreshSpecifier, dd::catalogue::relations,
     host::clsid::HostRefreshRelation},
    {"ComputeArrayAttrs", &host::IDDDataModel::ComputeArrayAttrs, dd::catalogue::arrays, host::clsid::HostArray},
    {"ComputeCollectionAttrs", &host::IDDDataModel::ComputeCollectionAttrs, dd::catalogue::collections,
     host::clsid::HostCollection},
};

// Every catalogue list; each name in each is tried against every switch, so a switch must reject
// the names of all other kinds.
const std::span<const std::string_view> allKinds[] = {
    dd::catalogue::variables, dd::catalogue::commands, dd::catalogue::menus,      dd::catalogue::methods,
    dd::catalogue::relations, dd::catalogue::arrays,   dd::catalogue::collections,
};

// Names that differ from an item name in a way the comparison must notice.
std::vector<std::string> nearMisses(std::string_view name) {
    std::string n(name);
    // Only the first letter flips case, e.g. device_status becomes Device_status, so a match that
    // ignores case is caught.
    std::string toggled = n;
    for (char& c : toggled)
        if (std::isalpha(static_cast<unsigned char>(c))) {
            c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
            break;
        }
    // The embedded-NUL variants catch a comparison that stops at the first NUL; substr(3) needs a
    // name of at least three characters, or it throws std::out_of_range.
    return {toggled, n + " ", " " + n, n + std::string(1, '\0'), n.substr(0, 3) + std::string(1, '\0') + n.substr(3),
            n.substr(0, n.size() - 1), n + "x"};
}

class SwitchTest : public HostTest {
protected:
    // True when the member matched name: an item reference, which is no item
    // object of any kind, then raises error 13.
    bool matches(const AttrSwitch& sw, std::string_view name) {
        // An item reference is of no item kind, so a matching switch's check of Obj raises 13 and
        // a non-matching one leaves it alone.
        Ref<IUnknown> stranger = newObject(host::clsid::HostItemRef);
        Ref<IUnknown> obj = stranger;
        int32_t error = errorOf([&] { ((*model).*sw.call)(kernel.get(), cm.get(), Text(name), obj); });
        // Any other error, or any replacement of Obj, fails the test even though matches still
        // returns an answer.
        EXPECT_TRUE(error == 0 || error == platform::err::TypeMismatch) << sw.member << " " << name << ": " << error;
        EXPECT_EQ(obj.get(), stranger.get()) << sw.member << " replaced Obj for " << name;
        return error == platform::err::TypeMismatch;
    }
};

// Spans are compared by data pointer, which holds for the switch's own list only; for
// ComputeVarType that is the variables list it shares with ComputeVarAttrs.
TEST_F(SwitchTest, EachSwitchMatchesExactlyTheNamesOfItsKind) {
    for (const AttrSwitch& sw : attrSwitches)
        for (auto kind : allKinds)
            for (std::string_view name : kind)
                EXPECT_EQ(matches(sw, name), kind.data() == sw.names.data()) << sw.member << " " << name;
}

TEST_F(SwitchTest, NearMissesAndTheEmptyNameMatchNothing) {
    for (const AttrSwitch& sw : attrSwitches) {
        EXPECT_FALSE(matches(sw, "")) << sw.member;
        // Near misses are built from the first and last names of each list.
        for (std::string_view name : {sw.names.front(), sw.names.back()})
            for (const std::string& miss : nearMisses(name))
                EXPECT_FALSE(matches(sw, miss)) << sw.member << " [" << miss << "]";
    }
}

TEST_F(SwitchTest, MatchReturnsTheObjectItWasGiven) {
    for (const AttrSwitch& sw : attrSwitches)
        for (std::string_view name : {sw.names.front(), sw.names.back()}) {
            // An object of the switch's own class passes its check, so the member returns it and
            // leaves Obj holding it.
            Ref<IUnknown> given = newObject(sw.clsid);
            Ref<IUnknown> obj = given;
            Ref<IUnknown> result = ((*model).*sw.call)(kernel.get(), cm.get(), Text(name), obj);
            EXPECT_TRUE(platform::sameObject(result, given)) << sw.member << " " << name;
            EXPECT_TRUE(platform::sameObject(obj, given)) << sw.member << " " << name;
        }
}

TEST_F(SwitchTest, WithoutMatchAnEmptyObjStaysEmpty) {
    for (const AttrSwitch& sw : attrSwitches) {
        Ref<IUnknown> obj;
        // Without a match the result is an empty reference and Obj stays empty; the empty Obj
        // raises no error.
        EXPECT_FALSE(((*model).*sw.call)(kernel.get(), cm.get(), Text("no_such_item"), obj)) << sw.member;
        EXPECT_FALSE(obj);
    }
}

TEST_F(SwitchTest, VarTypeRunsTheSameComputationAsVarAttrs) {
    // Variables are initialised before the lookups below; a name whose object find cannot return
    // stops the test through ASSERT_TRUE.
    model->InitVariables(cm.get(), host.commandList().get(), host.relationList().get());
    for (const char* name : {"company_identification_code", "device_status", "__XLQ__InterfaceVersion"}) {
        Ref<IUnknown> obj = host.find(name, host::ItemKind::Variable);
        ASSERT_TRUE(obj) << name;
        auto attrs = record([&] { model->ComputeVarAttrs(kernel.get(), cm.get(), name, obj); });
        auto type = record([&] { model->ComputeVarType(kernel.get(), cm.get(), name, obj); });
        // Both members must make the same host calls in the same order.
        EXPECT_EQ(attrs, type) << name;
    }
}

// ---- validity ----

using ValidityMember = platform::VBool (host::IDDDataModel::*)(host::IHostKernel*, host::IHostComponentModel*,
                                                               const Text&, Ref<IUnknown>&);

// A validity member with one name it matches and the class of object it expects.
struct ValiditySwitch {
    const char* member;
    ValidityMember call;
    const char* itemName;
    platform::Guid clsid;
};

const ValiditySwitch validitySwitches[] = {
    {"ComputeVarValidity", &host::IDDDataModel::ComputeVarValidity, "company_identification_code",
     host::clsid::HostVariable},
    {"ComputeMethodValidity", &host::IDDDataModel::ComputeMethodValidity, "TrimmCurrOutp1", host::clsid::HostMethod},
};

class ValidityTest : public HostTest {
protected:
    platform::VBool validity(const ValiditySwitch& sw, const char* name, Ref<IUnknown>& obj) {
        return ((*model).*sw.call)(kernel.get(), cm.get(), name, obj);
    }
    // Tries the variable interface first; anything that is not a variable must be a method, as the
    // method query is used unchecked.
    static platform::VBool flagOf(const Ref<IUnknown>& obj) {
        if (auto v = obj.query<host::IHostVariable>()) return v->GetValidity();
        return obj.query<host::IHostMethod>()->GetValidity();
    }
};

// The returned flag equals the object's flag after the call, for a matching name, an unknown name
// and the empty name.
TEST_F(ValidityTest, ReturnsTheFlagTheObjectReportsAfterwards) {
    for (const ValiditySwitch& sw : validitySwitches)
        for (const char* name : {sw.itemName, "no_such_item", ""}) {
            Ref<IUnknown> obj = newObject(sw.clsid);
            platform::VBool result = validity(sw, name, obj);
            EXPECT_EQ(result, flagOf(obj)) << sw.member << " " << name;
        }
}

TEST_F(ValidityTest, WithoutMatchTheHeldFlagComesBackUnchanged) {
    for (platform::VBool held : {platform::VFalse, platform::VTrue}) {
        Ref<IUnknown> obj = newObject(host::clsid::HostVariable);
        obj.query<host::IHostVariable>()->SetValidity(held);
        // The capital C makes the name miss, so the flag set just before is returned as it is.
        EXPECT_EQ(validity(validitySwitches[0], "Company_identification_code", obj), held);
    }
}

// Unlike the attribute switches, these check Obj whether or not the name matches: empty gives
// ObjectNotSet and an item reference TypeMismatch.
TEST_F(ValidityTest, EmptyObjIsObjectNotSetAndAnotherKindATypeMismatch) {
    for (const ValiditySwitch& sw : validitySwitches)
        for (const char* name : {sw.itemName, "no_such_item"}) {
            Ref<IUnknown> empty;
            EXPECT_EQ(errorOf([&] { validity(sw, name, empty); }), platform::err::ObjectNotSet) << sw.member << " " << name;
            Ref<IUnknown> stranger = newObject(host::clsid::HostItemRef);
            EXPECT_EQ(errorOf([&] { validity(sw, name, stranger); }), platform::err::TypeMismatch) << sw.member << " " << name;
        }
}

// ---- method bodies and the request kinds without items ----

TEST_F(SwitchTest, MethodBodyWithoutMatchRunsNothing) {
    Ref<IUnknown> given = newObject(host::clsid::HostMethod);
    Ref<IUnknown> obj = given;
    platform::VBool inAbort = platform::VTrue;
    auto lines = record([&] {
        // The empty name, a case change, a trailing space and a menu name: none is a method, so no
        // host call is recorded, Obj is not replaced and inAbort stays True.
        for (const char* name : {"", "Return_to_normal", "return_to_normal ", "root_menu"})
            model->ExecuteMethodBody(kernel.get(), cm.get(), name, obj, inAbort);
    });
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(obj.get(), given.get());
    EXPECT_EQ(inAbort, platform::VTrue);
}

TEST_F(SwitchTest, RequestsWithoutItemsReturnObjUntouched) {
    const Member members[] = {&host::IDDDataModel::ComputeUnitSpecifier, &host::IDDDataModel::ComputeWriteAsOneSpecifier,
                              &host::IDDDataModel::ComputeEditDisplayAttrs};
    // Every pairing of an empty Obj, an item reference or a variable with an empty, a variable or
    // a menu name makes no host call and gets back exactly what it passed in.
    for (Member call : members)
        for (Ref<IUnknown> given : {Ref<IUnknown>(), newObject(host::clsid::HostItemRef), newObject(host::clsid::HostVariable)})
            for (const char* name : {"", "device_status", "root_menu"}) {
                Ref<IUnknown> obj = given;
                Ref<IUnknown> result;
                auto lines = record([&] { result = ((*model).*call)(kernel.get(), cm.get(), name, obj); });
                EXPECT_TRUE(lines.empty());
                EXPECT_EQ(result.get(), given.get());
                EXPECT_EQ(obj.get(), given.get());
            }
}

// Two calls give two distinct collections, each with no entries.
TEST_F(SwitchTest, CompilerAttrsAreANewEmptyCollectionEachTime) {
    auto first = model->GetCompilerAttrs();
    auto second = model->GetCompilerAttrs();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Count(), 0);
    EXPECT_EQ(second->Count(), 0);
}

}  // namespace
}  // namespace shelltest
