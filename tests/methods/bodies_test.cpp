// The bodies: exact host calls of one method of each shape, and the results
// of the helper and status methods over their cases.
#include <cmath>

#include "fixture.h"
#include "items/methods/frame.h"

namespace methodstest {
namespace {

using Bodies = MethodsTest;

// ---- parameter reads and sends ----

struct Transfer {
    // One row of the transfer test: the method, the index variable it writes, the number it writes
    // there, and its send as the recorder prints it.
    const char* method;
    const char* indexVariable;
    int number;
    std::string send;
};

// Every parameter method has the same body after its context: one AssignInt2 of its number into
// its index variable, one send, then the abort check. The six batch-name reads all write 9317 but
// each into its own index variable and with its own command: 176, 178, then SendCommandTrans with
// 180 or 182 and a second argument of 1 or 2.
TEST_F(Bodies, ParameterMethodsAssignTheNumberThenSend) {
    const Transfer all[] = {
        {"rd_HMIACCESSCODE", "varIdx11", 1646, "SendCommand(174)"},
        {"rd_HMISTATELOCKING", "varIdx11", 1648, "SendCommand(174)"},
        {"send_HMIACCESSCODE", "varIdx11", 1646, "SendCommand(175)"},
        {"rd_SYSUNITARBITRARYMASS", "varIdx11", 888, "SendCommand(174)"},
        {"rd_SYSUNITARBITRARYVOL", "varIdx11", 890, "SendCommand(174)"},
        {"rd_SYSUNITARBITRARYDENSITY", "varIdx11", 892, "SendCommand(174)"},
        {"send_CURROUTPADJSEL1", "varIdx11", 2926, "SendCommand(175)"},
        {"send_CURROUTPADJSEL2", "varIdx11", 3182, "SendCommand(175)"},
        {"send_CURROUTPADJSEL3", "varIdx11", 3438, "SendCommand(175)"},
        {"rd_BATCHINGBATCHNAME1", "varIdx21", 9317, "SendCommand(176)"},
        {"rd_BATCHINGBATCHNAME2", "varIdx12", 9317, "SendCommand(178)"},
        {"rd_BATCHINGBATCHNAME3", "varIdx13", 9317, "SendCommandTrans(180, 1)"},
        {"rd_BATCHINGBATCHNAME4", "varIdx14", 9317, "SendCommandTrans(180, 2)"},
        {"rd_BATCHINGBATCHNAME5", "varIdx15", 9317, "SendCommandTrans(182, 1)"},
        {"rd_BATCHINGBATCHNAME6", "varIdx16", 9317, "SendCommandTrans(182, 2)"},
    };
    for (const auto& t : all) {
        SCOPED_TRACE(t.method);
        // The whole recording is compared, so any extra, missing or reordered host call fails the
        // row.
        const Lines expected =
            contextOf(t.method, t.method) +
            Lines{call("AssignInt2(\"" + std::string(t.indexVariable) + "\", " + std::to_string(t.number) + ")", "True"),
                  call(t.send, "0")} +
            abortCheck();
        EXPECT_EQ(record(t.method), expected);
    }
}

// Each number the methods write names, in the map of its index variable, the
// variable the method is for.
TEST_F(Bodies, ParameterNumbersNameTheirVariablesInTheMaps) {
    // A number in one array map and the variable its element must refer to.
    struct Element {
        const char* map;
        int number;
        const char* variable;
    };
    const Element all[] = {
        {"arrVarParams1SubIdx1", 1646, "HMIACCESSCODE"},
        {"arrVarParams1SubIdx1", 1648, "HMISTATELOCKING"},
        {"arrVarParams1SubIdx1", 888, "SYSUNITARBITRARYMASS"},
        {"arrVarParams1SubIdx1", 890, "SYSUNITARBITRARYVOL"},
        {"arrVarParams1SubIdx1", 892, "SYSUNITARBITRARYDENSITY"},
        {"arrVarParams1SubIdx1", 2926, "CURROUTPADJSEL1"},
        {"arrVarParams1SubIdx1", 2927, "CURROUTPADJVAL1"},
        {"arrVarParams1SubIdx1", 3182, "CURROUTPADJSEL2"},
        {"arrVarParams1SubIdx1", 3183, "CURROUTPADJVAL2"},
        {"arrVarParams1SubIdx1", 3438, "CURROUTPADJSEL3"},
        {"arrVarParams1SubIdx1", 3439, "CURROUTPADJVAL3"},
        {"arrVarParams2SubIdx1", 9317, "BATCHINGBATCHNAME1"},
        {"arrVarParams1SubIdx2", 9317, "BATCHINGBATCHNAME2"},
        {"arrVarParams1SubIdx3", 9317, "BATCHINGBATCHNAME3"},
        {"arrVarParams1SubIdx4", 9317, "BATCHINGBATCHNAME4"},
        {"arrVarParams1SubIdx5", 9317, "BATCHINGBATCHNAME5"},
        {"arrVarParams1SubIdx6", 9317, "BATCHINGBATCHNAME6"},
    };
    // Variables are initialised before arrays, the order the menu fixture's constructor also uses.
    model->InitVariables(cm.get(), host.commandList().get(), host.relationList().get());
    model->InitArrays(cm.get(), host.commandList().get(), host.relationList().get());
    for (const auto& e : all) {
        SCOPED_TRACE(std::string(e.map) + "[" + std::to_string(e.number) + "]");
        Ref<IUnknown> array = host.find(e.map, host::ItemKind::Array);
        // The array's attributes are computed before GetArrayElement looks up a number; the number
        // is passed as a 16-bit integer, the type varIdx11 holds after a read in the next test.
        model->ComputeArrayAttrs(kernel.get(), cm.get(), Text(e.map), array);
        auto item = kernel->GetArrayElement(array.query<host::IHostArray>().get(), Variant(int16_t(e.number)));
        ASSERT_TRUE(item);
        // For example 2926 in arrVarParams1SubIdx1 names CURROUTPADJSEL1, the number
        // send_CURROUTPADJSEL1 writes; 9317 stands in six different maps and names a different
        // batch name in each, so only the map tells them apart.
        EXPECT_EQ(item->GetReference()->GetName().str(), e.variable);
    }
}

// The value the device sends back lands in the parameter's variable.
TEST_F(Bodies, TheDeviceAnswersAParameterRead) {
    // The device answers command 174 with 2 for HMISTATELOCKING; afterwards the variable holds
    // that reply and varIdx11 holds 1648 as a 16-bit integer, the number the method wrote.
    host.device().reply(174, "HMISTATELOCKING", Variant(int32_t(2)));
    run("rd_HMISTATELOCKING");
    EXPECT_TRUE(host.value("HMISTATELOCKING").identical(Variant(int32_t(2))));
    EXPECT_TRUE(host.value("varIdx11").identical(Variant(int16_t(1648))));
}

// ---- the trims ----

// The dialogue step with locals collection n: text in, locals handed over, text out, message or prompt, check.
Lines dialogue(const std::string& text, const std::string& shown, int collection, const std::string& ask) {
    // The locals collection numbered collection holds the same status and display char arrays and
    // the same length objects in every dialogue step; only the collection's own number changes
    // from step to step.
    const std::string locals = "Object#" + std::to_string(collection) +
                               "{status=CharArray#1, disp_string1=CharArray#2, disp_string2=CharArray#3, "
                               "slen1=Object#2, slen2=Object#3}";
    // A step translates the text, stores it in CharArray#2 (disp_string1), hands the locals to the
    // context, reads the text back, acknowledges or prompts with it, and ends in an abort check.
    return Lines{call("GetLanguageText(\"" + text + "\")", "\"" + shown + "\""),
                 "CharArray#2.SetText(\"" + shown + "\")", call("SetLocalVars(" + locals + ")"),
                 "CharArray#2.GetText() -> \"" + shown + "\"", call(ask, "0")} +
           abortCheck();
}

// Selection 1 takes the full trim path; the user answers 4.02 at the value prompt.
TEST_F(Bodies, TrimAtTheFourMilliampPoint) {
    set({{"CURROUTPADJSEL1", Variant(int32_t(1))}});
    host.user().answer(Variant(4.02));
    const std::string warning =
        "WARN-Loop should be removed from automatic control|fr|ATTENTION- Sortir la boucle du mode automatique"
        "|de|WARNUNG-Automat. Steuerg. sollte abgeschaltet werd|kt|.b.WARN .e.ru-puno o-tokonntoro-ruwo "
        "kaizyositekudasai";
    const std::string connect =
        "Connect reference meter|fr|Relier indicateur de réf|de|Referenzanzeige anschl.|kt|kizyunnno sokuteikini "
        "setuzokusimasu";
    const std::string enter =
        "Enter meter value|fr|Saisir la valeur de l'indicateur|de|Wert Anzeige eing|kt|me-ta-no suutiwo "
        "nyuuryokusitekudasai";
    const std::string selection = call("GetIntValue(\"CURROUTPADJSEL1\")", "1");
    // The run creates three char arrays (lengths 3, 60 and 60), sets the mask and default actions,
    // reads with number 2927 through 174, reads the selection twice, shows the warning, registers
    // return_to_normal only after the warning, shows the connect note, assigns 4 to
    // CURROUTPADJVAL1, prompts, sends 175 with 2927 again, and reads the selection a third time;
    // the three dialogue steps use locals collections 1, 4 and 5.
    const Lines expected =
        newCharArray(1, 3) + newCharArray(2, 60) + newCharArray(3, 60) + contextOf("TrimmCurrOutp1", "TrimmCurrOutp1") +
        Lines{call("SetStatusMaskAction(255, 0)"), call("SetDefaultAction(0)"), call("SetStatusMaskAction2(255, 0)"),
              call("SetDefaultAction2(0)"), call("AssignInt2(\"varIdx11\", 2927)", "True"), call("SendCommand(174)", "0")} +
        abortCheck() + Lines{selection, selection} +
        dialogue(warning, "WARN-Loop should be removed from automatic control", 1,
                 "Acknowledge(\"WARN-Loop should be removed from automatic control\", 0)") +
        Lines{call("AddAbortMethod(\"return_to_normal\")", "True")} +
        dialogue(connect, "Connect reference meter", 4, "Acknowledge(\"Connect reference meter\", 0)") +
        Lines{call("AssignFloat(\"CURROUTPADJVAL1\", 4)", "True")} +
        dialogue(enter, "Enter meter value", 5, "PromptForVarValue(\"Enter meter value\", 0, \"CURROUTPADJVAL1\")") +
        Lines{call("AssignInt2(\"varIdx11\", 2927)", "True"), call("SendCommand(175)", "0")} + abortCheck() +
        Lines{selection};
    EXPECT_EQ(record("TrimmCurrOutp1"), expected);
    // The answer 4.02 replaces the 4 that was assigned before the prompt.
    EXPECT_TRUE(host.value("CURROUTPADJVAL1").identical(Variant(4.02)));
}

// What each adjust selection makes the trim do; the selection is read three times whatever it holds.
TEST_F(Bodies, TrimBySelection) {
    // What one adjust selection leads to: the interactions the host sees and the value
    // CURROUTPADJVAL3 ends with (nullptr when it stays empty).
    struct Case {
        int selection;
        Lines interactions;
        const char* value;
    };
    // Selection 0 stops after the warning acknowledge; 3 stops right after the read with no
    // dialogue; 1 and 2 run the whole trim and leave 4 or 20 as single-precision values.
    const Case cases[] = {
        {0, {"TrimmCurrOutp3 SendCommand 174", "TrimmCurrOutp3 Acknowledge"}, nullptr},
        {1,
         {"TrimmCurrOutp3 SendCommand 174", "TrimmCurrOutp3 Acknowledge", "TrimmCurrOutp3 Acknowledge",
          "TrimmCurrOutp3 PromptForVarValue", "TrimmCurrOutp3 SendCommand 175"},
         "Single 4"},
        {2,
         {"TrimmCurrOutp3 SendCommand 174", "TrimmCurrOutp3 Acknowledge", "TrimmCurrOutp3 Acknowledge",
          "TrimmCurrOutp3 PromptForVarValue", "TrimmCurrOutp3 SendCommand 175"},
         "Single 20"},
        {3, {"TrimmCurrOutp3 SendCommand 174"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        host.clearValues();
        host.clearInteractions();
        set({{"CURROUTPADJSEL3", Variant(int32_t(c.selection))}});
        const Lines calls = record("TrimmCurrOutp3");
        EXPECT_EQ(interactions(), c.interactions);
        // Three selection reads in every case, even for 0 and 3, which end early.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call("GetIntValue(\"CURROUTPADJSEL3\")", std::to_string(c.selection))), 3);
        // 3439 is written once for the read and a second time, for the send, only when the trim
        // runs to its end.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call("AssignInt2(\"varIdx11\", 3439)", "True")),
                  c.value ? 2 : 1);
        // clearValues at the top of each case is why a short path leaves the variable Empty rather
        // than the previous case's value.
        EXPECT_EQ(host.value("CURROUTPADJVAL3").describe(), c.value ? c.value : "Empty");
        // return_to_normal is registered only on the paths that get past the warning.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), call("AddAbortMethod(\"return_to_normal\")", "True")),
                  c.value ? 1 : 0);
    }
}

// The locals collection holds the body's own locals, in key order, not copies.
TEST_F(Bodies, DialogueHandsOverTheLocalsThemselves) {
    set({{"CURROUTPADJSEL2", Variant(int32_t(0))}});
    // Selection 0 ends after the warning, so three interactions are recorded: the trim's send 174,
    // its warning acknowledge, and return_to_normal's note.
    run("TrimmCurrOutp2");
    run("return_to_normal");
    const auto& steps = host.interactions();
    ASSERT_EQ(steps.size(), 3u);
    auto keys = [](platform::ICollection& c) {
        Lines out;
        for (int32_t i = 1; i <= c.Count(); ++i) out.push_back(c.KeyAt(i).str());
        return out;
    };
    // Each acknowledge received the live locals: disp_string1 holds the text just shown and slen1
    // is an integer local holding 60.
    for (const auto* step : {&steps[1], &steps[2]}) {
        auto& locals = *step->locals;
        auto display = locals.Item(Variant("disp_string1")).asObject().query<host::IHostCharArray>();
        EXPECT_EQ(display->GetText().str(), step->prompt);
        auto length = locals.Item(Variant("slen1")).asObject().query<dd::methods::IIntegerLocal>();
        ASSERT_TRUE(length);
        EXPECT_EQ(length->Get(), 60);
    }
    // The keys are not sorted alphabetically, since status comes first; the trim hands over five
    // locals and return_to_normal two.
    EXPECT_EQ(keys(*steps[1].locals), (Lines{"status", "disp_string1", "disp_string2", "slen1", "slen2"}));
    EXPECT_EQ(keys(*steps[2].locals), (Lines{"disp_string1", "slen1"}));
    EXPECT_EQ(steps[2].prompt, "NOTE-Loop may be returned to automatic control");
}

// With the host language set to de, return_to_normal shows the de segment of its note.
TEST_F(Bodies, DialogueInTheHostsLanguage) {
    host.setLanguage("de");
    run("return_to_normal");
    ASSERT_EQ(host.interactions().size(), 1u);
    EXPECT_EQ(host.interactions()[0].prompt, "HINWEIS- Autom. Steuerg ev. wieder einschalten");
}

// ---- the helpers ----

TEST_F(Bodies, RelayTwoSymmetryReadsEverySlotOfItsGate) {
    set({{"HWBLOCKTABLEENTRY2", Variant(int32_t(72))},
         {"HWBLOCKTABLEENTRY3", Variant(int32_t(255))},
         {"HWBLOCKTABLEENTRY4", Variant(int32_t(72))},
         {"STATERELOUTPASSIGN2", Variant(int32_t(7))},
         {"STATERELOUTPVALON2", Variant(-1.0)},
         {"STATERELOUTPVALOFF2", Variant(2.0)}});
    // The recorded read of hardware slot n returning code.
    auto slot = [](int n, int code) {
        return call("GetIntValue(\"HWBLOCKTABLEENTRY" + std::to_string(n) + "\")", std::to_string(code));
    };
    // The flag is first set to 1, then the slots are read in the order 2, 3, 3, 4, 2, 4; slots 2
    // and 4 hold relay code 72, so the assignment 7 and the on and off values -1 and 2 are read,
    // and these two opposite signs turn the flag to 0 before SaveValues.
    const Lines expected = newCharArray(1, 3) + contextOf("IsRel2Symmetry", "IsRel2Symmetry") +
                           Lines{call("AssignInt(\"is_Rel2Symmetry\", 1)", "True")} + helperHandling() +
                           Lines{slot(2, 72), slot(3, 255), slot(3, 255), slot(4, 72), slot(2, 72), slot(4, 72),
                                 call("GetIntValue(\"STATERELOUTPASSIGN2\")", "7"),
                                 call("GetFloatValue(\"STATERELOUTPVALON2\")", "-1"),
                                 call("GetFloatValue(\"STATERELOUTPVALOFF2\")", "2"),
                                 call("AssignInt(\"is_Rel2Symmetry\", 0)", "True"), call("SaveValues()", "0")} +
                           helperHandling();
    EXPECT_EQ(record("IsRel2Symmetry"), expected);
}

// The flag a symmetry method leaves, and whether it read the two values.
struct SymmetryCase {
    // One symmetry run: the values set, the flag expected afterwards, and whether the two float
    // values were read.
    const char* method;
    std::vector<std::pair<const char*, Variant>> values;
    int flag;
    bool valuesRead;
};

// A flag of 0 needs both values read with opposite signs; a zero, two values of the same sign, or
// a gate that skips the reads leaves 1. For example -10 and 10 give 0, 0 and 10 give 1, and -5 and
// -1 give 1.
TEST_F(Bodies, SymmetryFlags) {
    // An assignment of 0 skips both endpoint reads and leaves the flag at 1.
    auto curr2 = [](int assign, double at4, double at20) {
        return std::vector<std::pair<const char*, Variant>>{{"CURROUTPASSIGN2", Variant(int32_t(assign))},
                                                            {"CURROUTPASSIGNEDVAL04MA2", Variant(at4)},
                                                            {"CURROUTPASSIGNEDVAL20MA2", Variant(at20)}};
    };
    // With slot 2 holding 68, the values are read only for assignments 7 to 21 and 30 to 89; the
    // edge cases 6, 22, 29 and 90 read nothing and leave 1.
    auto state1 = [](int assign) {
        return std::vector<std::pair<const char*, Variant>>{{"HWBLOCKTABLEENTRY2", Variant(int32_t(68))},
                                                            {"STATEOUTPASSIGN1", Variant(int32_t(assign))},
                                                            {"STATEOUTPONVAL1", Variant(-1.0)},
                                                            {"STATEOUTPOFFVAL1", Variant(1.0)}};
    };
    // Slot 2 holds 68 and slot 3 holds 255, so IsFreq1Symmetry reads -1 and 1 and clears its flag,
    // while IsFreq2Symmetry reads nothing and keeps 1.
    const std::vector<std::pair<const char*, Variant>> freqSlots{{"HWBLOCKTABLEENTRY2", Variant(int32_t(68))},
                                                                 {"HWBLOCKTABLEENTRY3", Variant(int32_t(255))},
                                                                 {"FREQOUTPASSIGN1", Variant(int32_t(1))},
                                                                 {"FREQOUTPASSIGN2", Variant(int32_t(1))},
                                                                 {"FREQOUTPSTARTVAL1", Variant(-1.0)},
                                                                 {"FREQOUTPENDVAL1", Variant(1.0)},
                                                                 {"FREQOUTPSTARTVAL2", Variant(-1.0)},
                                                                 {"FREQOUTPENDVAL2", Variant(1.0)}};
    // Relay code 72 only in slot 3: IsRel2Symmetry reads no values here, whereas with 72 in slots
    // 2 and 4 it read them in the test above.
    const std::vector<std::pair<const char*, Variant>> oneRelay{{"HWBLOCKTABLEENTRY3", Variant(int32_t(72))},
                                                                {"STATERELOUTPASSIGN2", Variant(int32_t(7))},
                                                                {"STATERELOUTPVALON2", Variant(-1.0)},
                                                                {"STATERELOUTPVALOFF2", Variant(1.0)}};
    const SymmetryCase cases[] = {
        {"IsCurr2Symmetry", curr2(0, -10, 10), 1, false},
        {"IsCurr2Symmetry", curr2(1, -10, 10), 0, true},
        {"IsCurr2Symmetry", curr2(1, 0, 10), 1, true},
        {"IsCurr2Symmetry", curr2(1, -10, 0), 1, true},
        {"IsCurr2Symmetry", curr2(1, 0, 0), 1, true},
        {"IsCurr2Symmetry", curr2(1, -5, -1), 1, true},
        {"IsCurr2Symmetry", curr2(1, 1e-46, -1), 1, true},  // below single precision: 0
        // Beyond single precision: an infinity of the same sign; NaN has no sign in common.
        {"IsCurr2Symmetry", curr2(1, 1e39, 1), 1, true},
        {"IsCurr2Symmetry", curr2(1, 1e39, -1), 0, true},
        {"IsCurr2Symmetry", curr2(1, -1e300, -1), 1, true},
        {"IsCurr2Symmetry", curr2(1, std::numeric_limits<double>::infinity(), -1e-3), 0, true},
        {"IsCurr2Symmetry", curr2(1, std::nan(""), 1), 0, true},
        {"IsCurr2Symmetry", curr2(1, 0, std::nan("")), 0, true},
        {"IsFreq1Symmetry", freqSlots, 0, true},
        {"IsFreq2Symmetry", freqSlots, 1, false},
        {"IsState1Symmetry", state1(6), 1, false},
        {"IsState1Symmetry", state1(22), 1, false},
        {"IsState1Symmetry", state1(29), 1, false},
        {"IsState1Symmetry", state1(90), 1, false},
        {"IsState1Symmetry", state1(7), 0, true},
        {"IsState1Symmetry", state1(21), 0, true},
        {"IsState1Symmetry", state1(30), 0, true},
        {"IsState1Symmetry", state1(89), 0, true},
        {"IsRel2Symmetry", oneRelay, 1, false},
        {"IsRel1Symmetry", {{"HWBLOCKTABLEENTRY4", Variant(int32_t(72))}, {"STATERELOUTPASSIGN1", Variant(int32_t(30))},
                            {"STATERELOUTPVALON1", Variant(2.0)}, {"STATERELOUTPVALOFF1", Variant(-2.0)}}, 0, true},
    };
    for (const auto& c : cases) {
        // The trace names the row by its index in cases.
        SCOPED_TRACE(std::string(c.method) + " case " + std::to_string(&c - cases));
        host.clearValues();
        for (const auto& [name, value] : c.values) host.setValue(name, value);
        const Lines calls = record(c.method);
        // The flag variable is the method's name with its leading "Is" replaced by "is_", such as
        // is_Curr2Symmetry.
        const std::string flag = "is_" + std::string(c.method).substr(2);
        EXPECT_TRUE(host.value(flag).identical(Variant(int16_t(c.flag))));
        // Both endpoint values are read or neither is, so the count is 2 or 0.
        const auto reads = std::count_if(calls.begin(), calls.end(),
                                         [](const std::string& l) { return l.find(".GetFloatValue(") != l.npos; });
        EXPECT_EQ(reads, c.valuesRead ? 2 : 0);
    }
}

// 1e300 overflows single precision, yet the body still assigns flag 1 and reaches SaveValues.
TEST_F(Bodies, SymmetryValueBeyondSinglePrecisionStillSavesTheFlag) {
    set({{"CURROUTPASSIGN3", Variant(int32_t(1))}, {"CURROUTPASSIGNEDVAL04MA3", Variant(1e300)}});
    const Lines calls = record("IsCurr3Symmetry");
    EXPECT_TRUE(host.value("is_Curr3Symmetry").identical(Variant(int16_t(1))));
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& l) { return l.find(".SaveValues()") != l.npos; }),
              calls.end());
}

// Slots 2 and 3 hold 68; output 1 in mode 0 with pulse assignment 3 sets only is_PulseAssign1, and
// output 2 in mode 1 with frequency assignment 0 sets nothing, so is_FreqAssign2, set to 1
// beforehand, ends at 0 through the resets.
TEST_F(Bodies, PulseFrequencyAssignments) {
    set({{"HWBLOCKTABLEENTRY2", Variant(int32_t(68))},
         {"HWBLOCKTABLEENTRY3", Variant(int32_t(68))},
         {"PULSEFREQOUTPOPERATIONMODE1", Variant(int32_t(0))},
         {"PULSEOUTPASSIGN1", Variant(int32_t(3))},
         {"PULSEFREQOUTPOPERATIONMODE2", Variant(int32_t(1))},
         {"FREQOUTPASSIGN2", Variant(int32_t(0))},
         {"is_FreqAssign2", Variant(int32_t(1))}});
    const Lines calls = record("IsPulseFreqAssign");
    const char* flags[] = {"is_PulseAssign1", "is_FreqAssign1", "is_StateAssign1",
                           "is_PulseAssign2", "is_FreqAssign2", "is_StateAssign2"};
    for (const char* flag : flags)
        EXPECT_TRUE(host.value(flag).identical(Variant(int16_t(std::string(flag) == "is_PulseAssign1"))))
            << flag;
    // Resets first, in order; each output reads both slots.
    const Lines resets(calls.begin() + 3, calls.begin() + 9);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(resets[i], call("AssignInt(\"" + std::string(flags[i]) + "\", 0)", "True"));
    // Slot 3 is read once for each output.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), call("GetIntValue(\"HWBLOCKTABLEENTRY3\")", "68")), 2);

    // An operation mode of 3 assigns nothing beyond the resets.
    set({{"PULSEFREQOUTPOPERATIONMODE1", Variant(int32_t(3))}, {"PULSEFREQOUTPOPERATIONMODE2", Variant(int32_t(3))}});
    // With mode 3 on both outputs, the six resets are the only AssignInt calls.
    const Lines other = record("IsPulseFreqAssign");
    EXPECT_EQ(std::count_if(other.begin(), other.end(),
                            [](const std::string& l) { return l.find(".AssignInt(") != l.npos; }),
              6);
}

// ---- configuration changed and header status ----

TEST_F(Bodies, ResetConfigChangeFlagSendsCommand38) {
    // Only the context, the send of 38 and the abort check; no status is looked at.
    const Lines expected = contextOf("reset_config_change_flag", "reset_config_change_flag") +
                           Lines{call("SendCommand(38)", "0")} + abortCheck();
    EXPECT_EQ(record("reset_config_change_flag"), expected);
}

TEST_F(Bodies, ResetWithStatusShowsAResponseCodeOtherThanZero) {
    // These actions are set default first, then mask, the reverse of the trim's order.
    const Lines prologue = newCharArray(1, 3) + contextOf("__XLQ__ResetCCFMethod", "__XLQ__ResetCCFMethod") +
                           Lines{call("SetDefaultAction(0)"), call("SetDefaultAction2(0)"),
                                 call("SetStatusMaskAction(255, 0)"), call("SetStatusMaskAction2(255, 0)"),
                                 call("SendWithStatus(38, CharArray#1)", "0")} +
                           abortCheck() + Lines{"CharArray#1.GetAt(0) -> 0"};
    EXPECT_EQ(record("__XLQ__ResetCCFMethod"), prologue);

    // With a response code of 7 the status byte is read twice and DisplayResponseStatus(38, 7) is
    // shown; with 0 it is read once and nothing is shown.
    host.device().respond(38, 7);
    const Lines withCode = record("__XLQ__ResetCCFMethod");
    // Only the last four lines differ from the run above.
    const Lines tail(withCode.end() - 4, withCode.end());
    EXPECT_EQ(tail, (Lines{"CharArray#1.GetAt(0) -> 7", "CharArray#1.GetAt(0) -> 7",
                           call("DisplayResponseStatus(38, 7)")} +
                     abortCheck()));
}

// device_status 64 sets header_state to 0, communication status 3 then sets it to 1, and AssignVar
// copies it to header_status before SaveValues.
TEST_F(Bodies, HeaderStatusUpdate) {
    set({{"device_status", Variant(int32_t(64))}, {"__XLQ__LASTCOMMUNICATIONSTATUS", Variant(int32_t(3))}});
    EXPECT_EQ(record("header_status_update"),
              (contextOf("header_status_update", "header_status_update") +
               Lines{call("GetIntValue2(\"device_status\")", "64"), call("AssignInt2(\"header_state\", 0)", "True"),
                        call("GetIntValue2(\"__XLQ__LASTCOMMUNICATIONSTATUS\")", "3"),
                        call("AssignInt2(\"header_state\", 1)", "True"),
                        call("AssignVar(\"header_status\", \"header_state\")", "True"), call("SaveValues()", "0")}));

    struct Case {
        int deviceStatus, lastCommunication, state;
        bool communicationRead;
    };
    // header_state starts at 1 in each case to show the body resets it first. A device status of 0
    // or 64 leads to reading the communication status, which keeps 0 only when it is 0; 65 or 128
    // gives 1 without that read.
    for (const Case& c : {Case{64, 0, 0, true}, Case{0, 0, 0, true}, Case{65, 0, 1, false}, Case{128, 5, 1, false},
                          Case{0, 5, 1, true}, Case{64, -1, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.deviceStatus) + "/" + std::to_string(c.lastCommunication));
        set({{"device_status", Variant(int32_t(c.deviceStatus))},
             {"__XLQ__LASTCOMMUNICATIONSTATUS", Variant(int32_t(c.lastCommunication))},
             {"header_state", Variant(int32_t(1))}});
        const Lines calls = record("header_status_update");
        EXPECT_TRUE(host.value("header_status").identical(Variant(int16_t(c.state))));
        auto count = [&](const std::string& part) {
            return std::count_if(calls.begin(), calls.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
        };
        EXPECT_EQ(count("GetIntValue2(\"__XLQ__"), c.communicationRead ? 1 : 0);
        // header_state is assigned once with 0, then a second time when the state becomes 1.
        EXPECT_EQ(count("AssignInt2(\"header_state\""), 1 + c.state);
    }
}

// give_update_notice records only its context; SetFloatValToZero adds a single
// SetActionFloatValue(0).
TEST_F(Bodies, FrameOnlyBodies) {
    EXPECT_EQ(record("give_update_notice"), contextOf("give_update_notice", "give_update_notice"));
    EXPECT_EQ(record("SetFloatValToZero"),
              contextOf("SetFloatValToZero", "SetFloatValToZero") + Lines{call("SetActionFloatValue(0)", "0")});
}

}  // namespace
}  // namespace methodstest
