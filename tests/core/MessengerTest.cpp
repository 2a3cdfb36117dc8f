// Tests of the event bus: delivery, listener identity, signatures, misuse reports, re-entrancy, and
// the bus belonging to the current world.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace {

enum class TestState { Menu, PreGameplay, Gameplay };

} // namespace

// The signature texts expected below, such as void(TestState, TestState), take the enum's name
// from here. A specialization has to stand in a namespace that encloses its template, so the
// unnamed namespace is closed before it and opened again after it.
template <>
struct TypeName<TestState> {
    static std::string Get() { return "TestState"; }
};

namespace {

using Calls = std::vector<std::string>;

const char* StateName(TestState state) {
    switch (state) {
        case TestState::Menu:
            return "Menu";
        case TestState::PreGameplay:
            return "PreGameplay";
        case TestState::Gameplay:
            return "Gameplay";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new enumerator has no name here.
    return "?";
}

// A subscriber that writes "<name> <what it got>" for every call.
struct Receiver {
    // Not owned. The recording handlers use it without a check, so it may be null only where no
    // handler runs, as in the test without a world.
    Calls* calls = nullptr;
    std::string name;

    void OnGameStateChange(TestState newState, TestState oldState) {
        calls->push_back(name + " " + StateName(newState) + "<-" + StateName(oldState));
    }
    void OnBallMerged(int value) { calls->push_back(name + " " + std::to_string(value)); }
    void OnOtherMerge(int value) { calls->push_back(name + " other " + std::to_string(value)); }
    // Takes the same arguments as OnGameStateChange but returns int, so the result type is the
    // only difference when the misuse table tries to add it beside a void listener.
    int AnswerState(TestState, TestState) { return 0; }
};

// The bus is the current world's, so a fresh world is a fresh bus.
class MessengerTest : public ::testing::Test {
protected:
    MessengerTest() { FreshWorld(); }

    // Drops each listener and the default mode along with the old world. The reset comes first so
    // that the old world is gone before TestWorldSettings(scratch) is evaluated; emplace alone
    // would evaluate its argument while the old world still lived. It leaves calls as they are, so
    // a test that wants an empty record clears it itself.
    void FreshWorld() {
        world.reset();
        world.emplace(TestWorldSettings(scratch));
    }

    Receiver MakeReceiver(std::string name) { return Receiver{&calls, std::move(name)}; }

    Calls calls;
    ScratchFolder scratch;
    // Declared last, so it is destroyed first, while the scratch folder it was set up with and the
    // call record still exist.
    std::optional<engine::World> world;
};

// A caller that catches std::exception catches both kinds of misuse; a change of base class would
// stop the build here.
static_assert(std::is_base_of_v<std::exception, MessengerInternal::BroadcastException>);
static_assert(std::is_base_of_v<std::exception, MessengerInternal::ListenerException>);

TEST_F(MessengerTest, DeliversTheSameArgumentsToEveryListenerInRegistrationOrder) {
    Receiver a = MakeReceiver("a");
    Receiver b = MakeReceiver("b");
    Messenger<TestState, TestState>::AddListener(Message::PostGameStateChange,
                                                 Listener(&a, &Receiver::OnGameStateChange));
    Messenger<TestState, TestState>::AddListener(Message::PostGameStateChange,
                                                 Listener(&b, &Receiver::OnGameStateChange));

    // Both arguments have the same type, so the compiler could not notice a swap. Two different
    // values make it visible: the new state comes first and the record reads
    // Gameplay<-PreGameplay.
    Messenger<TestState, TestState>::Broadcast(Message::PostGameStateChange, TestState::Gameplay,
                                               TestState::PreGameplay);

    EXPECT_EQ(calls, (Calls{"a Gameplay<-PreGameplay", "b Gameplay<-PreGameplay"}));
}

TEST_F(MessengerTest, EveryArityCarriesItsArguments) {
    struct Subscriber {
        Calls* calls;
        void OnNothing() { calls->push_back("nothing"); }
        void OnName(const std::string& name) { calls->push_back("name " + name); }
        // This handler is const, so Listener has to accept pointers to const member functions as
        // well. std::to_string prints a float with six decimals, which turns 0.5F into 0.500000 in
        // the expected record.
        void OnThree(int x, float y, char z) const {
            calls->push_back("three " + std::to_string(x) + " " + std::to_string(y) + " " + z);
        }
    } subscriber{&calls};

    Messenger<>::AddListener("Nothing", Listener(&subscriber, &Subscriber::OnNothing));
    // A handler taking a const reference still listens to a by-value event.
    Messenger<std::string>::AddListener("Name", Listener(&subscriber, &Subscriber::OnName));
    Messenger<int, float, char>::AddListener("Three", Listener(&subscriber, &Subscriber::OnThree));

    Messenger<>::Broadcast("Nothing");
    // The signature comes from Messenger<std::string> and not from the argument, so the literal
    // reaches the handler as a std::string.
    Messenger<std::string>::Broadcast("Name", "ball");
    Messenger<int, float, char>::Broadcast("Three", 4, 0.5F, 'z');

    EXPECT_EQ(calls, (Calls{"nothing", "name ball", "three 4 0.500000 z"}));
}

TEST_F(MessengerTest, BroadcastOnAnUnknownNameDoesNothingInTheDefaultMode) {
    EXPECT_NO_THROW(Messenger<int>::Broadcast("Unheard", 1));
    EXPECT_NO_THROW(Messenger<>::Broadcast("Unheard", MessengerMode::DONT_REQUIRE_LISTENER));
    // Asking for the list of an unknown name gives an empty list and no exception. It also shows
    // that the two broadcasts above left no listener behind.
    EXPECT_TRUE(MessengerInternal::GetInvocationList<void(int)>("Unheard").empty());
}

// Each misuse raises its own exception and text, and leaves the listener registered before it
// exactly as it was.
TEST_F(MessengerTest, MisuseRaisesItsExceptionAndLeavesTheTableIntact) {
    // The exception type a case must raise. The catch blocks compare it, so the right text on the
    // wrong type still fails.
    enum class Raises { Listener, Broadcast };
    struct Case {
        const char* name;
        // Is given the receiver named "other", which is not the one registered before the misuse.
        std::function<void(Receiver&)> misuse;
        Raises raises;
        std::string text;
    };
    const std::string post(Message::PostGameStateChange);
    const std::vector<Case> cases = {
        {"a required listener on an unknown name",
         [](Receiver&) { Messenger<int>::Broadcast("Unheard", 1, MessengerMode::REQUIRE_LISTENER); },
         Raises::Broadcast, "Broadcasting message Unheard but no listener found."},
        {"a default mode changed to require listeners, read at the call",
         [](Receiver&) {
             // The mode changes after the bus was made and the broadcast names no mode, so the
             // default has to be read at each call. The FreshWorld of the next case puts the
             // default back.
             MessengerInternal::SetDefaultMode(MessengerMode::REQUIRE_LISTENER);
             Messenger<>::Broadcast("Unheard");
         },
         Raises::Broadcast, "Broadcasting message Unheard but no listener found."},
        {"a removal from an unknown name",
         [](Receiver& r) {
             Messenger<int>::RemoveListener("Unheard", Listener(&r, &Receiver::OnBallMerged));
         },
         Raises::Listener,
         "Attempting to remove listener for type Unheard but Messenger doesn't know about this event type."},
        {"a second removal of a name's only listener",
         [](Receiver& r) {
             // The first removal takes the only listener and the name's entry with it. The second
             // therefore fails exactly like a removal from a name that was never used, instead of
             // being ignored as an unmatched listener.
             Messenger<int>::AddListener(Message::OnBallMerged, Listener(&r, &Receiver::OnBallMerged));
             Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&r, &Receiver::OnBallMerged));
             Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&r, &Receiver::OnBallMerged));
         },
         Raises::Listener,
         "Attempting to remove listener for type OnBallMerged but Messenger doesn't know about this event "
         "type."},
        {"an added listener with other argument types",
         [](Receiver& r) {
             // The listener registered before the misuse has fixed the name's signature as
             // void(TestState, TestState), so one taking an int is refused.
             Messenger<int>::AddListener(Message::PostGameStateChange, Listener(&r, &Receiver::OnBallMerged));
         },
         Raises::Listener,
         "Attempting to add listener with inconsistent signature for event type PostGameStateChange. Current "
         "listeners have type void(TestState, TestState) and listener being added has type void(int)"},
        {"an added listener with a result",
         [](Receiver& r) {
             // The argument types agree here and only the result differs: int(TestState,
             // TestState) against void(TestState, TestState). The result type is thus part of the
             // signature.
             Messenger<TestState, TestState>::AddListener(Message::PostGameStateChange,
                                                          Listener(&r, &Receiver::AnswerState));
         },
         Raises::Listener,
         "Attempting to add listener with inconsistent signature for event type PostGameStateChange. Current "
         "listeners have type void(TestState, TestState) and listener being added has type int(TestState, "
         "TestState)"},
        {"a removed listener with other argument types",
         [](Receiver& r) {
             // A different signature raises even though no such listener is registered. With a
             // matching signature, removing a listener that was not added is silently ignored, as
             // a later test shows.
             Messenger<int>::RemoveListener(Message::PostGameStateChange,
                                            Listener(&r, &Receiver::OnBallMerged));
         },
         Raises::Listener,
         "Attempting to remove listener with inconsistent signature for event type PostGameStateChange. "
         "Current "
         "listeners have type void(TestState, TestState) and listener being removed has type void(int)"},
        {"a broadcast with other argument types",
         [](Receiver&) { Messenger<int>::Broadcast(Message::PostGameStateChange, 3); }, Raises::Broadcast,
         "Broadcasting message PostGameStateChange but listeners have a different signature than the "
         "broadcaster."},
        {"a result broadcast to listeners without result",
         [](Receiver&) {
             // The explicit <int> asks each listener for an int, and the last argument is the
             // callback that would receive it. The registered listener returns void, so the
             // broadcast is refused before the listener is called.
             Messenger<TestState, TestState>::Broadcast<int>(
                 Message::PostGameStateChange, TestState::Gameplay, TestState::Menu, [](int) {});
         },
         Raises::Broadcast,
         "Broadcasting message PostGameStateChange but listeners have a different signature than the "
         "broadcaster."},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own bus, since one of them sets REQUIRE_LISTENER and another could
        // leave listeners behind. The old world goes before calls is cleared and the receivers of
        // this pass are made.
        FreshWorld();
        calls.clear();
        Receiver registered = MakeReceiver("registered");
        Receiver other = MakeReceiver("other");
        Messenger<TestState, TestState>::AddListener(Message::PostGameStateChange,
                                                     Listener(&registered, &Receiver::OnGameStateChange));

        try {
            c.misuse(other);
            // Reached only when the misuse returns normally. ADD_FAILURE records the failure
            // without leaving the test, so the check of the table below still runs.
            ADD_FAILURE() << "nothing was raised";
        } catch (const MessengerInternal::ListenerException& e) {
            EXPECT_EQ(c.raises, Raises::Listener);
            // c.text is a std::string, so this compares the characters and not two pointers.
            EXPECT_EQ(e.what(), c.text);
        } catch (const MessengerInternal::BroadcastException& e) {
            EXPECT_EQ(c.raises, Raises::Broadcast);
            EXPECT_EQ(e.what(), c.text);
        }

        EXPECT_TRUE(calls.empty()) << "a listener was called by a refused operation";
        // Exactly one record proves two things: the misuse did not remove the registered listener,
        // and it did not register a second one. The broadcast also passes in the case that left
        // REQUIRE_LISTENER on, because the name has a listener.
        Messenger<TestState, TestState>::Broadcast(Message::PostGameStateChange, TestState::Gameplay,
                                                   TestState::Menu);
        EXPECT_EQ(calls, Calls{"registered Gameplay<-Menu"});
    }
}

TEST_F(MessengerTest, RemovingTheLastListenerForgetsTheNameAndItsSignature) {
    Receiver a = MakeReceiver("a");
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));

    // REQUIRE_LISTENER is needed to see that the entry is gone, because in the default mode a
    // broadcast on a name without listeners returns quietly.
    EXPECT_THROW(Messenger<int>::Broadcast(Message::OnBallMerged, 4, MessengerMode::REQUIRE_LISTENER),
                 MessengerInternal::BroadcastException);
    // With the entry gone, the next first listener fixes a new signature.
    Messenger<TestState, TestState>::AddListener(Message::OnBallMerged,
                                                 Listener(&a, &Receiver::OnGameStateChange));
    Messenger<TestState, TestState>::Broadcast(Message::OnBallMerged, TestState::Menu, TestState::Menu);
    EXPECT_EQ(calls, Calls{"a Menu<-Menu"});
}

// Unrelated to Receiver at offset 0, so a Derived* and a Receiver* to the same object differ.
struct Padding {
    // The virtual destructor and the data member give this base a size of its own. An empty base
    // could share its address with Receiver, and the two pointers would then no longer differ.
    virtual ~Padding() = default;
    long long pad = 0;
};
struct DerivedReceiver : Padding, Receiver {};

// Both free handlers have the same signature and an empty body, so only which function was passed
// can tell their listeners apart.
void FreeMergeHandler(int) {}
void OtherFreeMergeHandler(int) {}

TEST_F(MessengerTest, AFreshListenerRemovesOnlyTheOneWithTheSameReceiverAndHandler) {
    Receiver a = MakeReceiver("a");
    Receiver b = MakeReceiver("b");
    // Listener(&derived, &Receiver::OnBallMerged) is handed a DerivedReceiver*, whose address
    // differs from that of the Receiver inside it. The case that removes through a Receiver* still
    // expects a match, so the pointer has to be converted to the handler's class before it is
    // stored or compared.
    DerivedReceiver derived;
    derived.calls = &calls;
    derived.name = "derived";
    Calls* const log = &calls;
    // Two lambdas cannot be compared, so a listener made from one is identified by the receiver
    // and key given with it. keyed(&a, "merge") called twice makes two separate closures that
    // still count as the same listener, while changing either the receiver or the key breaks the
    // match.
    const auto keyed = [log](const void* receiver, const std::string& key) {
        return Listener<void(int)>(receiver, key, [log, key](int) { log->push_back("keyed " + key); });
    };

    struct Case {
        const char* name;
        Listener<void(int)> added;
        Listener<void(int)> removed;
        bool removes;
    };
    const std::vector<Case> cases = {
        {"same object and handler", Listener(&a, &Receiver::OnBallMerged),
         Listener(&a, &Receiver::OnBallMerged), true},
        {"another object", Listener(&a, &Receiver::OnBallMerged), Listener(&b, &Receiver::OnBallMerged),
         false},
        {"another handler of the same object", Listener(&a, &Receiver::OnBallMerged),
         Listener(&a, &Receiver::OnOtherMerge), false},
        {"a derived pointer, then a base pointer", Listener(&derived, &Receiver::OnBallMerged),
         Listener(static_cast<Receiver*>(&derived), &Receiver::OnBallMerged), true},
        {"the same free function", Listener(&FreeMergeHandler), Listener(&FreeMergeHandler), true},
        {"another free function", Listener(&FreeMergeHandler), Listener(&OtherFreeMergeHandler), false},
        {"the same receiver and key", keyed(&a, "merge"), keyed(&a, "merge"), true},
        {"another key", keyed(&a, "merge"), keyed(&a, "split"), false},
        {"another receiver with the key", keyed(&a, "merge"), keyed(&b, "merge"), false},
        {"a member handler, then a key", Listener(&a, &Receiver::OnBallMerged), keyed(&a, "OnBallMerged"),
         false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshWorld();
        Messenger<int>::AddListener(Message::OnBallMerged, c.added);
        // Both listeners take an int and return nothing, so an unmatched pair is no misuse: the
        // call returns without an exception and leaves the added listener in place.
        Messenger<int>::RemoveListener(Message::OnBallMerged, c.removed);
        // A match removes the only listener and its entry, and the list of an unknown name is
        // empty, hence 0. Without a match the one added listener remains.
        EXPECT_EQ(MessengerInternal::GetInvocationList<void(int)>(Message::OnBallMerged).size(),
                  c.removes ? 0U : 1U);
    }
}

TEST_F(MessengerTest, TheSameListenerTwiceIsCalledTwiceAndRemovalTakesTheLatest) {
    Receiver a = MakeReceiver("a");
    Receiver b = MakeReceiver("b");
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&b, &Receiver::OnBallMerged));
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));

    Messenger<int>::Broadcast(Message::OnBallMerged, 1);
    // The list is a, b, a, and the search takes the last match, which leaves a, b. That is why the
    // next broadcast records "a 2" before "b 2"; taking the first match would leave b, a and
    // reverse them.
    Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::Broadcast(Message::OnBallMerged, 2);
    // One registration of a is left from the two, and this takes it. Each removal undoes a single
    // AddListener.
    Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::Broadcast(Message::OnBallMerged, 3);

    EXPECT_EQ(calls, (Calls{"a 1", "b 1", "a 1", "a 2", "b 2", "b 3"}));
}

TEST_F(MessengerTest, RemovingAListenerThatWasNeverAddedChangesNothing) {
    Receiver a = MakeReceiver("a");
    Receiver stranger = MakeReceiver("stranger");
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));

    // The name is known and the signature agrees, so this is not refused the way a removal from an
    // unknown name is.
    EXPECT_NO_THROW(
        Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&stranger, &Receiver::OnBallMerged)));
    Messenger<int>::Broadcast(Message::OnBallMerged, 8);
    EXPECT_EQ(calls, Calls{"a 8"});
}

// A, B and C listen in that order; B does something to the bus the first time it is called.
TEST_F(MessengerTest, ABroadcastWalksTheListenersItStartedWith) {
    Calls* const log = &calls;
    // Its value is not used; its address is the receiver that, together with a name, identifies
    // each recorder.
    int token = 0;
    // Listeners made with the same name are the same to the bus, whatever their action. So
    // recorder("B"), built afresh inside a case without an action, removes the registered B that
    // carries one.
    const auto recorder = [log, &token](const std::string& name, const std::function<void()>& action = {}) {
        return Listener<void(int)>(&token, name, [log, name, action](int) {
            // Recorded before the action runs, so a B that throws still appears in the first list.
            log->push_back(name);
            if (action) {
                action();
            }
        });
    };
    const auto inner = Listener<void()>(&token, "inner", [log] { log->push_back("inner"); });

    struct Case {
        const char* name;
        std::function<void()> duringB;
        // The two lists tell when a change takes effect: this one is the walk during which B acts,
        // the next is a later broadcast on the same bus.
        Calls firstBroadcast;
        Calls secondBroadcast;
        bool firstRaises = false;
    };
    // Adding and removing show up in the second list and not in the first. C, removed by B just
    // before its turn, is still called once, and D, added during the walk, waits for the next
    // broadcast.
    const std::vector<Case> cases = {
        {"B removes C",
         [&] { Messenger<int>::RemoveListener(Message::OnBallMerged, recorder("C")); },
         {"A", "B", "C"},
         {"A", "B"}},
        {"B adds D",
         [&] { Messenger<int>::AddListener(Message::OnBallMerged, recorder("D")); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
        {"B removes itself",
         [&] { Messenger<int>::RemoveListener(Message::OnBallMerged, recorder("B")); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"B broadcasts another event",
         [] { Messenger<>::Broadcast("Inner"); },
         {"A", "B", "inner", "C"},
         {"A", "B", "C"}},
        {"B raises", [] { throw std::runtime_error("B failed"); }, {"A", "B"}, {"A", "B", "C"}, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshWorld();
        Messenger<>::AddListener("Inner", inner);
        bool acted = false;
        const auto once = [&] {
            // std::exchange sets the flag and returns its old value, so B acts on its first call
            // and only records on later ones. The flag is set before the action, so it also holds
            // when the action throws; otherwise B would raise again in the second broadcast.
            if (!std::exchange(acted, true)) {
                c.duringB();
            }
        };
        Messenger<int>::AddListener(Message::OnBallMerged, recorder("A"));
        Messenger<int>::AddListener(Message::OnBallMerged, recorder("B", once));
        Messenger<int>::AddListener(Message::OnBallMerged, recorder("C"));

        calls.clear();
        // B's exception leaves Broadcast unchanged in type, and C is not called. The second
        // broadcast then reaches A, B and C, so the interrupted walk has not harmed the list.
        if (c.firstRaises) {
            EXPECT_THROW(Messenger<int>::Broadcast(Message::OnBallMerged, 1), std::runtime_error);
        } else {
            Messenger<int>::Broadcast(Message::OnBallMerged, 1);
        }
        EXPECT_EQ(calls, c.firstBroadcast);

        calls.clear();
        Messenger<int>::Broadcast(Message::OnBallMerged, 2);
        EXPECT_EQ(calls, c.secondBroadcast);
    }
}

// The same event broadcast again from inside one of its listeners, and changes made during both
// walks: each walk calls exactly the listeners there were when it began, and what was removed while
// any walk was under way is gone for the next broadcast, even when a listener raised.
TEST_F(MessengerTest, ABroadcastInsideItselfWalksItsOwnListeners) {
    Calls* const log = &calls;
    int token = 0;
    const auto recorder = [log, &token](const std::string& name, const std::function<void()>& action = {}) {
        return Listener<void(int)>(&token, name, [log, name, action](int value) {
            // The number shows which broadcast made the call: 1 is the outer one, 2 the one made
            // from inside B, and 3 the one after both have ended.
            log->push_back(name + std::to_string(value));
            if (action) {
                action();
            }
        });
    };
    const auto remove = [&](const std::string& name) {
        // Matches by name, so it takes the latest registration of that name even though the fresh
        // recorder has no action.
        Messenger<int>::RemoveListener(Message::OnBallMerged, recorder(name));
    };
    const auto again = [] { Messenger<int>::Broadcast(Message::OnBallMerged, 2); };

    struct Case {
        const char* name;
        Calls registered; // "B" acts the first time it is called
        std::function<void()> duringB;
        Calls firstBroadcast;
        Calls nextBroadcast;
        bool firstRaises = false;
    };
    const std::vector<Case> cases = {
        {"B removes C, then broadcasts again",
         {"A", "B", "C"},
         [&] {
             // The outer walk began with A, B, C. The nested one begins after the removal and
             // records A2, B2; then the outer walk resumes and still calls C, giving C1.
             remove("C");
             again();
         },
         {"A1", "B1", "A2", "B2", "C1"},
         {"A3", "B3"}},
        {"B adds D, then broadcasts again",
         {"A", "B", "C"},
         [&] {
             // D is in the list when the nested walk begins, so D2 is recorded. The outer walk
             // began before D was added, so it ends with C1 and no D1 follows.
             Messenger<int>::AddListener(Message::OnBallMerged, recorder("D"));
             again();
         },
         {"A1", "B1", "A2", "B2", "C2", "D2", "C1"},
         {"A3", "B3", "C3", "D3"}},
        {"B broadcasts again, then removes A and C",
         {"A", "B", "C"},
         [&] {
             // The nested walk is over before the removals, so it still reaches C. Its end must
             // not settle changes for the outer walk, which goes on to C1 although C has just been
             // removed.
             again();
             remove("A");
             remove("C");
         },
         {"A1", "B1", "A2", "B2", "C2", "C1"},
         {"B3"}},
        {"B removes both registrations of A",
         {"A", "B", "A", "C"},
         [&] {
             // The first call takes the A after B and the second the A before it. Removing an
             // entry the walk has already passed must not shift its position: the later A and C
             // are still called, once each.
             remove("A");
             remove("A");
         },
         {"A1", "B1", "A1", "C1"},
         {"B3", "C3"}},
        {"B removes C, then raises",
         {"A", "B", "C"},
         [&] {
             // The exception ends the walk before C, yet the removal must last, so the next
             // broadcast records A3 and B3.
             remove("C");
             throw std::runtime_error("B failed");
         },
         {"A1", "B1"},
         {"A3", "B3"},
         true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshWorld();
        bool acted = false;
        for (const std::string& name : c.registered) {
            if (name == "B") {
                Messenger<int>::AddListener(Message::OnBallMerged, recorder(name, [&] {
                                                // The flag is already true when duringB broadcasts
                                                // again, so the nested call of B only records.
                                                // Setting it after the action would let B broadcast
                                                // from inside itself without end.
                                                if (!std::exchange(acted, true)) {
                                                    c.duringB();
                                                }
                                            }));
            } else {
                Messenger<int>::AddListener(Message::OnBallMerged, recorder(name));
            }
        }

        calls.clear();
        if (c.firstRaises) {
            EXPECT_THROW(Messenger<int>::Broadcast(Message::OnBallMerged, 1), std::runtime_error);
        } else {
            Messenger<int>::Broadcast(Message::OnBallMerged, 1);
        }
        EXPECT_EQ(calls, c.firstBroadcast);

        calls.clear();
        Messenger<int>::Broadcast(Message::OnBallMerged, 3);
        EXPECT_EQ(calls, c.nextBroadcast);
    }
}

// When a listener removes every listener of its event and gives the name listeners of another
// signature, the walk under way still calls the old ones with the old arguments, and the name then
// belongs to the new signature alone.
TEST_F(MessengerTest, ANameEmptiedDuringABroadcastTakesANewSignature) {
    Receiver a = MakeReceiver("a");
    Receiver b = MakeReceiver("b");
    Receiver fresh = MakeReceiver("fresh");
    struct Switcher {
        Receiver* a;
        Receiver* b;
        Receiver* fresh;
        // Removes all three int listeners, itself included, while it is being called. The order
        // matters: only when the last is gone is the void(int) signature forgotten, and an
        // AddListener for two TestState arguments made earlier would raise a ListenerException.
        void OnBallMerged(int) {
            Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(a, &Receiver::OnBallMerged));
            Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(this, &Switcher::OnBallMerged));
            Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(b, &Receiver::OnBallMerged));
            Messenger<TestState, TestState>::AddListener(Message::OnBallMerged,
                                                         Listener(fresh, &Receiver::OnGameStateChange));
        }
    } switcher{&a, &b, &fresh};
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&switcher, &Switcher::OnBallMerged));
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&b, &Receiver::OnBallMerged));

    // The switcher runs between a and b. b has been removed by the time its turn comes but still
    // gets the 5, while fresh, which takes other arguments, is left out of this walk.
    Messenger<int>::Broadcast(Message::OnBallMerged, 5);
    EXPECT_EQ(calls, (Calls{"a 5", "b 5"}));

    // Raises even in the default mode: the name has a listener again, but of another signature.
    // Only a name without listeners is passed over quietly.
    EXPECT_THROW(Messenger<int>::Broadcast(Message::OnBallMerged, 6), MessengerInternal::BroadcastException);
    Messenger<TestState, TestState>::Broadcast(Message::OnBallMerged, TestState::Gameplay, TestState::Menu);
    EXPECT_EQ(calls, (Calls{"a 5", "b 5", "fresh Gameplay<-Menu"}));
    EXPECT_TRUE(
        (MessengerInternal::GetInvocationList<void(TestState, TestState)>(Message::OnBallMerged).size() ==
         1U));
}

// A call site may look its event up once: the event and its name reach the same list, in whichever
// world is current, and the same text always gives the same event.
TEST_F(MessengerTest, AnEventMadeOnceIsTheSameAsItsName) {
    const MessengerEvent merged(Message::OnBallMerged);
    EXPECT_EQ(merged.Name(), Message::OnBallMerged);
    // Made from a separate std::string, so the index follows from the text and not from the
    // address of the characters. The trailing space on the next line is enough for another event.
    EXPECT_EQ(MessengerEvent(std::string(Message::OnBallMerged)).Index(), merged.Index());
    EXPECT_NE(MessengerEvent("OnBallMerged ").Index(), merged.Index());

    Receiver a = MakeReceiver("a");
    Receiver b = MakeReceiver("b");
    Messenger<int>::AddListener(merged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&b, &Receiver::OnBallMerged));
    Messenger<int>::Broadcast(merged, 1);
    // a was added through the event and is removed by name, and b the other way round, so both
    // forms have to reach the same list.
    Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::Broadcast(merged, 2, MessengerMode::REQUIRE_LISTENER);
    Messenger<int>::RemoveListener(merged, Listener(&b, &Receiver::OnBallMerged));
    try {
        // The event object remains usable after its last listener has gone. It then behaves like
        // an unknown name, and the message quotes the text it was made from.
        Messenger<int>::Broadcast(merged, 3, MessengerMode::REQUIRE_LISTENER);
        ADD_FAILURE() << "nothing was raised";
    } catch (const MessengerInternal::BroadcastException& e) {
        EXPECT_STREQ(e.what(), "Broadcasting message OnBallMerged but no listener found.");
    }
    EXPECT_EQ(calls, (Calls{"a 1", "b 1", "b 2"}));

    FreshWorld();
    // The event was made while the previous world was current. It still leads to the same name in
    // the new world's bus, so its index cannot depend on the world it was made in.
    Messenger<int>::AddListener(merged, Listener(&a, &Receiver::OnBallMerged));
    Messenger<int>::Broadcast(Message::OnBallMerged, 4);
    EXPECT_EQ(calls.back(), "a 4");
}

TEST_F(MessengerTest, AnInvocationListIsACopyThatOutlivesRemoval) {
    Receiver a = MakeReceiver("a");
    Receiver b = MakeReceiver("b");
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));

    const auto snapshot = MessengerInternal::GetInvocationList<void(int)>(Message::OnBallMerged);
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&b, &Receiver::OnBallMerged));
    Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));

    ASSERT_EQ(snapshot.size(), 1U);
    // The copy was taken when a was the only listener, so it contains neither b's arrival nor a's
    // removal. Calling its entry still reaches a, which has to be alive at that moment.
    snapshot.front()(16);
    EXPECT_EQ(calls, Calls{"a 16"});
}

TEST_F(MessengerTest, AResultBroadcastHandsEachResultOnBeforeTheNextListener) {
    struct Answerer {
        Calls* calls;
        int value;
        int Answer(int question) {
            calls->push_back("listener " + std::to_string(value));
            return value * question;
        }
    };
    Answerer one{&calls, 1};
    Answerer two{&calls, 2};
    Messenger<int>::AddListener("Ask", Listener(&one, &Answerer::Answer));
    Messenger<int>::AddListener("Ask", Listener(&two, &Answerer::Answer));

    // The <int> names the result type, and the lambda receives each answer: 1 * 1 = 1, then 2 * 1
    // = 2. Collecting the answers first would record both listeners before the first returnCall.
    Messenger<int>::Broadcast<int>(
        "Ask", 1, [this](int result) { calls.push_back("returnCall " + std::to_string(result)); });

    EXPECT_EQ(calls, (Calls{"listener 1", "returnCall 1", "listener 2", "returnCall 2"}));
    // A broadcast without result does not reach result listeners.
    EXPECT_THROW(Messenger<int>::Broadcast("Ask", 1), MessengerInternal::BroadcastException);
}

// A world made while another is current (a replay inside a run, say) has a bus of its own: neither
// hears the other's broadcasts, and each keeps its own default mode and signatures.
TEST_F(MessengerTest, TwoWorldsDoNotHearEachOthersBroadcasts) {
    Receiver outer = MakeReceiver("outer");
    Receiver inner = MakeReceiver("inner");
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&outer, &Receiver::OnBallMerged));
    // Set on the outer world alone, so the inner world must start with the default mode, and this
    // one must be back once the inner world has ended.
    MessengerInternal::SetDefaultMode(MessengerMode::REQUIRE_LISTENER);
    {
        ScratchFolder innerScratch;
        engine::World innerWorld(TestWorldSettings(innerScratch));
        EXPECT_EQ(MessengerInternal::DefaultMode(), MessengerMode::DONT_REQUIRE_LISTENER);
        // Finds no listener in the inner world and does not fall back on the outer one, so "outer
        // 1" is missing from the record.
        Messenger<int>::Broadcast(Message::OnBallMerged, 1);
        EXPECT_TRUE(MessengerInternal::GetInvocationList<void(int)>(Message::OnBallMerged).empty());
        // The name is free here: its first listener fixes another signature.
        Messenger<TestState, TestState>::AddListener(Message::OnBallMerged,
                                                     Listener(&inner, &Receiver::OnGameStateChange));
        Messenger<TestState, TestState>::Broadcast(Message::OnBallMerged, TestState::Menu,
                                                   TestState::Gameplay);
    }
    // The inner world ended with the block and the outer bus is current again. Its listener still
    // takes an int, although the inner world gave the same name another signature.
    Messenger<int>::Broadcast(Message::OnBallMerged, 2);
    // Shows that the outer world's REQUIRE_LISTENER survived; in the default mode this broadcast
    // would pass quietly.
    EXPECT_THROW(Messenger<>::Broadcast("Unheard"), MessengerInternal::BroadcastException);

    EXPECT_EQ(calls, (Calls{"inner Menu<-Gameplay", "outer 2"}));
}

TEST_F(MessengerTest, AWorldsListenersAndModeEndWithIt) {
    Receiver a = MakeReceiver("a");
    Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
    MessengerInternal::SetDefaultMode(MessengerMode::REQUIRE_LISTENER);

    FreshWorld();

    EXPECT_EQ(MessengerInternal::DefaultMode(), MessengerMode::DONT_REQUIRE_LISTENER);
    // Had the mode been carried over, this would raise; had the listener been, calls would hold "a
    // 1".
    Messenger<int>::Broadcast(Message::OnBallMerged, 1);
    EXPECT_TRUE(calls.empty());
}

// With no world there is no bus: broadcasts find nobody, and what would be lost is refused.
TEST(MessengerWithoutWorld, BroadcastsFindNobodyAndChangesAreRefused) {
    // A plain TEST is used because the MessengerTest fixture makes a world in its constructor. The
    // ASSERT ends the test here if a world still exists, since every check below depends on there
    // being none.
    ASSERT_FALSE(engine::World::exists());
    Receiver a{nullptr, "a"};

    // Without a bus a broadcast acts as it does on an unknown name: quiet in the default mode, an
    // exception when a listener is required.
    EXPECT_NO_THROW(Messenger<int>::Broadcast(Message::OnBallMerged, 1));
    EXPECT_THROW(Messenger<int>::Broadcast(Message::OnBallMerged, 1, MessengerMode::REQUIRE_LISTENER),
                 MessengerInternal::BroadcastException);
    EXPECT_TRUE(MessengerInternal::GetInvocationList<void(int)>(Message::OnBallMerged).empty());
    EXPECT_EQ(MessengerInternal::DefaultMode(), MessengerMode::DONT_REQUIRE_LISTENER);

    try {
        Messenger<int>::AddListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged));
        ADD_FAILURE() << "a listener was taken with no world";
    } catch (const MessengerInternal::ListenerException& e) {
        EXPECT_STREQ(e.what(),
                     "Attempting to add listener for event type OnBallMerged but no engine world exists.");
    }
    EXPECT_THROW(Messenger<int>::RemoveListener(Message::OnBallMerged, Listener(&a, &Receiver::OnBallMerged)),
                 MessengerInternal::ListenerException);
    // Reading the mode without a world gives the default, but setting it is refused. This is a
    // std::logic_error, while the refused listener changes above raise a ListenerException.
    EXPECT_THROW(MessengerInternal::SetDefaultMode(MessengerMode::REQUIRE_LISTENER), std::logic_error);
}

} // namespace
