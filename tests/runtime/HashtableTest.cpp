/*
 * Drives a Hashtable from outside and judges it by lookups, sizes, key listings and reference
 * counts. Growth can't be observed directly, so it is read off the order of keys(): keyTexts
 * collects the listing and inBucketOrder tests it against a supposed number of buckets.
 * CountedObject keys and values show through references() what the table and its enumerations hold
 * at each step.
 */
#include "CountedObject.h"
#include "ThrownMessage.h"

#include "runtime/Exception.h"
#include "runtime/Hashtable.h"
#include "runtime/String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lang;

namespace {

// The cast below is unchecked, so this may only be given tables whose keys are all Strings.
std::vector<std::string> keyTexts(Hashtable& table)
{
    std::vector<std::string> texts;
    const Ref<KeyEnumeration> keys = table.keys();
    while (keys->hasMoreElements())
        texts.push_back(static_cast<String*>(keys->nextElement())->c_str());
    return texts;
}

// Whether keys() listed the keys bucket by bucket for a table of that many buckets.
bool inBucketOrder(const std::vector<std::string>& listed, int buckets)
{
    int last = 0;
    for (const std::string& key : listed) {
        int bucket = String(key.c_str()).hashCode() % buckets;
        // In C++ the remainder takes the sign of the hash: -128 % 100 is -28, which becomes bucket
        // 72.
        if (bucket < 0)
            bucket += buckets;
        if (bucket < last)
            return false;
        last = bucket;
    }
    return true;
}

} // namespace

TEST(HashtableTest, GrowsAtTheFiftyFirstEntryToFourTimesTheEntries)
{
    CountedObject value; // outlives the table, which holds references to it
    Hashtable table;
    std::vector<std::string> inserted;
    for (int i = 0; i < 51; ++i) {
        inserted.push_back("key" + std::to_string(i * 37));
        table.put(String(inserted.back().c_str()), &value);
        // With 50 entries the listing still fits 100 buckets; the next put makes the 51st entry
        // and brings 4 * 51 = 204.
        if (i == 49) {
            EXPECT_TRUE(inBucketOrder(keyTexts(table), 100));
        }
    }
    const std::vector<std::string> listed = keyTexts(table);
    EXPECT_EQ(listed.size(), 51u);
    EXPECT_TRUE(inBucketOrder(listed, 204));
    // Failing for 100 shows that these keys can tell the two sizes apart.
    EXPECT_FALSE(inBucketOrder(listed, 100));
    EXPECT_EQ(table.size(), 51);
    for (const std::string& key : inserted) {
        const String probe(key.c_str());
        EXPECT_EQ(table.get(&probe), &value) << key;
    }
    // One reference for each of the 51 entries, and the one the value was created with.
    EXPECT_EQ(value.references(), 52);
}

TEST(HashtableTest, EqualKeysStackAndRemoveUncoversTheOlder)
{
    CountedObject older;
    CountedObject newer;
    Hashtable table;
    const String key("EASY");
    table.put(key, &older);
    table.put(key, &newer);
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.get(&key), &newer);
    table.remove(&key);
    EXPECT_EQ(table.get(&key), &older);
    EXPECT_EQ(newer.references(), 1);
    table.remove(&key);
    EXPECT_EQ(table.get(&key), nullptr);
    EXPECT_FALSE(table.containsKey(&key));
    table.remove(&key); // absent: nothing happens
    EXPECT_EQ(table.size(), 0);
}

// Growth moves whole chains; the newer of two equal keys must stay in front.
TEST(HashtableTest, EqualKeysKeepTheirOrderThroughGrowth)
{
    CountedObject older;
    CountedObject newer;
    CountedObject filler;
    Hashtable table;
    const String key("SCORE3");
    table.put(key, &older);
    table.put(key, &newer);
    // The two entries above and these 60 make 62, past the 51st that sets off growth.
    for (int i = 0; i < 60; ++i)
        table.put(String(i), &filler);
    EXPECT_EQ(table.get(&key), &newer);
    table.remove(&key);
    EXPECT_EQ(table.get(&key), &older);
}

TEST(HashtableTest, KeepsItsOwnCopyOfAStringKey)
{
    CountedObject value;
    Hashtable table;
    String key("VOLUMEFX");
    table.put(key, &value);
    key = "VOLUMEMUSIC";
    EXPECT_FALSE(table.containsKey(&key));
    const String original("VOLUMEFX");
    EXPECT_TRUE(table.containsKey(&original));
}

// Texts with bytes of 128 or more have negative hashes; they must land in the table too.
TEST(HashtableTest, KeysWithNegativeHashesAreFound)
{
    CountedObject value;
    Hashtable table;
    std::vector<String> keys;
    for (int i = 0; i < 60; ++i) {
        // The hex escape ends at the t, which is no hex digit, so the text is three bytes; the
        // number appended next makes each key different.
        String key("\xe9t\xe9");
        key += i;
        ASSERT_LT(key.hashCode(), 0);
        keys.push_back(key);
        table.put(key, &value);
    }
    for (const String& key : keys)
        EXPECT_TRUE(table.containsKey(&key)) << key.c_str();
}

TEST(HashtableTest, HoldsReferencesToKeysAndValuesAndTheEnumerationToItsKeys)
{
    CountedObject key;
    CountedObject value;
    Ref<KeyEnumeration> keys;
    {
        Hashtable table;
        table.put(&key, &value);
        table.put(&key, nullptr);
        // The key has its own reference and one for each of two entries; the value has its own and
        // one, as the newer entry holds null.
        EXPECT_EQ(key.references(), 3);
        EXPECT_EQ(value.references(), 2);
        // The newer entry's null hides the older value, so get alone can't tell a null value from
        // an absent key.
        EXPECT_EQ(table.get(&key), nullptr);
        keys = table.keys();
        // The key stands at 5 here, two of them the table's and two the enumeration's; clearing
        // gives back only the table's.
        table.clear();
        EXPECT_EQ(table.size(), 0);
        EXPECT_EQ(value.references(), 1);
        // Leaves one entry for the table's destructor to give back.
        table.put(&key, &value);
    }
    EXPECT_EQ(value.references(), 1);
    EXPECT_EQ(key.references(), 3); // the enumeration's two
    EXPECT_EQ(keys->nextElement(), &key);
    EXPECT_EQ(keys->nextElement(), &key);
    EXPECT_FALSE(keys->hasMoreElements());
    keys = nullptr;
    EXPECT_EQ(key.references(), 1);
}

TEST(HashtableTest, EmptyAndNullCases)
{
    Hashtable table;
    const Ref<KeyEnumeration> keys = table.keys();
    EXPECT_FALSE(keys->hasMoreElements());
    EXPECT_NE(thrownMessage([&] { keys->nextElement(); }), "(nothing thrown)");

    EXPECT_EQ(table.get(nullptr), nullptr);
    EXPECT_FALSE(table.containsKey(nullptr));
    EXPECT_NE(thrownMessage([&] { table.put(static_cast<Object*>(nullptr), nullptr); }), "(nothing thrown)");
    EXPECT_EQ(table.size(), 0);
}
