/*
 * Checks how Vector behaves at its edges: refused indices, growth, the element window sliding
 * within its block, reference counts and search by equality. Several tests run the same operations
 * on a Vector and on a plain std::vector of pointers and compare order and capacity. Elements are
 * mostly CountedObjects, whose count starts at 1 and shows what the Vector holds. Those on the
 * stack are declared before the Vector, so they outlive the references it keeps.
 */
#include "CountedObject.h"
#include "ThrownMessage.h"

#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/Vector.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace lang;

namespace {

// A Vector of n fresh objects, with the objects kept alive by the test.
struct Filled {
    // The default capacity of 10 is what the window tests count on: Filled(10) starts with a full
    // block and Filled(5) with half of one.
    explicit Filled(int n, int capacity = 10) : vector(make<Vector>(capacity))
    {
        for (int i = 0; i < n; ++i) {
            objects.push_back(make<CountedObject>());
            vector->addElement(objects.back().get());
        }
    }
    std::vector<Object*> contents()
    {
        std::vector<Object*> out;
        for (int i = 0; i < vector->size(); ++i)
            out.push_back(vector->elementAt(i));
        return out;
    }
    Ref<Vector> vector;
    // Keeps one reference per object besides the Vector's, so an element a test removes stays
    // alive and pointers copied by contents() stay valid.
    std::vector<Ref<CountedObject>> objects;
};

} // namespace

TEST(VectorTest, IndicesOutsideTheElementsThrow)
{
    CountedObject extra; // outlives the Vector, which holds a reference to it
    Filled filled(3);
    Vector& v = *filled.vector;
    struct Case {
        std::function<void()> operation;
        const char* message;
    };
    const Case cases[] = {
        {[&] { v.elementAt(-1); }, "Index out of range"},
        {[&] { v.elementAt(3); }, "Index out of range"},
        {[&] { v.removeElementAt(3); }, "Index out of range"},
        {[&] { v.removeElementAt(-1); }, "Index out of range"},
        {[&] { v.insertElementAt(&extra, 4); }, "Index out of bounds"},
        {[&] { v.insertElementAt(&extra, -1); }, "Index out of bounds"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thrownMessage(c.operation), c.message);
    EXPECT_EQ(v.size(), 3);
    // A refused insert must not leave a reference behind, so the count is still the object's own
    // 1.
    EXPECT_EQ(extra.references(), 1);
    // A negative capacity has to throw, but the wording is left open: anything other than the
    // nothing-thrown text passes.
    EXPECT_NE(thrownMessage([] { Vector(-1); }), "(nothing thrown)");

    v.insertElementAt(&extra, 3); // at the end: appends
    EXPECT_EQ(v.elementAt(3), &extra);
}

TEST(VectorTest, GrowsByHalfAndByOneFromSmallSizes)
{
    struct Case {
        int initial;
        std::vector<int> capacities; // after each growth
    };
    // Growth adds half the capacity, rounded down, and at least 1: 10 + 5 = 15, 15 + 7 = 22, 22 +
    // 11 = 33. From 1 the half is 0, so the minimum gives 2.
    const Case cases[] = {{10, {15, 22, 33, 49, 73}}, {0, {1, 2, 3, 4, 6}}};
    for (const Case& c : cases) {
        Vector v(c.initial);
        std::vector<int> seen;
        int last = v.capacity();
        while (seen.size() < c.capacities.size()) {
            v.addElement(nullptr);
            // Records a capacity only when it changes; the appends that merely fill the block
            // leave no trace in seen.
            if (v.capacity() != last)
                seen.push_back(last = v.capacity());
        }
        EXPECT_EQ(seen, c.capacities) << "from " << c.initial;
    }
    Vector v;
    for (int i = 0; i < 11; ++i)
        v.addElement(nullptr);
    // The eleventh append made the block grow to 15, which shows that a default Vector starts with
    // room for 10.
    EXPECT_EQ(v.capacity(), 15);
}

// A removal at the front leaves room there; appending then uses up the block's end and
// moves the window back to the start instead of growing.
TEST(VectorTest, AppendingReusesRoomLeftAtTheFront)
{
    CountedObject more[6];
    Filled filled(5);
    std::vector<Object*> expected = filled.contents();
    filled.vector->removeElementAt(0);
    expected.erase(expected.begin());
    // After the removal the four elements end one slot past the middle, leaving five free slots
    // behind them. The first five appends use those, and the sixth fits only because the slot at
    // the front is reclaimed.
    for (int i = 0; i < 6; ++i) {
        filled.vector->addElement(&more[i]);
        expected.push_back(&more[i]);
    }
    EXPECT_EQ(filled.vector->capacity(), 10);
    EXPECT_EQ(filled.contents(), expected);
    // Now all ten slots are taken, so this append has to grow the block.
    filled.vector->addElement(nullptr);
    EXPECT_EQ(filled.vector->capacity(), 15);
}

TEST(VectorTest, InsertingBehindWhenTheWindowEndsAtTheBlockEnd)
{
    CountedObject inserted;
    Filled filled(10);
    filled.vector->removeElementAt(0);
    filled.vector->removeElementAt(0);
    std::vector<Object*> expected = filled.contents();
    // Eight elements occupy the last eight of ten slots. Index 6 has two elements behind it but no
    // free slot there, so the room must come from the front, without growth.
    filled.vector->insertElementAt(&inserted, 6);
    expected.insert(expected.begin() + 6, &inserted);
    EXPECT_EQ(filled.contents(), expected);
    EXPECT_EQ(filled.vector->capacity(), 10);
}

// Random inserts and removals everywhere, against a plain list: every way the window can
// move must keep the order.
TEST(VectorTest, KeepsOrderThroughAnyMixOfInsertsAndRemovals)
{
    // The fixed seed repeats the same sequence on each run, so a failing step number can be
    // reproduced.
    std::mt19937 generator(7);
    CountedObject pool[40];
    Vector v(4);
    std::vector<Object*> model;
    for (int step = 0; step < 5000; ++step) {
        const int choice = std::uniform_int_distribution<int>(0, 9)(generator);
        // About half the steps insert and half remove, which keeps the list short and often near
        // empty. An empty model forces an insert, so the removal branch can rely on at least one
        // element.
        if (choice < 5 || model.empty()) {
            // The upper bound is the size itself, because inserting at the end is allowed; the
            // removal below stops at size - 1.
            const int at = std::uniform_int_distribution<int>(0, static_cast<int>(model.size()))(generator);
            Object* o = &pool[std::uniform_int_distribution<int>(0, 39)(generator)];
            if (choice == 0) {
                v.addElement(o);
                model.push_back(o);
            } else {
                v.insertElementAt(o, at);
                model.insert(model.begin() + at, o);
            }
        } else {
            const int at = std::uniform_int_distribution<int>(0, static_cast<int>(model.size()) - 1)(generator);
            v.removeElementAt(at);
            model.erase(model.begin() + at);
        }
        // ASSERT ends the test at the first difference, since later steps would only repeat the
        // same damage.
        ASSERT_EQ(v.size(), static_cast<int>(model.size()));
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_EQ(v.elementAt(static_cast<int>(i)), model[i]) << "step " << step << " index " << i;
    }
    // The same object may sit in several slots. Each slot must count for one reference on top of
    // the object's own, so three slots mean a count of 4.
    for (CountedObject& o : pool) {
        int held = 0;
        for (Object* m : model)
            held += m == &o;
        EXPECT_EQ(o.references(), 1 + held);
    }
}

TEST(VectorTest, HoldsAReferenceToEachElementUntilRemoved)
{
    CountedObject a;
    CountedObject b;
    {
        Vector v;
        v.addElement(&a);
        v.addElement(&a);
        v.insertElementAt(&b, 0);
        v.addElement(nullptr);
        EXPECT_EQ(a.references(), 3);
        EXPECT_EQ(b.references(), 2);
        // The order here is b, a, a, null, so index 1 takes out one of the two entries for a and
        // the other keeps its reference.
        v.removeElementAt(1);
        EXPECT_EQ(a.references(), 2);
        v.removeAllElements();
        EXPECT_EQ(v.size(), 0);
        EXPECT_EQ(a.references(), 1);
        EXPECT_EQ(b.references(), 1);
        // Leaves an element in place at the end of the scope, so that the destructor's release is
        // checked too.
        v.addElement(&b);
    }
    EXPECT_EQ(b.references(), 1);
}

TEST(VectorTest, FindsAndRemovesByEquality)
{
    Vector v;
    const Ref<String> first = make<String>("first");
    const Ref<String> second = make<String>("second");
    v.addElement(nullptr);
    v.addElement(first.get());
    v.addElement(second.get());
    // A different object with the same characters: a search by address would not find it. The null
    // in slot 0 also makes the search pass an empty slot first.
    const String probe("second");
    EXPECT_EQ(v.indexOf(&probe), 2);
    const String absent("third");
    EXPECT_EQ(v.indexOf(&absent), -1);
    EXPECT_FALSE(v.removeElement(&absent));
    EXPECT_EQ(v.size(), 3);
    EXPECT_TRUE(v.removeElement(&probe));
    EXPECT_EQ(v.size(), 2);
    EXPECT_EQ(v.elementAt(1), first.get());
}
