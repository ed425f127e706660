/*
 * Gives the game its settings, credits and high scores on top of a UserDatabase. open() sets the
 * root key and fills the tables and the credits; while isOpen() is false, reads give their
 * defaults and writes are dropped. The score getters read only the tables in memory, which are
 * keyed by mode. A score change is made there first and then repeated on the store as a
 * transaction that works from the stored sets, possibly later. Credits are counted in memory and
 * written by the destructor.
 */
#include "store/User.h"

#include "platform/CodePage.h"
#include "runtime/Synchronized.h"
#include "store/ScoreEntry.h"
#include "store/UserDatabase.h"

#include <cstring>

namespace {

const char* const kKeyPrefix = "Software\\Orvantile\\";
// The mode passed on by the overloads that take none, so that they all share one table.
const lang::String kEmpty("");

// Names are stored as UTF-8, so that a name reads the same in every language whatever
// code page its letters were typed in. Stores written before hold 8-bit names, which
// are never UTF-8 but for plain ASCII (the only letters a name could hold then), and
// are read as they are.
lang::String nameFromStore(const std::string& stored)
{
    std::string shown;
    if (!platform::CodePage::fromUtf8Nearest(stored, shown))
        return lang::String(stored.c_str());
    return lang::String(shown.c_str());
}

}  // namespace

User::User() = default;

User::~User()
{
    // This comes before finish(), so that the credits are among the writes it still deals with.
    if (credits != 0)
        set(settings::kCredits, credits);
    // Writes still kept for a locked store get their last chance, and are said if
    // lost, before the tables they may name go; the store's thread, which may be
    // reading the tables again through this object, ends while the store still stands.
    if (db)
        db->finish();
    db.reset();
}

// A further call keeps the same database and only changes the root key, then reads the tables and
// credits again from there.
void User::open(const lang::String& productKey)
{
    rootKey = std::string(kKeyPrefix) + productKey.c_str();
    if (!db) {
        db = std::make_unique<UserDatabase>(UserDatabase::defaultDirectory());
        // A store another program held at the start is read once it opens: the
        // tables shown until then held only this run's own scores.
        db->whenOpened([this] { loadTables(); });
    }
    loadTables();
    credits = get(settings::kCredits);
}

// Splits a name at its last backslash into a key below the root and a value name, dropping
// separators around the key part. \A\B\C gives the key rootKey\A\B and the name C, while C and \C
// both give rootKey itself. A name that ends in a separator has an empty value name.
User::Location User::locate(const lang::String& name) const
{
    const std::string full = name.c_str();
    const std::size_t slash = full.rfind('\\');
    if (slash == std::string::npos)
        return {rootKey, full};
    const std::size_t first = full.find_first_not_of('\\');
    const std::size_t last = full.find_last_not_of('\\', slash);
    if (first == std::string::npos || last == std::string::npos || first > last)
        return {rootKey, full.substr(slash + 1)};
    return {rootKey + "\\" + full.substr(first, last - first + 1), full.substr(slash + 1)};
}

int User::getInt(const lang::String& name, int defaultValue)
{
    if (!isOpen())
        return defaultValue;
    const Location at = locate(name);
    const auto value = db->getInteger(at.key, at.name);
    return value ? static_cast<int>(*value) : defaultValue;
}

void User::setInt(const lang::String& name, int value)
{
    if (!isOpen())
        return;
    const Location at = locate(name);
    db->setInteger(at.key, at.name, value);
}

lang::String User::getString(const lang::String& name, const lang::String& defaultValue)
{
    if (!isOpen())
        return defaultValue;
    const Location at = locate(name);
    const auto value = db->getText(at.key, at.name);
    // A text longer than kMaxText bytes is refused whole and not cut, so a caller gets either the
    // full value or its default.
    if (!value || value->size() > static_cast<std::size_t>(kMaxText))
        return defaultValue;
    return lang::String(value->c_str());
}

void User::setString(const lang::String& name, const lang::String& value)
{
    if (!isOpen())
        return;
    const Location at = locate(name);
    db->setText(at.key, at.name, value.c_str());
}

void User::remove(const lang::String& name)
{
    if (!isOpen())
        return;
    const Location at = locate(name);
    // When no value is removed, the name is tried as a key below the root. The test for an empty
    // name keeps a name ending in a separator from building a key path with nothing after its last
    // backslash.
    if (!db->removeValue(at.key, at.name) && !at.name.empty())
        db->removeKey(at.key + "\\" + at.name);
}

void User::setBinary(const lang::String& name, const lang::BooleanArray& bytes)
{
    if (!isOpen())
        return;
    const Location at = locate(name);
    db->setBinary(at.key, at.name, bytes.elements(), static_cast<std::size_t>(bytes.length()));
}

void User::replaceGroup(const std::string& prefix, const NamedData& values, const std::string& what)
{
    if (!isOpen())
        return;
    UserDatabase* store = db.get();
    // Removal and writing share one transaction, so the old group is not lost without the new one
    // taking its place. The work may run after this call has returned, which is why it holds
    // copies of the key, the prefix and the values.
    db->writeTogether(
        [store, key = rootKey, prefix, values] {
            store->removeValues(key, prefix);
            for (const auto& [name, bytes] : values)
                store->setBinary(key, name, bytes.data(), bytes.size());
        },
        what);
}

User::NamedData User::readGroup(const std::string& prefix)
{
    return isOpen() ? db->valuesNamed(rootKey, prefix) : NamedData();
}

User::NamedData User::takeGroup(const std::string& prefix)
{
    return isOpen() ? db->takeValues(rootKey, prefix) : NamedData();
}

void User::removeGroup(const std::string& prefix)
{
    if (isOpen())
        db->removeValues(rootKey, prefix);
}

bool User::getBinary(const lang::String& name, lang::BooleanArray& bytes)
{
    if (!isOpen())
        return false;
    const Location at = locate(name);
    const auto value = db->getBinary(at.key, at.name);
    if (!value)
        return false;
    bytes.setLength(static_cast<int>(value->size()));
    // An empty vector's data() may be null, which memcpy does not accept even for a length of 0.
    if (!value->empty())
        std::memcpy(bytes.elements(), value->data(), value->size());
    return true;
}

void User::getSubKeys(lang::ObjectArray& names)
{
    const std::vector<std::string> keys = isOpen() ? db->subKeys(rootKey) : std::vector<std::string>();
    // The array is resized to fit exactly, so it ends up with length 0 when the store is not open.
    names.setLength(static_cast<int>(keys.size()));
    for (int i = 0; i < names.length(); ++i)
        names.set(i, new lang::String(keys[i].c_str()));
}

lang::Ref<lang::Vector> User::findTable(const lang::String& mode)
{
    return lang::Ref<lang::Vector>(static_cast<lang::Vector*>(scoreTables.get(&mode)));
}

lang::Ref<ScoreEntry> User::findEntry(const lang::String& mode, int i)
{
    const lang::Ref<lang::Vector> table = findTable(mode);
    if (!table || i < 0)
        return nullptr;
    // One lock covers both the size test and the fetch, so an insertion by another thread cannot
    // shift the rows between them. The returned Ref keeps the entry alive after the lock is
    // released.
    lang::Synchronized guard(table.get());
    return i < table->size() ? lang::Ref<ScoreEntry>(static_cast<ScoreEntry*>(table->elementAt(i))) : nullptr;
}

void User::loadTables()
{
    std::vector<StoredScores::Entry> stored;
    // The store is read before the tables are locked, so that threads using them do not wait for
    // it. If it is not open the list stays empty, and the tables are simply cleared.
    if (isOpen())
        db->readTogether([&] { stored = StoredScores(*db, rootKey).read(); });
    // All at once for the game's threads, which may be reading the tables: the
    // store's own thread loads them again when the store opens late.
    lang::Synchronized guard(&scoreTables, true);
    scoreTables.clear();
    // Entries are appended in stored order without sorting, so best first in memory depends on the
    // stored sets being best first.
    for (const StoredScores::Entry& entry : stored) {
        const lang::String mode(entry.mode.c_str());
        lang::Ref<lang::Vector> table = findTable(mode);
        if (!table) {
            table = lang::make<lang::Vector>(kTableSize);
            scoreTables.put(mode, table.get());
        }
        // Entries past the tenth are never shown or saved.
        if (table->size() < kTableSize)
            table->addElement(
                lang::make<ScoreEntry>(nameFromStore(entry.name), entry.score, entry.level, entry.setting).get());
    }
}

void User::changeStoredScores(const std::function<void(const StoredScores&)>& change, const std::string& what)
{
    if (!isOpen())
        return;
    // Kept for later when the store is held, so it carries its own copies.
    db->writeTogether([change, scores = StoredScores(*db, rootKey)] { change(scores); }, what);
}

// Returns the place, counted from 0, in the table in memory, or -1 when the score does not enter.
// The store works out its own place later and may arrive at a different one if another copy of the
// game has added scores.
int User::addScore(const lang::String& name, const lang::String& mode, int level, int score, int setting)
{
    lang::Ref<lang::Vector> table = findTable(mode);
    if (!table) {
        table = lang::make<lang::Vector>(kTableSize);
        scoreTables.put(mode, table.get());
    }
    int position = -1;
    {
        lang::Synchronized guard(table.get());
        position = StoredScores::placeFor(score, table->size(), [&](int i) {
            return static_cast<ScoreEntry*>(table->elementAt(i))->score;
        });
        if (position < 0)
            return -1;
        // The table is not trimmed here. With scores 100, 90 down to 10, a 55 goes in at place 5
        // and the 10 moves to an eleventh row, which placeFor() no longer looks at: a following 15
        // gets -1.
        table->insertElementAt(lang::make<ScoreEntry>(name, score, level, setting).get(), position);
    }
    // The entry in memory keeps the name as it was given, while the stored one is UTF-8, which
    // nameFromStore() turns back when the tables are loaded.
    const StoredScores::Entry entry{mode.c_str(), platform::CodePage::toUtf8(name.c_str()), score, level, setting};
    std::string what = "the high score " + std::to_string(score);
    if (!entry.name.empty())
        what += " of " + entry.name;
    changeStoredScores([entry](const StoredScores& stored) { stored.add(entry); }, what);
    return position;
}

int User::addScore(const lang::String& name, int level, int score, int setting)
{
    return addScore(name, kEmpty, level, score, setting);
}

lang::String User::getScoreName(const lang::String& mode, int i)
{
    const lang::Ref<ScoreEntry> entry = findEntry(mode, i);
    return entry ? entry->name : lang::String("");
}

lang::String User::getScoreName(int i)
{
    return getScoreName(kEmpty, i);
}

int User::getScoreLevel(const lang::String& mode, int i)
{
    const lang::Ref<ScoreEntry> entry = findEntry(mode, i);
    return entry ? entry->level : 0;
}

int User::getScoreLevel(int i)
{
    return getScoreLevel(kEmpty, i);
}

int User::getScore(const lang::String& mode, int i)
{
    const lang::Ref<ScoreEntry> entry = findEntry(mode, i);
    // A missing row gives -1 here and not 0 as for the level and setting, since 0 can be a real
    // score.
    return entry ? entry->score : -1;
}

int User::getScore(int i)
{
    return getScore(kEmpty, i);
}

int User::getScoreSetting(const lang::String& mode, int i)
{
    const lang::Ref<ScoreEntry> entry = findEntry(mode, i);
    return entry ? entry->setting : 0;
}

void User::clearScores(const lang::String& mode)
{
    // A mode without a table in memory ends here, and the store is not asked.
    if (!scoreTables.containsKey(&mode))
        return;
    scoreTables.remove(&mode);
    // The change may run after the caller's string is gone, so it carries this copy and not the
    // reference.
    const std::string which = mode.c_str();
    changeStoredScores([which](const StoredScores& stored) { stored.clear(which); },
                       "the clearing of the high scores");
}

void User::clearAllScores()
{
    scoreTables.clear();
    changeStoredScores([](const StoredScores& stored) { stored.clearAll(); }, "the clearing of the high scores");
}

int User::getCredits()
{
    // A count of 0 stands for none yet. The default is kept in the field, so later additions and
    // subtractions count from it.
    if (credits == 0)
        credits = kDefaultCredits;
    return credits;
}

// The counter wraps round as the stored 32-bit value always has, instead of overflowing.
int User::addCredits(int n)
{
    // Unsigned addition is defined to wrap: 2147483647 plus 1 becomes -2147483648, where signed
    // addition would be undefined behaviour.
    return credits = static_cast<int>(static_cast<unsigned>(credits) + static_cast<unsigned>(n));
}

int User::subtractCredits(int n)
{
    return credits = static_cast<int>(static_cast<unsigned>(credits) - static_cast<unsigned>(n));
}

void User::resetCredits()
{
    credits = kDefaultCredits;
}

bool User::instanceOf(const char* className) const
{
    return isClassName(className, "User") || Object::instanceOf(className);
}
