#pragma once
// Registration of every item of the description with the host, kind by kind,
// in catalogue order. Each item gets a new host object of its kind and a new
// item reference; its generic item goes into the component model's item
// collection; commands and refresh relations are also appended to CommandList
// or RelationList.
#include "host/interfaces.h"

namespace dd {

using host::IHostComponentModel;
using host::IHostItemRefList;

void RegisterVariable(IHostComponentModel* ComponentModel, const platform::Text& Name);
void RegisterVariables(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);
void RegisterCommands(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);
void RegisterMenus(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);
void RegisterMethods(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);
void RegisterRelations(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);
void RegisterArrays(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);
void RegisterCollections(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);
// The description has no edit displays: touches nothing.
void RegisterEditDisplays(IHostComponentModel* ComponentModel, IHostItemRefList* CommandList, IHostItemRefList* RelationList);

}  // namespace dd
