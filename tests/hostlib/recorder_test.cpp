/*
 * Checks the recorder's log of calls made between start() and stop(). Creations appear as "new
 * Class#n". Objects with a reference appear by name as Class<name>, and returned values,
 * out-parameters included, follow "->". Strings are shown escaped. Numbering is per class,
 * restarts at each start() and skips numbers of objects that died.
 */
#include <string>
#include <vector>

#include "support.h"

namespace hostlib::test {
namespace {

TEST(HostRecorder, LinesOfAShortSequence) {
    Host host;
    registerClasses();
    // The value is set before start(), so it is not logged, but GetValue later shows it.
    host.setValue("tag", Variant("TT 101"));
    host.recorder().start();

    auto variable = newObject<IHostVariable>(clsid::HostVariable);
    auto name = newObject<IHostItemRef>(clsid::HostItemRef);
    name->SetTarget("tag", ItemKind::Variable);
    // Once the reference is set, the variable prints as Variable<tag>, even in this SetReference
    // line.
    variable->SetReference(name.get());
    auto items = host.model()->GetItems();
    items->Add(variable->GetItem().get());
    // A fresh ItemRef#2 is logged before the lookup that returns Variable<tag>.
    host.kernel()->GetVariable(ref("tag", ItemKind::Variable).get())->GetValue();
    variable->SetValidity(platform::VFalse);
    variable->GetClass()->SetFlag(2, platform::VTrue);
    auto type = newObject<IHostType>(clsid::HostType);
    variable->SetType(type.get());
    type->SetMaxValue(0, Variant(1e21));
    // The tab and the quote are logged escaped, as \t and \".
    type->SetDisplayFormat("5.4f\t\"");
    auto element = newObject<IHostArrayElement>(clsid::HostArrayElement);
    element->SetIndex(617);
    int16_t index = 0;
    // The out-parameter is logged as a return, "-> 617".
    element->GetIndex(index);
    auto context = host.model()->GetMethodContext(nullptr, "TrimmCurrOutp1");
    // Starting from VTrue proves that IsAborted wrote VFalse.
    VBool aborted = platform::VTrue;
    context->IsAborted(aborted);
    context->SetStatusMaskAction(255, 0);
    host.model()->GetErrorLog()->AddError("a");

    host.recorder().stop();
    // After stop(), calls are no longer logged.
    variable->SetLabel("not recorded");

    const std::vector<std::string> expected = {
        "new Variable#1",
        "new ItemRef#1",
        "ItemRef#1.SetTarget(\"tag\", 0)",
        "Variable<tag>.SetReference(ItemRef#1)",
        "Model.GetItems() -> Items",
        "Variable<tag>.GetItem() -> Item<tag>",
        "Items.Add(Item<tag>)",
        "new ItemRef#2",
        "ItemRef#2.SetTarget(\"tag\", 0)",
        "Kernel.GetVariable(ItemRef#2) -> Variable<tag>",
        "Variable<tag>.GetValue() -> String \"TT 101\"",
        "Variable<tag>.SetValidity(False)",
        "Variable<tag>.GetClass() -> ClassFlags<tag>",
        "ClassFlags<tag>.SetFlag(2, True)",
        "new Type#1",
        "Variable<tag>.SetType(Type#1)",
        "Type#1.SetMaxValue(0, Double 1e+21)",
        "Type#1.SetDisplayFormat(\"5.4f\\t\\\"\")",
        "new ArrayElement#1",
        "ArrayElement#1.SetIndex(617)",
        "ArrayElement#1.GetIndex() -> 617",
        "Model.GetMethodContext(Nothing, \"TrimmCurrOutp1\") -> MethodContext#1",
        "MethodContext#1.IsAborted() -> False",
        "MethodContext#1.SetStatusMaskAction(255, 0)",
        "Model.GetErrorLog() -> ErrorLog",
        "ErrorLog.AddError(\"a\") -> 0",
    };
    EXPECT_EQ(host.recorder().lines(), expected);
    EXPECT_EQ(index, 617);
    EXPECT_EQ(aborted, platform::VFalse);
}

// Numbers count per class from start(); a dead object's number is not reused.
TEST(HostRecorder, NumberingRestartsWithStart) {
    Host host;
    // a exists before start(), so it has no "new" line and takes number 1 at its first call.
    auto a = newObject<IHostEnumEntry>(clsid::HostEnumEntry);
    host.recorder().start();
    a->SetValue(1);
    // The temporary takes number 2 and dies; b gets 3, as a dead object's number is not reused.
    newObject<IHostEnumEntry>(clsid::HostEnumEntry);  // dies at once
    auto b = newObject<IHostEnumEntry>(clsid::HostEnumEntry);
    b->SetValue(2);
    const std::vector<std::string> first = {"EnumEntry#1.SetValue(1)", "new EnumEntry#2", "new EnumEntry#3",
                                            "EnumEntry#3.SetValue(2)"};
    EXPECT_EQ(host.recorder().lines(), first);
    // A second start() clears the lines and restarts numbering, so b is now EnumEntry#1.
    host.recorder().start();
    b->SetValue(3);
    EXPECT_EQ(host.recorder().lines(), std::vector<std::string>{"EnumEntry#1.SetValue(3)"});
}

}  // namespace
}  // namespace hostlib::test
