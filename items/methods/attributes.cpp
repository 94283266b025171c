// Labels, help texts and method flags of the 33 methods, in the order of the
// description. No method has a validity condition: the validity procedures
// leave the method object as it is.
#include "platform/error.h"
#include "shell/procedures.h"
#include "shell/server_ids.h"

namespace dd {

namespace {

// The one flag a method carries.
namespace Flag {
// Indices into the method class's flag set; flagged clears all of them and then sets exactly the
// one given here.
constexpr int32_t HeaderStatus = 0;
constexpr int32_t ParameterTransfer = 1;
constexpr int32_t Helper = 8;
constexpr int32_t FrameworkReset = 9;
}  // namespace Flag

// ClearMethodFlags clears indices 0 through 10, and every Flag value above lies inside that range.
constexpr int32_t MethodFlagCount = 11;
// Passing this makes flagged skip SetHelp, so the method's help text is never touched.
constexpr const char* NoHelp = nullptr;

// Shared by all three current output trim methods. The English text comes first without a tag,
// followed by the |fr|, |de| and |kt| sections.
const char* const TrimHelp =
    "Digital to Analog Trim- Allows the calibration of a selected Analog Output with an external reference at the "
    "operating endpoints of the Analog Output.|fr|Ajustage de sortie analogique- Permet l'étalonnage d'une sortie "
    "analogique sélectionnée par rapport à une référence externe aux limites de la plage de fonctionnement de la "
    "sortie analogique.|de|Digital zu Analog Abgleich- ermöglicht die Einstellung eines gewählten Analogausgangs mit "
    "einem Referenznormal an den Endpunkten des analogen Ausgangs.|kt|.b.D/A .e.torimu (dezitaru/anarogu torimu) - "
    "opere-thinngu enndopoinntonitaisuru anarogusyuturyokuto gaibusizikeitono kyaribure-syonnwo okonaimasu.";

// Goes through platform::need with this library's name and returns a reference, so callers can
// chain setter calls.
IHostMethod& need(const Ref<IHostMethod>& Obj) { return *platform::need(Obj, TypeLibraryName); }

// All flags false, in ascending order.
void ClearMethodFlags(IHostKernel*, IHostComponentModel*, Ref<host::IHostMethodClassFlags>& Flags) {
    // Fetches the flags through need on each pass and sets indices 0 to 10 false in ascending
    // order.
    for (int32_t index = 0; index < MethodFlagCount; ++index)
        platform::need(Flags, TypeLibraryName)->SetFlag(index, platform::VFalse);
}

// Label, help where there is one, then the flags cleared and the method's one flag set.
Ref<IHostMethod> flagged(IHostKernel* Kernel, IHostComponentModel* ComponentModel, Ref<IHostMethod>& Obj,
                         const char* label, const char* help, int32_t flag) {
    // Order: label, then help where given, then all flags cleared, then one set. For
    // Flag::ParameterTransfer this leaves indices 0 to 10 false except index 1, which ends true.
    need(Obj).SetLabel(label);
    if (help) need(Obj).SetHelp(help);
    Ref<host::IHostMethodClassFlags> flags = need(Obj).GetClass();
    ClearMethodFlags(Kernel, ComponentModel, flags);
    platform::need(need(Obj).GetClass(), TypeLibraryName)->SetFlag(flag, platform::VTrue);
    return Obj;
}

}  // namespace

// Expands to two functions per method: MethodAttrs_name, which calls flagged, and
// MethodValidity_name, which returns Obj unchanged. For example,
// DD_METHOD_ATTRIBUTES(IsCurr2Symmetry, ...) defines MethodAttrs_IsCurr2Symmetry and
// MethodValidity_IsCurr2Symmetry.
#define DD_METHOD_ATTRIBUTES(name, label, help, flag)                                                          \
    Ref<IHostMethod> MethodAttrs_##name(IHostKernel* Kernel, IHostComponentModel* ComponentModel,             \
                                        Ref<IHostMethod>& Obj) {                                              \
        return flagged(Kernel, ComponentModel, Obj, label, help, flag);                                       \
    }                                                                                                         \
    Ref<IHostMethod> MethodValidity_##name(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>& Obj) { return Obj; }

// Written out by hand: it sets only the label, so no help is set and no flag is cleared or set.
Ref<IHostMethod> MethodAttrs_return_to_normal(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>& Obj) {
    need(Obj).SetLabel("Aborting return to normal|fr|Abandon retour norm|de|Abbruch Rückk. zu normal"
                       "|kt|no-marumo-doni modosimasu");
    return Obj;
}
Ref<IHostMethod> MethodValidity_return_to_normal(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>& Obj) {
    return Obj;
}

// The help before the label.
Ref<IHostMethod> MethodAttrs_give_update_notice(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>& Obj) {
    // Like return_to_normal, this method leaves the flags alone; only its help and label are
    // written.
    need(Obj).SetHelp("Note to the operator that this information must be sent before further editing.");
    need(Obj).SetLabel("Edit Notice");
    return Obj;
}
Ref<IHostMethod> MethodValidity_give_update_notice(IHostKernel*, IHostComponentModel*, Ref<IHostMethod>& Obj) {
    return Obj;
}

// The two digits ending a read or send label are those of the index variable the method writes.
DD_METHOD_ATTRIBUTES(rd_BATCHINGBATCHNAME1, "READ_FROM_DEVICE21", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_BATCHINGBATCHNAME2, "READ_FROM_DEVICE12", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_BATCHINGBATCHNAME3, "READ_FROM_DEVICE13", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_BATCHINGBATCHNAME4, "READ_FROM_DEVICE14", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_BATCHINGBATCHNAME5, "READ_FROM_DEVICE15", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_BATCHINGBATCHNAME6, "READ_FROM_DEVICE16", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(send_HMIACCESSCODE, "SEND_TO_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_HMIACCESSCODE, "READ_FROM_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_HMISTATELOCKING, "READ_FROM_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(SetFloatValToZero, "SetFloatValToZero", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(rd_SYSUNITARBITRARYMASS, "READ_FROM_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_SYSUNITARBITRARYVOL, "READ_FROM_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(rd_SYSUNITARBITRARYDENSITY, "READ_FROM_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(IsCurr2Symmetry, "IsCurr2Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsCurr3Symmetry, "IsCurr3Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(send_CURROUTPADJSEL1, "SEND_TO_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(TrimmCurrOutp1, "TrimmCurrOutp1", TrimHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(send_CURROUTPADJSEL2, "SEND_TO_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(TrimmCurrOutp2, "TrimmCurrOutp2", TrimHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(send_CURROUTPADJSEL3, "SEND_TO_DEVICE11", NoHelp, Flag::ParameterTransfer)
DD_METHOD_ATTRIBUTES(TrimmCurrOutp3, "TrimmCurrOutp3", TrimHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsFreq1Symmetry, "IsFreq1Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsFreq2Symmetry, "IsFreq2Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsState1Symmetry, "IsState1Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsState2Symmetry, "IsState2Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsRel1Symmetry, "IsRel1Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsRel2Symmetry, "IsRel2Symmetry", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(IsPulseFreqAssign, "IsPulseFreqAssign", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(reset_config_change_flag, "|en|Rst conf chgd flag", NoHelp, Flag::Helper)
DD_METHOD_ATTRIBUTES(__XLQ__ResetCCFMethod, "|en|Clear Configuration Changed Flag|de|Löschen des Konfigurationsmerkers",
                     "|en|Clear the Configuration Changed Flag of the device. It has to be cleared manually."
                     "|de|Zurücksetzen des Konfigurationsmerkers (Configuration Changed Flag). Es muss vom Anwender "
                     "manuell zurückgesetzt werden.",
                     Flag::FrameworkReset)
DD_METHOD_ATTRIBUTES(header_status_update, "Updates header Status", NoHelp, Flag::HeaderStatus)

#undef DD_METHOD_ATTRIBUTES

}  // namespace dd
