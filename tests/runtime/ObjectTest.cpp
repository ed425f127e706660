/*
 * Pins down the lifetime, type names and monitor rules that objects of the runtime share, and the
 * helpers built on them: Exception, Synchronized and Ref. Lifetimes are followed through Counted,
 * which reports its destruction into an int of the test, while addRef's return value shows the
 * current count. A new object starts with one reference, owned by its creator, and the tests
 * balance every further one by hand or through a Ref or guard.
 */
#include "ThrownMessage.h"

#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Runnable.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace lang;

namespace {

// Counts its destructions, so that a test sees exactly when an object dies.
class Counted : public Object {
public:
    explicit Counted(int& deaths) : deaths(deaths) {}
    ~Counted() override { ++deaths; }

private:
    // Refers to the test's own variable, which must outlive the object because the destructor
    // writes to it.
    int& deaths;
};


} // namespace

TEST(ObjectTest, LivesUntilTheLastReleaseTakesTheCountBelowOne)
{
    int deaths = 0;
    Counted* object = new Counted(deaths);
    // addRef returns the new count: 1 from creation, now 2. The first release brings it back to 1,
    // the second destroys the object.
    EXPECT_EQ(object->addRef(), 2);
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
}

TEST(ObjectTest, ValueOperationsOfThePlainObject)
{
    Object a;
    Object b;
    EXPECT_EQ(a.hashCode(), 0);
    EXPECT_TRUE(a.equals(&a));
    // Plain objects all hash to 0, so equality goes by identity and not by hash.
    EXPECT_FALSE(a.equals(&b));
    EXPECT_FALSE(a.equals(nullptr));
    EXPECT_STREQ(a.toString().c_str(), "lang.Object");
}

namespace {

class Task : public Object, public Runnable {
public:
    void run() override {}
    bool instanceOf(const char* name) const override
    {
        // Both bases must be asked: Object's answer alone would not cover the name Runnable.
        return isClassName(name, "Task") || Object::instanceOf(name) || Runnable::instanceOf(name);
    }
};

} // namespace

// The text form "lang.Object" is not a class name here, and a null name matches nothing.
TEST(ObjectTest, InstanceOfAnswersTheClassNameChainIgnoringCase)
{
    Object object;
    Exception exception("x");
    Task task;
    struct Case {
        const ObjectI* object;
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {&object, "Object", true},
        {&object, "object", true},
        {&object, "lang.Object", false},
        {&object, "Exception", false},
        {&object, nullptr, false},
        {&exception, "EXCEPTION", true},
        {&exception, "Object", true},
        {&exception, "String", false},
        {&task, "Task", true},
        {&task, "runnable", true},
        {&task, "Object", true},
        {&task, "Thread", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.object->instanceOf(c.name), c.expected) << (c.name ? c.name : "(null)");
}

// Were the two parts to count or lock separately, the mixed calls below would destroy the object
// too early or make unsync throw.
TEST(ObjectTest, OneCountAndOneMonitorWhicheverPartIsHeld)
{
    int deaths = 0;
    struct CountedTask : Counted, Runnable {
        using Counted::Counted;
        void run() override {}
        bool instanceOf(const char* name) const override { return Object::instanceOf(name) || Runnable::instanceOf(name); }
    };
    CountedTask* task = new CountedTask(deaths);
    Runnable* asRunnable = task;
    EXPECT_EQ(asRunnable->addRef(), 2);
    task->release();
    asRunnable->sync();
    task->unsync(); // the same monitor: leaving through the other part is allowed
    // The last release goes through the Runnable part and must still run the destructor of the
    // whole object.
    asRunnable->release();
    EXPECT_EQ(deaths, 1);
}

TEST(ObjectTest, MonitorOperationsWithoutTheMonitorThrowAndChangeNothing)
{
    Object object;
    struct Case {
        const char* expected;
        // Wrapped in a function so that the call happens inside thrownMessage, which catches what
        // it throws.
        std::function<void()> operation;
    };
    const Case cases[] = {
        {"unsync called without sync", [&] { object.unsync(); }},
        {"wait called without sync", [&] { object.wait(1000); }},
        {"notify called without sync", [&] { object.notify(); }},
        {"notify called without sync", [&] { object.notifyAll(); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thrownMessage(c.operation), c.expected);

    // The monitor stays usable: one sync is matched by exactly one unsync.
    object.sync();
    object.unsync();
    EXPECT_EQ(thrownMessage([&] { object.unsync(); }), "unsync called without sync");
}

TEST(ExceptionTest, ThrownAsPointerAndGivesBackItsMessage)
{
    for (const char* message : {"Index out of range", "", "cannot open sprongy.dat"}) {
        try {
            throw new Exception(String(message));
        } catch (Exception* e) {
            // An Exception's text form is its message alone, even when that is empty.
            EXPECT_STREQ(e->toString().c_str(), message);
            EXPECT_TRUE(e->instanceOf("Exception"));
            // The exception is thrown by pointer, so the handler owns its reference and must give
            // it back.
            e->release();
        }
    }
}

TEST(SynchronizedTest, PlainFormHoldsAReferenceForTheBlockHeldFormDoesNot)
{
    int deaths = 0;
    Counted* object = new Counted(deaths);
    {
        Synchronized guard(object);
        // 1 from creation, 1 from the guard, 1 from this call. The held form below adds none, so
        // there the caller must keep the object alive.
        EXPECT_EQ(object->addRef(), 3);
        object->release();
    }
    {
        Synchronized guard(object, true);
        EXPECT_EQ(object->addRef(), 2);
        object->release();
    }
    // Released inside the block, an object guarded by the plain form dies only at its end.
    {
        Synchronized guard(object);
        // Gives up the creator's reference; the guard's is now the last, so the object and its
        // monitor last until the guard is done.
        object->release();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, TakesAndGivesBackReferences)
{
    int deaths = 0;
    Counted* object = new Counted(deaths);
    {
        // adopt takes over the creation reference without adding one; the copy raises the count to
        // 2 and the move leaves it there.
        Ref<Counted> adopted = adopt(object);
        Ref<Object> copy = adopted;     // a second reference
        Ref<Object> moved = std::move(copy);
        EXPECT_FALSE(copy);
        moved = moved.get();            // resetting to the object held keeps it alive
        adopted.reset();
        EXPECT_EQ(deaths, 0);
        // Only moved still holds the object, so 2 proves that neither the move nor the
        // self-assignment leaked or lost a reference.
        EXPECT_EQ(moved->addRef(), 2);
        moved->release();
    }
    EXPECT_EQ(deaths, 1);

    Object* handed;
    {
        Ref<Counted> made = make<Counted>(deaths);
        // The reference leaves with the pointer, so made's destructor releases nothing and the
        // caller must.
        handed = made.detach();
    }
    EXPECT_EQ(deaths, 1);
    handed->release();
    EXPECT_EQ(deaths, 2);
}
