#pragma once
// The items of the catalogue and the per-item requests of IDDDataModel, as a
// host sends them: shared by the invariant tests, the fuzz target and the
// benchmarks, so that each covers every item the catalogue lists.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/classes.h"
#include "host/component.h"
#include "hostlib/host.h"
#include "hostlib/open.h"
#include "shell/catalogue.h"

namespace ddsupport {

using host::IDDDataModel;
using platform::IUnknown;
using platform::Ref;
using platform::Text;
using platform::VBool;

// One item of the catalogue.
struct CatalogueItem {
    std::string_view name;
    int32_t kind;  // host::ItemKind
};

// Every item of the catalogue: the kinds in the order of initAll, each kind in
// registration order.
inline const std::vector<CatalogueItem>& catalogueItems() {
    static const std::vector<CatalogueItem> items = [] {
        std::vector<CatalogueItem> all;
        auto add = [&](std::span<const std::string_view> names, int32_t kind) {
            for (std::string_view name : names) all.push_back({name, kind});
        };
        add(dd::catalogue::variables, host::ItemKind::Variable);
        add(dd::catalogue::commands, host::ItemKind::Command);
        add(dd::catalogue::menus, host::ItemKind::Menu);
        add(dd::catalogue::methods, host::ItemKind::Method);
        add(dd::catalogue::relations, host::ItemKind::RefreshRelation);
        add(dd::catalogue::arrays, host::ItemKind::Array);
        add(dd::catalogue::collections, host::ItemKind::Collection);
        return all;
    }();
    return items;
}

// The host class of the objects of an item kind.
inline const platform::Guid& hostClassOf(int32_t kind) {
    switch (kind) {
        case host::ItemKind::Variable: return host::clsid::HostVariable;
        case host::ItemKind::Command: return host::clsid::HostCommand;
        case host::ItemKind::Menu: return host::clsid::HostMenu;
        case host::ItemKind::Method: return host::clsid::HostMethod;
        case host::ItemKind::RefreshRelation: return host::clsid::HostRefreshRelation;
        case host::ItemKind::Array: return host::clsid::HostArray;
        default: return host::clsid::HostCollection;
    }
}

// The members of IDDDataModel that take (Kernel, ComponentModel, Name, Obj).
enum class Request : uint8_t {
    VarAttrs,
    VarType,
    VarValidity,
    CmdAttrs,
    MenuAttrs,
    MethodAttrs,
    MethodValidity,
    RefreshSpecifier,
    ArrayAttrs,
    CollectionAttrs,
    UnitSpecifier,
    WriteAsOneSpecifier,
    EditDisplayAttrs,
};

inline constexpr int32_t NoKind = -1;

struct RequestInfo {
    Request request;
    const char* member;
    int32_t itemKind;  // the kind of the items it computes; NoKind for the kinds without items
    bool validity;     // answers a Boolean rather than the object
};

inline constexpr RequestInfo requests[] = {
    {Request::VarAttrs, "ComputeVarAttrs", host::ItemKind::Variable, false},
    {Request::VarType, "ComputeVarType", host::ItemKind::Variable, false},
    {Request::VarValidity, "ComputeVarValidity", host::ItemKind::Variable, true},
    {Request::CmdAttrs, "ComputeCmdAttrs", host::ItemKind::Command, false},
    {Request::MenuAttrs, "ComputeMenuAttrs", host::ItemKind::Menu, false},
    {Request::MethodAttrs, "ComputeMethodAttrs", host::ItemKind::Method, false},
    {Request::MethodValidity, "ComputeMethodValidity", host::ItemKind::Method, true},
    {Request::RefreshSpecifier, "ComputeRefreshSpecifier", host::ItemKind::RefreshRelation, false},
    {Request::ArrayAttrs, "ComputeArrayAttrs", host::ItemKind::Array, false},
    {Request::CollectionAttrs, "ComputeCollectionAttrs", host::ItemKind::Collection, false},
    {Request::UnitSpecifier, "ComputeUnitSpecifier", NoKind, false},
    {Request::WriteAsOneSpecifier, "ComputeWriteAsOneSpecifier", NoKind, false},
    {Request::EditDisplayAttrs, "ComputeEditDisplayAttrs", NoKind, false},
};

inline const RequestInfo& infoOf(Request r) { return requests[static_cast<size_t>(r)]; }

// The request that computes the attributes of an item of this kind.
inline Request attrsRequestOf(int32_t kind) {
    switch (kind) {
        case host::ItemKind::Variable: return Request::VarAttrs;
        case host::ItemKind::Command: return Request::CmdAttrs;
        case host::ItemKind::Menu: return Request::MenuAttrs;
        case host::ItemKind::Method: return Request::MethodAttrs;
        case host::ItemKind::RefreshRelation: return Request::RefreshSpecifier;
        case host::ItemKind::Array: return Request::ArrayAttrs;
        default: return Request::CollectionAttrs;
    }
}

// What a member answered: the object it returned (Obj for the validity
// members) and, for the validity members, the flag.
struct Result {
    Ref<IUnknown> object;
    std::optional<VBool> flag;
};

// Calls the member of request r with the arguments as given; the attribute
// members of the item kinds as the opening pass calls them.
inline Result ask(IDDDataModel& m, Request r, host::IHostKernel* k, host::IHostComponentModel* cm, const Text& name,
                  Ref<IUnknown>& obj) {
    switch (r) {
        case Request::VarType: return {m.ComputeVarType(k, cm, name, obj), {}};
        case Request::VarValidity: {
            VBool flag = m.ComputeVarValidity(k, cm, name, obj);
            return {obj, flag};
        }
        case Request::MethodValidity: {
            VBool flag = m.ComputeMethodValidity(k, cm, name, obj);
            return {obj, flag};
        }
        case Request::UnitSpecifier: return {m.ComputeUnitSpecifier(k, cm, name, obj), {}};
        case Request::WriteAsOneSpecifier: return {m.ComputeWriteAsOneSpecifier(k, cm, name, obj), {}};
        case Request::EditDisplayAttrs: return {m.ComputeEditDisplayAttrs(k, cm, name, obj), {}};
        case Request::VarAttrs:
        case Request::CmdAttrs:
        case Request::MenuAttrs:
        case Request::MethodAttrs:
        case Request::RefreshSpecifier:
        case Request::ArrayAttrs:
        case Request::CollectionAttrs: break;
    }
    return {hostlib::computeAttrs(m, k, cm, infoOf(r).itemKind, name, obj), {}};
}

// The same on the host's kernel and item store.
inline Result ask(IDDDataModel& m, Request r, hostlib::Host& host, const Text& name, Ref<IUnknown>& obj) {
    return ask(m, r, host.kernel().get(), host.model().get(), name, obj);
}

}  // namespace ddsupport
