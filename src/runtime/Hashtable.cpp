#include "runtime/Hashtable.h"

#include "runtime/Exception.h"
#include "runtime/String.h"
#include "runtime/Synchronized.h"

namespace lang {

namespace {

constexpr int initialBuckets = 100;

} // namespace

Hashtable::Hashtable() : bucketCount(initialBuckets), buckets(new Entry*[initialBuckets]()), entryCount(0) {}

Hashtable::~Hashtable()
{
    clear();
}

// A negative hash (from a text with bytes of 128 or more) would give a negative remainder;
// it is folded into the table as the remainder plus the bucket count.
int Hashtable::bucketOf(const Object* key, int buckets)
{
    const int remainder = key->hashCode() % buckets;
    return remainder < 0 ? remainder + buckets : remainder;
}

Hashtable::Entry* Hashtable::find(const Object* key) const
{
    if (key == nullptr)
        return nullptr;
    for (Entry* entry = buckets[bucketOf(key, bucketCount)]; entry != nullptr; entry = entry->next)
        if (key->equals(entry->key.get()))
            return entry;
    return nullptr;
}

Object* Hashtable::get(const Object* key)
{
    Synchronized guard(this, true);
    const Entry* entry = find(key);
    return entry ? entry->value.get() : nullptr;
}

bool Hashtable::containsKey(const Object* key)
{
    Synchronized guard(this, true);
    return find(key) != nullptr;
}

void Hashtable::put(Object* key, Object* value)
{
    if (key == nullptr)
        throw new Exception("Hashtable: null key");
    Synchronized guard(this, true);
    Entry*& head = buckets[bucketOf(key, bucketCount)];
    head = new Entry{key, value, head};
    ++entryCount;
    if (2 * entryCount > bucketCount)
        grow();
}

void Hashtable::put(const String& key, Object* value)
{
    const Ref<String> copy = make<String>(key);
    put(copy.get(), value);
}

void Hashtable::remove(const Object* key)
{
    if (key == nullptr)
        return;
    Synchronized guard(this, true);
    for (Entry** link = &buckets[bucketOf(key, bucketCount)]; *link != nullptr; link = &(*link)->next) {
        Entry* entry = *link;
        if (key->equals(entry->key.get())) {
            *link = entry->next;
            --entryCount;
            delete entry;
            return;
        }
    }
}

void Hashtable::clear()
{
    Synchronized guard(this, true);
    // Unlink everything first: a key or value whose release reaches back into this table
    // then finds it empty rather than half taken apart.
    Entry* unlinked = nullptr;
    for (int b = 0; b < bucketCount; ++b) {
        while (Entry* entry = buckets[b]) {
            buckets[b] = entry->next;
            entry->next = unlinked;
            unlinked = entry;
        }
    }
    entryCount = 0;
    while (unlinked != nullptr) {
        Entry* next = unlinked->next;
        delete unlinked;
        unlinked = next;
    }
}

int Hashtable::size()
{
    Synchronized guard(this, true);
    return entryCount;
}

Ref<KeyEnumeration> Hashtable::keys()
{
    Synchronized guard(this, true);
    std::vector<Ref<Object>> found;
    found.reserve(entryCount);
    for (int b = 0; b < bucketCount; ++b)
        for (const Entry* entry = buckets[b]; entry != nullptr; entry = entry->next)
            found.push_back(entry->key);
    return make<KeyEnumeration>(std::move(found));
}

bool Hashtable::instanceOf(const char* className) const
{
    return isClassName(className, "Hashtable") || Object::instanceOf(className);
}

// Grows to a load of one quarter, moving the entries themselves. Each old chain is taken
// from its tail, so that entries of equal keys (which always share a chain) keep their
// order and get() still answers the newest of them.
void Hashtable::grow()
{
    const int grownCount = 4 * entryCount;
    std::unique_ptr<Entry*[]> grown(new Entry*[grownCount]());
    for (int b = 0; b < bucketCount; ++b) {
        Entry* reversed = nullptr;
        while (Entry* entry = buckets[b]) {
            buckets[b] = entry->next;
            entry->next = reversed;
            reversed = entry;
        }
        while (Entry* entry = reversed) {
            reversed = entry->next;
            Entry*& head = grown[bucketOf(entry->key.get(), grownCount)];
            entry->next = head;
            head = entry;
        }
    }
    buckets = std::move(grown);
    bucketCount = grownCount;
}

} // namespace lang
