/*
 * Checks the arrays of objects, ints and booleans for resizing, index limits and type names.
 * Counted objects on the stack show that an object array stores bare pointers and takes no
 * references.
 */
#include "CountedObject.h"
#include "ThrownMessage.h"

#include "runtime/BooleanArray.h"
#include "runtime/Exception.h"
#include "runtime/IntArray.h"
#include "runtime/ObjectArrayOf.h"
#include "runtime/StringArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace lang;

namespace {

// The way the layers above make their own typed rows.
class CountedArray : public ObjectArrayOf<CountedObject> {
public:
    using ObjectArrayOf::ObjectArrayOf;
    // Answers to its own name first and leaves the rest to the base, so the names of the base
    // kinds keep working.
    bool instanceOf(const char* name) const override
    {
        return isClassName(name, "CountedArray") || ObjectArray::instanceOf(name);
    }
};

} // namespace

TEST(ArrayTest, ObjectArrayResizesWithoutTouchingReferences)
{
    // These live on the stack with one reference each. They are declared before the array, so they
    // outlive the pointers in it.
    CountedObject a;
    CountedObject b;
    CountedObject c;
    CountedArray array(5);
    EXPECT_EQ(array.length(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array.get(i), nullptr);
    array.set(0, &a);
    array.set(1, &b);
    array.set(4, &c);
    array.setLength(2);
    EXPECT_EQ(array.length(), 2);
    EXPECT_EQ(array.get(0), &a);
    EXPECT_EQ(array.get(1), &b);
    // Growing again shows an empty slot at index 2; c, cut off at index 4, does not come back.
    array.setLength(3);
    EXPECT_EQ(array.get(2), nullptr);
    for (CountedObject* o : {&a, &b, &c})
        EXPECT_EQ(o->references(), 1);

    ObjectArray copy;
    // Takes over the length and the same pointers, again without adding references.
    copy.copyFrom(array);
    EXPECT_EQ(copy.length(), 3);
    EXPECT_EQ(copy.get(1), &b);
    EXPECT_EQ(b.references(), 1);
}

TEST(ArrayTest, EveryArrayRejectsIndicesOutsideIt)
{
    ObjectArray objects(2);
    IntArray ints;
    ints.setLength(2);
    BooleanArray flags;
    flags.setLength(2);
    // Index 2 is the first one past an array of length 2, and -1 the last one before it.
    const std::function<void()> outside[] = {
        [&] { objects.get(2); },  [&] { objects.set(-1, nullptr); },
        [&] { ints.get(-1); },    [&] { ints.set(2, 0); },
        [&] { flags.get(2); },    [&] { flags.set(-1, true); },
    };
    for (const auto& access : outside)
        EXPECT_EQ(thrownMessage(access), "Index out of range");

    const std::function<void()> negative[] = {
        [&] { objects.setLength(-1); }, [&] { ints.setLength(-1); }, [&] { flags.setLength(-1); },
        [] { ObjectArray(-3); },
    };
    // Only that something is thrown counts here, not its text. The lengths checked afterwards show
    // that a refused resize changes nothing.
    for (const auto& resize : negative)
        EXPECT_NE(thrownMessage(resize), "(nothing thrown)");
    EXPECT_EQ(objects.length(), 2);
    EXPECT_EQ(ints.length(), 2);
}

TEST(ArrayTest, IntAndBooleanArraysKeepTheirHeadAndClearTheRest)
{
    IntArray ints;
    EXPECT_EQ(ints.length(), 0);
    ints.setLength(3);
    ints.set(0, -7);
    ints.set(2, 9);
    // Index 1 was never set and reads 0, as do the two new entries at 3 and 4.
    ints.setLength(5);
    const int32_t expectedInts[] = {-7, 0, 9, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ints.get(i), expectedInts[i]);

    BooleanArray flags;
    flags.setLength(2);
    flags.set(1, true);
    flags.elements()[0] = 0xAB; // also a raw byte buffer
    flags.setLength(4);
    // The raw byte survives the resize as it is and is not turned into 0 or 1.
    EXPECT_EQ(flags.elements()[0], 0xAB);
    EXPECT_TRUE(flags.get(1));
    EXPECT_FALSE(flags.get(2));
    EXPECT_FALSE(flags.get(3));
}

TEST(ArrayTest, InstanceOfNamesTheKindsAndTheirBase)
{
    const StringArray strings;
    const CountedArray counted;
    const IntArray ints;
    const BooleanArray flags;
    struct Case {
        const Object* array;
        const char* name;
        bool expected;
    };
    // Names match whatever their case, as objectarray shows. An IntArray is an Object but not an
    // ObjectArray.
    const Case cases[] = {
        {&strings, "StringArray", true}, {&strings, "objectarray", true}, {&strings, "Object", true},
        {&strings, "IntArray", false},   {&counted, "CountedArray", true}, {&counted, "StringArray", false},
        {&ints, "IntArray", true},       {&ints, "ObjectArray", false},    {&flags, "BooleanArray", true},
        {&flags, "Object", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.array->instanceOf(c.name), c.expected) << c.name;
}
