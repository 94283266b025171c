// The recipe selector and the recipes' names, assignments and input formats.
// The selector offers the six recipes under their current names; recipe n's
// settings are shown while it is the selected one.
#include <string>

#include "items/batching/recipe.h"
#include "items/identity/offers.h"

namespace dd {

using namespace form;
using measurement::Choice;

namespace {

constexpr const char* NameFamily = "BATCHINGBATCHNAME";

// ---- the selector and the names ----

const Validity selectorValid = Validity::when(batching::batchingOption());

// Value n - 1 selects recipe n, described by its current name.
Entries recipeNames() {
    Entries names;
    for (int n = 1; n <= batching::Recipes; ++n)
        names.push_back({n - 1, TextSource::ofVariable(batching::member(NameFamily, n))});
    return names;
}

// A name is shown while its recipe is selected, whatever its assignment.
Validity nameValid(int n) { return Validity::when(batching::recipeSelected(n)); }

Ref<IHostVariable> nameAttrs(Var v, int n) {
    v.validity(nameValid(n));
    v.classFlags({2});
    v.label("|en|BATCH NAME|de|FÜLL NAME");
    v.readWrite();
    v.type(Ascii{.size = 8});
    return v.done();
}

Ref<IHostVariable> nameValidity(Var v, int n) { return v.validity(nameValid(n)).done(); }

// ---- assignments and input formats ----

// A family's label: one recipe carries the same segments in another order.
struct RecipeLabel {
    const char* usual;
    int other;  // the recipe with the reordered text
    const char* reordered;

    Text of(int n) const { return n == other ? reordered : usual; }
};

// German segment first for recipe 4.
const RecipeLabel assignmentLabel{"|en|ASSIGN BATCH VAR|de|ZUORD.FÜLLGRÖSSE|fr|ASSIGN BATCH VAR|it|ASSIGN BATCH VAR", 4,
                                  "|de|ZUORD.FÜLLGRÖSSE|fr|ASSIGN BATCH VAR|it|ASSIGN BATCH VAR|en|ASSIGN BATCH VAR"};
// Italian segment first for recipe 2.
const RecipeLabel inputFormatLabel{"|en|INPUT FORMAT|de|EINGABEFORMAT|fr|INPUT FORMAT|it|INPUT FORMAT", 2,
                                   "|it|INPUT FORMAT|en|INPUT FORMAT|de|EINGABEFORMAT|fr|INPUT FORMAT"};

// Each conditional entry reads its condition for itself; the bound is 57.
Entries assignmentEntries() {
    const Condition mass = offers::massFlows(), volume = offers::volumeFlows(), corrected = offers::correctedFlows();
    return {{0, measurement::text::Off},
            {2, "|en|MASS FLOW|de|MASSEFLUSS|fr|DEBIT MASSIQUE|it|PORTATA MASSICA"},
            {5, "|en|VOLUME FLOW|de|VOLUMENFLUSS|fr|DEBIT VOLUMIQUE|it|PORTATA VOLUMETR"},
            {6, "|en|COR. VOLUME FLOW|de|NORMVOLUMENFLUSS|fr|DEBIT VOLUME STD|it|PORTATA VOL.STD."},
            when(mass, {{7, "|en|TARG.MASS FLOW|de|ZIEL MASSEFLUSS|fr|TARG.MASS FLOW|it|PORT.MASS.TARGET"}}),
            when(volume, {{8, "|en|TARG.VOL.FLOW|de|ZIEL VOL. FLUSS|fr|TARG.VOL.FLOW|it|PORT.VOL.TARGET"}}),
            when(corrected, {{9, "|en|COR.TARG.V.FL.|de|ZIEL N. VOL. FL.|fr|COR.TARG.V.FL.|it|POR.VOL.COR.TARG"}}),
            when(mass, {{10, "|en|CARR.MASS FLOW|de|TRÄGER MASSE FL.|fr|CARR.MASS FLOW|it|PORT.MASSA CARR"}}),
            when(volume, {{11, "|en|CARR.VOL.FLOW|de|TRÄGER VOL FLUSS|fr|CARR.VOL.FLOW|it|PORT.VOLUM.CARR."}}),
            when(corrected, {{12, "|en|COR.CARR.V.FL|de|TRÄGER N. VOL FL|fr|COR.CARR.V.FL|it|POR.VOL.COR.CARR"}})};
}

Choice assignment(int n) {
    return {.validity = Validity::when(batching::recipeSelected(n)),
            .label = assignmentLabel.of(n),
            .entries = assignmentEntries()};
}

Choice inputFormat(int n) {
    return {.validity = Validity::when(batching::recipeGate(n)),
            .label = inputFormatLabel.of(n),
            .entries = {{0, "|en|VALUE-INPUT|de|WERT-EINGABE|fr|VALUE-INPUT|it|VALUE-INPUT"},
                        {1, "|en|%-INPUT|de|%-EINGABE|fr|%-INPUT|it|%-INPUT"}}};
}

}  // namespace

Ref<IHostVariable> VarAttrs_BATCHINGBATCHSELECTOR(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                  Ref<IHostVariable>& Obj) {
    Var v(Kernel, ComponentModel, Obj);
    v.validity(selectorValid);
    v.classFlags({2});
    v.label("|en|BATCH SELECTOR|de|FÜLL AUSWAHL|fr|BATCH SELECTOR|it|BATCH SELECTOR");
    v.readWrite();
    v.preEditActions({"rd_BATCHINGBATCHNAME1", "rd_BATCHINGBATCHNAME2", "rd_BATCHINGBATCHNAME3",
                      "rd_BATCHINGBATCHNAME4", "rd_BATCHINGBATCHNAME5", "rd_BATCHINGBATCHNAME6"});
    v.postEditActions({measurement::UpdateNotice});
    v.type(Enumerated{.entries = recipeNames()});
    return v.done();
}

Ref<IHostVariable> VarValidity_BATCHINGBATCHSELECTOR(IHostKernel* Kernel, IHostComponentModel* ComponentModel,
                                                     Ref<IHostVariable>& Obj) {
    return Var(Kernel, ComponentModel, Obj).validity(selectorValid).done();
}

DD_RECIPE_FAMILY(BATCHINGBATCHNAME, nameAttrs, nameValidity)
DD_RECIPE_PARAMETER(BATCHINGASSIGN, assignment)
DD_RECIPE_PARAMETER(BATCHINGINPUTFORMAT, inputFormat)

}  // namespace dd
