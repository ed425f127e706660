#pragma once

#include "runtime/KeyEnumeration.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

#include <memory>

namespace lang {

class String;

// A hash map with chaining that holds a reference to every key and value. Keys match by
// the argument's equals(); in practice they are Strings. Every operation runs under the
// table's monitor; values handed out are borrowed.
//
// put() never replaces: a second put of an equal key hides the first entry until remove()
// uncovers it again. Callers wanting one entry per key test containsKey() first.
class Hashtable : public Object {
public:
    Hashtable();
    ~Hashtable() override;

    // Null when the key is absent (or null).
    Object* get(const Object* key);
    bool containsKey(const Object* key);
    // Throws Exception for a null key.
    void put(Object* key, Object* value);
    // Stores a copy of the key, so that later changes to the caller's String move nothing.
    void put(const String& key, Object* value);
    // Removes the newest entry of the key; an absent key changes nothing.
    void remove(const Object* key);
    void clear();
    int size();
    // Every key present now, bucket by bucket.
    Ref<KeyEnumeration> keys();
    bool instanceOf(const char* className) const override;

private:
    struct Entry {
        Ref<Object> key;
        Ref<Object> value;
        Entry* next;
    };

    static int bucketOf(const Object* key, int buckets);
    Entry* find(const Object* key) const;
    void grow();

    int32_t bucketCount;
    std::unique_ptr<Entry*[]> buckets;
    int32_t entryCount;
};

} // namespace lang
