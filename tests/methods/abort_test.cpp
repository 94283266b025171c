// The abort protocol: an abort at each kind of interaction, a body that runs
// as an abort method, and abort methods run one level deep.
#include "fixture.h"

namespace methodstest {
namespace {

using Abort = MethodsTest;

size_t countOf(const Lines& lines, const std::string& part) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
}

// An aborted body whose abort list is empty runs nothing, asks for the list a
// second time, and ends.
TEST_F(Abort, AfterASendWithNoAbortMethods) {
    host.user().abortAt(1);
    const std::string list = "ItemRefList#1";
    const Lines expected = contextOf("rd_HMIACCESSCODE", "rd_HMIACCESSCODE") +
                           Lines{call("AssignInt2(\"varIdx11\", 1646)", "True"), call("SendCommand(174)", "0")} +
                           abortCheck(true) +
                           Lines{call("GetAbortMethods()", list), list + ".Count() -> 0",
                                 call("GetAbortMethods()", list), list + ".Count() -> 0"};
    EXPECT_EQ(record("rd_HMIACCESSCODE"), expected);
}

// Each kind of interaction, aborted: the body ends there, and only what the
// abort list holds by then runs.
TEST_F(Abort, AtEachKindOfInteraction) {
    struct Case {
        const char* method;
        std::vector<std::pair<const char*, Variant>> values;
        int abortAt;
        Lines interactions;
    };
    const Case cases[] = {
        {"TrimmCurrOutp1", {{"CURROUTPADJSEL1", Variant(int32_t(1))}}, 1, {"TrimmCurrOutp1 SendCommand 174 !"}},
        {"TrimmCurrOutp1", {{"CURROUTPADJSEL1", Variant(int32_t(0))}}, 2,
         {"TrimmCurrOutp1 SendCommand 174", "TrimmCurrOutp1 Acknowledge !"}},
        {"TrimmCurrOutp1", {{"CURROUTPADJSEL1", Variant(int32_t(1))}}, 2,
         {"TrimmCurrOutp1 SendCommand 174", "TrimmCurrOutp1 Acknowledge !"}},
        {"TrimmCurrOutp1", {{"CURROUTPADJSEL1", Variant(int32_t(1))}}, 3,
         {"TrimmCurrOutp1 SendCommand 174", "TrimmCurrOutp1 Acknowledge", "TrimmCurrOutp1 Acknowledge !",
          "return_to_normal Acknowledge"}},
        {"TrimmCurrOutp2", {{"CURROUTPADJSEL2", Variant(int32_t(2))}}, 4,
         {"TrimmCurrOutp2 SendCommand 174", "TrimmCurrOutp2 Acknowledge", "TrimmCurrOutp2 Acknowledge",
          "TrimmCurrOutp2 PromptForVarValue !", "return_to_normal Acknowledge"}},
        {"TrimmCurrOutp2", {{"CURROUTPADJSEL2", Variant(int32_t(2))}}, 5,
         {"TrimmCurrOutp2 SendCommand 174", "TrimmCurrOutp2 Acknowledge", "TrimmCurrOutp2 Acknowledge",
          "TrimmCurrOutp2 PromptForVarValue", "TrimmCurrOutp2 SendCommand 175 !", "return_to_normal Acknowledge"}},
        {"__XLQ__ResetCCFMethod", {}, 1, {"__XLQ__ResetCCFMethod SendWithStatus 38 !"}},
        {"__XLQ__ResetCCFMethod", {}, 2,
         {"__XLQ__ResetCCFMethod SendWithStatus 38", "__XLQ__ResetCCFMethod DisplayResponseStatus 38 !"}},
        {"reset_config_change_flag", {}, 1, {"reset_config_change_flag SendCommand 38 !"}},
        {"rd_BATCHINGBATCHNAME6", {}, 1, {"rd_BATCHINGBATCHNAME6 SendCommandTrans 182 !"}},
    };
    host.device().respond(38, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " aborted at " + std::to_string(c.abortAt));
        host.clearValues();
        host.clearInteractions();
        for (const auto& [name, value] : c.values) host.setValue(name, value);
        host.user().abortAt(c.abortAt);
        const Lines calls = record(c.method);
        EXPECT_EQ(interactions(), c.interactions);
        EXPECT_EQ(calls.back().find("Kernel.GetMethod("), c.interactions.back().starts_with("return_to_normal") ? 0 : std::string::npos)
            << calls.back();
    }
}

// Aborted at the value prompt: return_to_normal runs with the trim's object and
// InAbort true, command 175 is not sent, and the method is looked up once.
TEST_F(Abort, AtTheValuePromptRunsReturnToNormal) {
    set({{"CURROUTPADJSEL2", Variant(int32_t(2))}});
    host.user().abortAt(4);
    const Lines calls = record("TrimmCurrOutp2");
    const auto from = std::find(calls.begin(), calls.end(), abortCheck(true).front());
    ASSERT_NE(from, calls.end());
    const Lines protocol(from, calls.end());
    const std::string note = "NOTE-Loop may be returned to automatic control";
    const Lines expected =
        abortCheck(true) +
        Lines{call("GetAbortMethods()", "ItemRefList#1"), "ItemRefList#1.Count() -> 1",
              "ItemRefList#1.Item(1) -> ItemRef#1", "Model.GetItems() -> Items",
              "Items.Find(ItemRef#1) -> Item<return_to_normal>",
              "Item<return_to_normal>.GetMethod() -> Method<return_to_normal>",
              "ItemRef#1.GetName() -> \"return_to_normal\""} +
        newCharArray(4, 60) + contextOf("TrimmCurrOutp2", "return_to_normal", 2) +
        Lines{ctx(2) + ".GetLanguageText(\"NOTE-Loop may be returned to automatic control|fr|NOTA- La boucle peut "
                       "être remise en mode automatique|de|HINWEIS- Autom. Steuerg ev. wieder einschalten|kt|.b.NOTE - "
                       ".e.ru-puwo o-tokonntoro-runi modositekudasai\") -> \"" + note + "\"",
              "CharArray#4.SetText(\"" + note + "\")",
              ctx(2) + ".SetLocalVars(Object#6{disp_string1=CharArray#4, slen1=Object#7})",
              "CharArray#4.GetText() -> \"" + note + "\"", ctx(2) + ".Acknowledge(\"" + note + "\", 0) -> 0"} +
        abortCheck(true, 2) +
        Lines{call("GetAbortMethods()", "ItemRefList#1"), "ItemRefList#1.Count() -> 1",
              "ItemRefList#1.Item(1) -> ItemRef#1", "Kernel.GetMethod(ItemRef#1) -> Method<return_to_normal>"};
    EXPECT_EQ(protocol, expected);
    EXPECT_EQ(countOf(calls, "SendCommand(175)"), 0u);
}

// A body run as an abort method goes on after an abort and runs no abort methods.
TEST_F(Abort, InAbortRunsEveryStepAndNoAbortMethod) {
    set({{"CURROUTPADJSEL1", Variant(int32_t(1))}});
    host.user().abortAt(1);
    const Lines calls = record("TrimmCurrOutp1", platform::VTrue);
    EXPECT_EQ(interactions(), (Lines{"TrimmCurrOutp1 SendCommand 174 !", "TrimmCurrOutp1 Acknowledge",
                                     "TrimmCurrOutp1 Acknowledge", "TrimmCurrOutp1 PromptForVarValue",
                                     "TrimmCurrOutp1 SendCommand 175"}));
    EXPECT_EQ(countOf(calls, "IsAborted() -> True"), 5u);
    EXPECT_EQ(countOf(calls, "GetAbortMethods"), 0u);
}

// Two abort methods run in list order, each to its end, with the aborted
// body's object; they run no abort methods of their own although the method
// stays aborted; then each is looked up, in the same order.
TEST_F(Abort, AbortMethodsRunOneLevelDeep) {
    Ref<IUnknown> obj = method("reset_config_change_flag");
    auto held = cm->GetMethodContext(obj.get(), "test");  // the running method's abort list, while held
    held->AddAbortMethod("return_to_normal");
    held->AddAbortMethod("rd_HMISTATELOCKING");
    host.user().abortAt(1);
    const Lines calls = record("reset_config_change_flag");
    EXPECT_EQ(interactions(), (Lines{"reset_config_change_flag SendCommand 38 !", "return_to_normal Acknowledge",
                                     "rd_HMISTATELOCKING SendCommand 174"}));
    EXPECT_EQ(countOf(calls, "GetAbortMethods"), 2u);
    EXPECT_EQ(countOf(calls, "Model.GetMethodContext(Method<reset_config_change_flag>, \"return_to_normal\")"), 1u);
    EXPECT_EQ(countOf(calls, "Model.GetMethodContext(Method<reset_config_change_flag>, \"rd_HMISTATELOCKING\")"), 1u);
    Lines lookups;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(lookups),
                 [](const std::string& l) { return l.starts_with("Kernel.GetMethod("); });
    EXPECT_EQ(lookups, (Lines{"Kernel.GetMethod(ItemRef#1) -> Method<return_to_normal>",
                              "Kernel.GetMethod(ItemRef#2) -> Method<rd_HMISTATELOCKING>"}));
}

// A body whose host never reports aborted runs every step; no protocol.
TEST_F(Abort, NeverAbortedRunsNoProtocol) {
    set({{"CURROUTPADJSEL3", Variant(int32_t(2))}});
    const Lines calls = record("TrimmCurrOutp3");
    EXPECT_EQ(countOf(calls, "GetAbortMethods"), 0u);
    EXPECT_EQ(countOf(calls, "SendCommand(175)"), 1u);
}

}  // namespace
}  // namespace methodstest
