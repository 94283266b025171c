// Labels, help texts, flags and validity of the 33 methods.
#include <optional>

#include "fixture.h"

namespace methodstest {
namespace {

using nlohmann::json;

// The help text the table expects for all three trims, with every language segment; the dump is
// compared with this whole string, so the computation stores the tagged text as it stands and does
// not pick a language.
constexpr const char* TrimHelp =
    "Digital to Analog Trim- Allows the calibration of a selected Analog Output with an external reference at the "
    "operating endpoints of the Analog Output.|fr|Ajustage de sortie analogique- Permet l'étalonnage d'une sortie "
    "analogique sélectionnée par rapport à une référence externe aux limites de la plage de fonctionnement de la "
    "sortie analogique.|de|Digital zu Analog Abgleich- ermöglicht die Einstellung eines gewählten Analogausgangs mit "
    "einem Referenznormal an den Endpunkten des analogen Ausgangs.|kt|.b.D/A .e.torimu (dezitaru/anarogu torimu) - "
    "opere-thinngu enndopoinntonitaisuru anarogusyuturyokuto gaibusizikeitono kyaribure-syonnwo okonaimasu.";

// The outcome ComputeMethodAttrs must leave on one method's object: its label, its help, and the
// single flag its class should end with.
struct Attributes {
    const char* name;
    const char* label;
    const char* help;          // none: nullptr
    std::optional<int> flag;  // none: the flags are left alone
};

// Every method with its expected attributes; the test starts by checking that there are 33 rows,
// so a row added or removed here must be matched in that count.
const Attributes all[] = {
    {"return_to_normal", "Aborting return to normal|fr|Abandon retour norm|de|Abbruch Rückk. zu normal|kt|no-marumo-doni modosimasu", nullptr, std::nullopt},
    {"give_update_notice", "Edit Notice", "Note to the operator that this information must be sent before further editing.", std::nullopt},
    {"rd_BATCHINGBATCHNAME1", "READ_FROM_DEVICE21", nullptr, 1},
    {"rd_BATCHINGBATCHNAME2", "READ_FROM_DEVICE12", nullptr, 1},
    {"rd_BATCHINGBATCHNAME3", "READ_FROM_DEVICE13", nullptr, 1},
    {"rd_BATCHINGBATCHNAME4", "READ_FROM_DEVICE14", nullptr, 1},
    {"rd_BATCHINGBATCHNAME5", "READ_FROM_DEVICE15", nullptr, 1},
    {"rd_BATCHINGBATCHNAME6", "READ_FROM_DEVICE16", nullptr, 1},
    {"send_HMIACCESSCODE", "SEND_TO_DEVICE11", nullptr, 1},
    {"rd_HMIACCESSCODE", "READ_FROM_DEVICE11", nullptr, 1},
    {"rd_HMISTATELOCKING", "READ_FROM_DEVICE11", nullptr, 1},
    {"SetFloatValToZero", "SetFloatValToZero", nullptr, 8},
    {"rd_SYSUNITARBITRARYMASS", "READ_FROM_DEVICE11", nullptr, 1},
    {"rd_SYSUNITARBITRARYVOL", "READ_FROM_DEVICE11", nullptr, 1},
    {"rd_SYSUNITARBITRARYDENSITY", "READ_FROM_DEVICE11", nullptr, 1},
    {"IsCurr2Symmetry", "IsCurr2Symmetry", nullptr, 8},
    {"IsCurr3Symmetry", "IsCurr3Symmetry", nullptr, 8},
    {"send_CURROUTPADJSEL1", "SEND_TO_DEVICE11", nullptr, 1},
    {"TrimmCurrOutp1", "TrimmCurrOutp1", TrimHelp, 8},
    {"send_CURROUTPADJSEL2", "SEND_TO_DEVICE11", nullptr, 1},
    {"TrimmCurrOutp2", "TrimmCurrOutp2", TrimHelp, 8},
    {"send_CURROUTPADJSEL3", "SEND_TO_DEVICE11", nullptr, 1},
    {"TrimmCurrOutp3", "TrimmCurrOutp3", TrimHelp, 8},
    {"IsFreq1Symmetry", "IsFreq1Symmetry", nullptr, 8},
    {"IsFreq2Symmetry", "IsFreq2Symmetry", nullptr, 8},
    {"IsState1Symmetry", "IsState1Symmetry", nullptr, 8},
    {"IsState2Symmetry", "IsState2Symmetry", nullptr, 8},
    {"IsRel1Symmetry", "IsRel1Symmetry", nullptr, 8},
    {"IsRel2Symmetry", "IsRel2Symmetry", nullptr, 8},
    {"IsPulseFreqAssign", "IsPulseFreqAssign", nullptr, 8},
    {"reset_config_change_flag", "|en|Rst conf chgd flag", nullptr, 8},
    {"__XLQ__ResetCCFMethod", "|en|Clear Configuration Changed Flag|de|Löschen des Konfigurationsmerkers",
     "|en|Clear the Configuration Changed Flag of the device. It has to be cleared manually.|de|Zurücksetzen des "
     "Konfigurationsmerkers (Configuration Changed Flag). Es muss vom Anwender manuell zurückgesetzt werden.",
     9},
    {"header_status_update", "Updates header Status", nullptr, 0},
};

// Adds attrs, which runs ComputeMethodAttrs on a method's registered object and returns that
// object's dumped state.
class MethodAttributes : public MethodsTest {
protected:
    json attrs(const char* name) {
        Ref<IUnknown> obj = method(name);
        // The call's result is not looked at; only what it leaves on obj is compared.
        model->ComputeMethodAttrs(kernel.get(), cm.get(), Text(name), obj);
        return hostlib::dump(obj.get());
    }
};

// Every method, on an object that already holds flag 3: the label, the help,
// and exactly its own flag (the two without a flag leave flag 3 standing).
// Validity requests change nothing on any of them.
TEST_F(MethodAttributes, EveryMethodInTheTable) {
    ASSERT_EQ(std::size(all), 33u);
    for (const auto& m : all) {
        SCOPED_TRACE(m.name);
        auto obj = method(m.name).query<host::IHostMethod>();
        ASSERT_TRUE(obj);
        // Setting flag 3 beforehand shows whether old flags are cleared: a row with a flag must
        // end with that flag alone, and a row without one must still show 3.
        obj->GetClass()->SetFlag(3, platform::VTrue);
        const json state = attrs(m.name);
        EXPECT_EQ(state["label"], m.label);
        // A missing help key and a null help are treated alike, so a method without help passes
        // whether the dump leaves the key out or writes null.
        EXPECT_EQ(state.contains("help") ? state["help"] : json(nullptr), m.help ? json(m.help) : json(nullptr));
        EXPECT_EQ(state["class"], m.flag ? json::array({*m.flag}) : json::array({3}));

        // Looked up again by name; the last check compares its dump with state, so it must be the
        // object just computed, and computing validity must not have changed it.
        Ref<IUnknown> same = method(m.name);
        host.recorder().start();
        // Validity is only read: the recording holds exactly one GetValidity call and no setter.
        VBool valid = model->ComputeMethodValidity(kernel.get(), cm.get(), Text(m.name), same);
        host.recorder().stop();
        EXPECT_EQ(host.recorder().lines(), Lines{"Method<" + std::string(m.name) + ">.GetValidity() -> True"});
        EXPECT_EQ(valid, platform::VTrue);
        EXPECT_EQ(hostlib::dump(same.get()), state);
    }
}

// The recorder gives the exact order: the label, then one GetClass with flags 0 through 10 cleared
// one at a time in ascending order, then a second GetClass and the one flag set; setting before
// clearing, or clearing fewer flags, fails here.
TEST_F(MethodAttributes, FlagsAreClearedAscendingBeforeTheOneFlag) {
    host.recorder().start();
    attrs("header_status_update");
    Lines expected{"Method<header_status_update>.SetLabel(\"Updates header Status\")",
                   "Method<header_status_update>.GetClass() -> MethodClassFlags<header_status_update>"};
    for (int i = 0; i <= 10; ++i)
        expected.push_back("MethodClassFlags<header_status_update>.SetFlag(" + std::to_string(i) + ", False)");
    expected = expected + Lines{"Method<header_status_update>.GetClass() -> MethodClassFlags<header_status_update>",
                                "MethodClassFlags<header_status_update>.SetFlag(0, True)"};
    EXPECT_EQ(host.recorder().lines(), expected);
}

// This method's help is set before its label, and with no flag in its row no GetClass call
// appears.
TEST_F(MethodAttributes, UpdateNoticeSetsItsHelpBeforeItsLabelAndNoFlag) {
    host.recorder().start();
    attrs("give_update_notice");
    EXPECT_EQ(host.recorder().lines(),
              (Lines{"Method<give_update_notice>.SetHelp(\"Note to the operator that this information must be sent "
                     "before further editing.\")",
                     "Method<give_update_notice>.SetLabel(\"Edit Notice\")"}));
}

}  // namespace
}  // namespace methodstest
