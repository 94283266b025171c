// Host::reset: back to the registered state, whatever was done since, and
// Host::raisedError, the errors the host's own operations raised.
#include <exception>
#include <functional>
#include <string>

#include "platform/error.h"
#include "support.h"

namespace hostlib::test {
namespace {

using nlohmann::json;

// Registers one item of each kind, marks the host registered, and snapshots store() and the
// live-object count. These snapshots are what reset must return to.
class HostReset : public ::testing::Test {
protected:
    void SetUp() override {
        add<IHostVariable>(clsid::HostVariable, "TAG", ItemKind::Variable);
        add<IHostVariable>(clsid::HostVariable, "CURROUTPADJSEL1", ItemKind::Variable);
        // read_pv and pv_Refresh also put their references on the command and relation lists,
        // which store() records.
        add<IHostCommand>(clsid::HostCommand, "read_pv", ItemKind::Command, host.commandList().get());
        add<IHostMenu>(clsid::HostMenu, "root_menu", ItemKind::Menu);
        add<IHostMethod>(clsid::HostMethod, "TrimmCurrOutp1", ItemKind::Method);
        add<IHostRefreshRelation>(clsid::HostRefreshRelation, "pv_Refresh", ItemKind::RefreshRelation,
                                  host.relationList().get());
        add<IHostArray>(clsid::HostArray, "dynamic_variables", ItemKind::Array);
        add<IHostCollection>(clsid::HostCollection, "PV", ItemKind::Collection);
        // Everything added before markRegistered is the registered state. Reset on a host never
        // marked raises InvalidProcedureCall (see HostResetUnmarked).
        host.markRegistered();
        registered = store();
        registeredObjects = liveObjects();
    }

    // As the component registers: a new object, a new reference, the
    // reference on the command or relation list, set on the object.
    template <class I>
    void add(const Guid& clsid, const char* name, int32_t kind, IHostItemRefList* list = nullptr) {
        auto object = newObject<I>(clsid);
        auto reference = ref(name, kind);
        // The reference goes on the list before it is set on the object, following registration's
        // order.
        if (list) list->Add(reference.get(), ListPosition::Append, 0);
        object->SetReference(reference.get());
        // The item view is added to the model's items, which host.find and host.items() walk.
        host.model()->GetItems()->Add(object->GetItem().get());
    }

    template <class I>
    Ref<I> item(const char* name, int32_t kind) {
        // Looks the item up afresh by name and kind, so calls go to what the store now holds.
        return host.find(name, kind).query<I>();
    }

    // The store as the host shows it: every item's state, the lists' entries,
    // the values, errors and interactions.
    json store() {
        json s;
        // Items stay in registration order, so registered["items"][0] is TAG and [1] is
        // CURROUTPADJSEL1.
        for (const auto& i : host.items()) s["items"].push_back(dump(i.object.get()));
        for (auto* list : {host.commandList().get(), host.relationList().get()}) {
            json names = json::array();
            for (int32_t p = 1; p <= list->Count(); ++p) names.push_back(list->Item(p)->GetName().str());
            s["lists"].push_back(names);
        }
        // Values and interactions are compared by count only, not content.
        s["values"] = host.values().size();
        s["errors"] = host.errors();
        s["interactions"] = host.interactions().size();
        return s;
    }

    // Calls of every kind on the registered objects, and host-side scripting.
    void useEverything() {
        auto tag = item<IHostVariable>("TAG", ItemKind::Variable);
        tag->GetClass()->SetFlag(3, platform::VTrue);
        tag->SetLabel("Tag");
        tag->SetHandling(HandlingFlag::Read, platform::VTrue);
        tag->SetValidity(platform::VFalse);
        auto actions = newObject<IHostItemRefList>(clsid::HostItemRefList);
        actions->Add(ref("TrimmCurrOutp1", ItemKind::Method).get(), ListPosition::Append, 0);
        tag->SetPostEditActions(actions.get());
        tag->GetType()->SetTypeCode(2);
        tag->GetType()->SetEnumEntry(1, newObject<IHostEnumEntry>(clsid::HostEnumEntry).get());
        auto selection = item<IHostVariable>("CURROUTPADJSEL1", ItemKind::Variable);
        selection->SetType(newObject<IHostType>(clsid::HostType).get());
        // Points CURROUTPADJSEL1's new type at the array, a link between items that reset must
        // undo.
        selection->GetType()->SetIndexedArray(item<IHostArray>("dynamic_variables", ItemKind::Array).get());

        auto command = item<IHostCommand>("read_pv", ItemKind::Command);
        command->SetNumber(1);
        command->GetTransactions()->Add(newObject<IHostTransaction>(clsid::HostTransaction).get(),
                                        ListPosition::Append, 0);
        command->SetResponseCodes(newObject<IHostResponseCodeList>(clsid::HostResponseCodeList).get());
        auto menu = item<IHostMenu>("root_menu", ItemKind::Menu);
        menu->SetLabel("Root");
        menu->SetItems(newObject<IHostMenuItemList>(clsid::HostMenuItemList).get());
        auto relation = item<IHostRefreshRelation>("pv_Refresh", ItemKind::RefreshRelation);
        relation->SetRefreshList(newObject<IHostRelationRefList>(clsid::HostRelationRefList).get());
        item<IHostArray>("dynamic_variables", ItemKind::Array)
            ->SetElements(newObject<IHostArrayElementList>(clsid::HostArrayElementList).get());
        item<IHostCollection>("PV", ItemKind::Collection)->SetLabel("PV");

        // Meddling with what registration set.
        host.commandList()->Add(ref("extra", ItemKind::Command).get(), ListPosition::First, 0);
        item<IHostArray>("dynamic_variables", ItemKind::Array)->GetItem()->GetReference()->SetTarget("other", 9);
        item<IHostCollection>("PV", ItemKind::Collection)->SetReference(ref("elsewhere", ItemKind::Collection).get());
        registerItem<IHostVariable>(host, clsid::HostVariable, "late", ItemKind::Variable);

        // A method run with the device and the user scripted.
        host.setValue("CURROUTPADJSEL1", Variant(int32_t(70000)));
        host.model()->GetErrorLog()->AddError("x.bas:1,1: message");
        host.device().respond(38, 7);
        host.device().reply(38, "TAG", Variant("FT"));
        host.device().setStatus(64);
        host.user().answer(Variant(4.5));
        host.user().abortAt(9);
        host.setLanguage("de");
        // The recorder starts here, so its lines cover only the method run that
        // AnswersAsTheRegisteredHostDid compares.
        host.recorder().start();
        auto method = item<IHostMethod>("TrimmCurrOutp1", ItemKind::Method);
        method->GetClass()->SetFlag(1, platform::VTrue);
        method->SetLabel("Trim");
        auto context = host.model()->GetMethodContext(method.get(), "TrimmCurrOutp1");
        context->AddAbortMethod("return_to_normal");
        auto status = newObject<IHostCharArray>(clsid::HostCharArray);
        status->SetSize(3);
        context->SendWithStatus(38, status.get());
        context->PromptForVarValue("Enter", 0, "TAG");
        EXPECT_THROW(context->GetIntValue("CURROUTPADJSEL1"), platform::AutomationError);
    }

    Host host;
    json registered;
    long registeredObjects = 0;
};

TEST_F(HostReset, RestoresTheRegisteredStoreAndFreesTheRest) {
    useEverything();
    // Asserts first, so a useEverything that changed nothing cannot pass the restore check
    // vacuously.
    ASSERT_NE(store(), registered);
    host.reset();
    EXPECT_EQ(store(), registered);
    // Every object made since registration is freed.
    EXPECT_EQ(liveObjects(), registeredObjects);
    EXPECT_FALSE(host.find("late", ItemKind::Variable));
    EXPECT_TRUE(host.find("PV", ItemKind::Collection));
    EXPECT_FALSE(host.raisedError());
    EXPECT_FALSE(host.recorder().on());
    EXPECT_TRUE(host.recorder().lines().empty());
    // Device, user, recorder and language are back to defaults: response code 0, no replies,
    // status 0, no queued answer, no abort at 9, and English picked from "en text|de|de Text".
    EXPECT_EQ(host.device().responseCode(38), 0);
    EXPECT_TRUE(host.device().replies(38, std::nullopt).empty());
    EXPECT_EQ(host.device().status(), 0);
    EXPECT_FALSE(host.user().nextAnswer());
    EXPECT_FALSE(host.user().abortsAt(9));
    EXPECT_EQ(host.model()->GetMethodContext(nullptr, "m")->GetLanguageText("en text|de|de Text"), "en text");
}

// The same calls after a reset make the same calls and leave the same store
// as on the registered host the first time.
TEST_F(HostReset, AnswersAsTheRegisteredHostDid) {
    useEverything();
    // Kept from the first run on the registered host.
    const auto calls = host.recorder().lines();
    const json used = store();
    host.reset();
    useEverything();
    // Equal lines mean object numbering, returned values and the raised error repeat too.
    EXPECT_EQ(host.recorder().lines(), calls);
    EXPECT_EQ(store(), used);
}

// A variable takes back its own type, emptied: also when another variable was
// given it, or a caller changed it through a reference kept from before.
TEST_F(HostReset, EveryVariableGetsItsOwnTypeBack) {
    auto tag = item<IHostVariable>("TAG", ItemKind::Variable);
    auto selection = item<IHostVariable>("CURROUTPADJSEL1", ItemKind::Variable);
    // Both variables share TAG's type before reset, and the shared type is then changed.
    selection->SetType(tag->GetType().get());
    tag->GetType()->SetTypeCode(6);
    host.reset();
    // After reset each has its own type, and each dumps as registered.
    EXPECT_FALSE(platform::sameObject(tag->GetType(), selection->GetType()));
    EXPECT_EQ(dump(tag.get()), registered["items"][0]);
    EXPECT_EQ(dump(selection.get()), registered["items"][1]);

    // Whatever kept holds after the next reset, a change made through it must not show in TAG's
    // dump after the following reset.
    Ref<IHostType> kept = tag->GetType();
    host.reset();
    kept->SetTypeCode(3);
    host.reset();
    EXPECT_EQ(dump(tag.get()), registered["items"][0]);
}

TEST_F(HostReset, ObjectsTheCallerKeepsLiveOn) {
    auto type = newObject<IHostType>(clsid::HostType);
    type->SetTypeCode(4);
    auto tag = item<IHostVariable>("TAG", ItemKind::Variable);
    tag->SetType(type.get());
    host.reset();
    // TAG gets a type other than the caller's, and the caller's object stays alive with code 4.
    EXPECT_FALSE(platform::sameObject(tag->GetType(), type));
    EXPECT_EQ(dump(type.get())["code"], 4);
}

TEST(HostResetUnmarked, IsInvalid) {
    Host host;
    try {
        host.reset();
        FAIL() << "no error";
    } catch (const platform::AutomationError& e) {
        EXPECT_EQ(e.number(), platform::err::InvalidProcedureCall);
    }
}

// ---- errors the host raised ----

// Whether the error being handled is the one the host raised last.
bool raisedByHost(const Host& host) { return std::current_exception() == host.raisedError(); }

TEST(HostRaisedError, TheHostsOwnOperationsOnly) {
    Host host;
    host.setValue("big", Variant(int32_t(70000)));
    host.setValue("text", Variant("abc"));
    auto context = host.model()->GetMethodContext(nullptr, "m");
    auto status = newObject<IHostCharArray>(clsid::HostCharArray);
    status->SetSize(3);
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t number;
    };
    const Case cases[] = {
        {"GetIntValue beyond 16 bits", [&] { context->GetIntValue("big"); }, platform::err::Overflow},
        {"GetIntValue2 of a text", [&] { context->GetIntValue2("text"); }, platform::err::TypeMismatch},
        {"GetFloatValue of a text", [&] { context->GetFloatValue("text"); }, platform::err::TypeMismatch},
        {"GetAt out of range", [&] { status->GetAt(3); }, 9},
        {"GetVariable of no reference", [&] { host.kernel()->GetVariable(nullptr); }, platform::err::ObjectNotSet},
        {"Find of no reference", [&] { host.model()->GetItems()->Find(nullptr); }, platform::err::ObjectNotSet},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const platform::AutomationError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
            // The caught error must be the exact object the host recorded as raised.
            EXPECT_TRUE(raisedByHost(host)) << c.what;
        }
    }
    // The same conversion outside the host, and a copy of the host's error.
    try {
        // The same overflow raised by Variant outside the host is not recorded as the host's.
        host.value("big").toInteger();
        ADD_FAILURE() << "toInteger outside the host: no error";
    } catch (const platform::AutomationError&) {
        EXPECT_FALSE(raisedByHost(host));
    }
    try {
        try {
            context->GetIntValue("big");
            ADD_FAILURE() << "GetIntValue beyond 16 bits: no error";
        } catch (const platform::AutomationError& e) {
            // Rethrowing a copy makes a new exception object, which no longer equals the host's.
            throw platform::AutomationError(e);
        }
    } catch (const platform::AutomationError&) {
        EXPECT_FALSE(raisedByHost(host));
    }
}

TEST(HostAnsweredNothing, TheLastCallOnly) {
    Host host;
    auto variable = registerItem<IHostVariable>(host, clsid::HostVariable, "TAG", ItemKind::Variable);
    auto type = variable->GetType();
    struct Case {
        const char* what;
        std::function<void()> call;
        bool nothing;
    };
    // answeredNothing reflects only the latest call. A setter after a missing entry clears it, and
    // a text getter leaves it false.
    const Case cases[] = {
        {"GetVariable of an unknown name", [&] { host.kernel()->GetVariable(ref("tag", ItemKind::Variable).get()); },
         true},
        {"GetVariable of a registered name", [&] { host.kernel()->GetVariable(ref("TAG", ItemKind::Variable).get()); },
         false},
        {"GetEnumEntry of no entry", [&] { type->GetEnumEntry(1); }, true},
        {"a setter after it", [&] { type->SetTypeCode(6); }, false},
        {"an item view of another kind", [&] { variable->GetItem()->GetMethod(); }, true},
        {"a text", [&] { variable->GetItem()->GetReference()->GetName(); }, false},
    };
    for (const auto& c : cases) {
        // Checked right after each call, so each case depends only on its own call.
        c.call();
        EXPECT_EQ(host.answeredNothing(), c.nothing) << c.what;
    }
}

}  // namespace
}  // namespace hostlib::test
