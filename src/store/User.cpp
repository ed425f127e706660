#include "store/User.h"

#include "runtime/KeyEnumeration.h"
#include "runtime/Synchronized.h"
#include "store/ScoreEntry.h"
#include "store/UserDatabase.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kKeyPrefix = "Software\\Orvantile\\";
const lang::String kEmpty("");

std::string numbered(const char* name, int n)
{
    return name + std::to_string(n);
}

}  // namespace

User::User() = default;

User::~User()
{
    if (credits != 0)
        setInt("CREDITS", credits);
}

void User::open(const lang::String& productKey)
{
    rootKey = std::string(kKeyPrefix) + productKey.c_str();
    if (!db)
        db = std::make_unique<UserDatabase>(UserDatabase::defaultDirectory());
    loadTables();
    credits = getInt("CREDITS", 0);
}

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

bool User::getBinary(const lang::String& name, lang::BooleanArray& bytes)
{
    if (!isOpen())
        return false;
    const Location at = locate(name);
    const auto value = db->getBinary(at.key, at.name);
    if (!value)
        return false;
    bytes.setLength(static_cast<int>(value->size()));
    if (!value->empty())
        std::memcpy(bytes.elements(), value->data(), value->size());
    return true;
}

void User::getSubKeys(lang::ObjectArray& names)
{
    const std::vector<std::string> keys = isOpen() ? db->subKeys(rootKey) : std::vector<std::string>();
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
    lang::Synchronized guard(table.get());
    return i < table->size() ? lang::Ref<ScoreEntry>(static_cast<ScoreEntry*>(table->elementAt(i))) : nullptr;
}

void User::loadTables()
{
    scoreTables.clear();
    int n = 0;
    // The stored sets are numbered from 0; the first missing score ends them.
    for (;; ++n) {
        const int score = getInt(numbered("SCORE", n).c_str(), -1);
        if (score == -1)
            break;
        const lang::String name = getString(numbered("SCORENAME", n).c_str(), kEmpty);
        const lang::String mode = getString(numbered("SCOREMODE", n).c_str(), kEmpty);
        const int setting = getInt(numbered("SCORESETTING", n).c_str(), 0);
        const int level = getInt(numbered("LEVEL", n).c_str(), 0);
        lang::Ref<lang::Vector> table = findTable(mode);
        if (!table) {
            table = lang::make<lang::Vector>(kTableSize);
            scoreTables.put(mode, table.get());
        }
        table->addElement(lang::make<ScoreEntry>(name, score, level, setting).get());
    }
    scoreCount = n;
}

void User::saveTables()
{
    if (!isOpen())
        return;
    db->writeTogether([&] {
        int n = 0;
        const lang::Ref<lang::KeyEnumeration> modes = scoreTables.keys();
        while (modes->hasMoreElements()) {
            auto* mode = static_cast<lang::String*>(modes->nextElement());
            const lang::Ref<lang::Vector> table = findTable(*mode);
            lang::Synchronized guard(table.get());
            // A table may hold one more than it shows; only the best ten are kept.
            for (int i = 0; i < std::min(table->size(), kTableSize); ++i, ++n) {
                const auto* entry = static_cast<ScoreEntry*>(table->elementAt(i));
                setString(numbered("SCORENAME", n).c_str(), entry->name);
                setString(numbered("SCOREMODE", n).c_str(), *mode);
                setInt(numbered("SCORE", n).c_str(), entry->score);
                setInt(numbered("LEVEL", n).c_str(), entry->level);
                setInt(numbered("SCORESETTING", n).c_str(), entry->setting);
            }
        }
        scoreCount = n;
    });
}

// The settings of each set are kept, as they always have been; without its score a
// set is not read again.
void User::deleteStoredScores()
{
    if (!isOpen())
        return;
    db->writeTogether([&] {
        for (int n = 0; n < scoreCount; ++n)
            for (const char* name : {"SCORENAME", "SCORE", "LEVEL", "SCOREMODE"})
                db->removeValue(rootKey, numbered(name, n));
    });
}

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
        // Only the ten shown places are open to a new score, even while the table
        // holds an eleventh.
        const int shown = std::min(table->size(), kTableSize);
        for (int i = 0; i < shown && position < 0; ++i)
            if (static_cast<ScoreEntry*>(table->elementAt(i))->score < score)
                position = i;
        if (position < 0 && table->size() < kTableSize)
            position = table->size();
        if (position < 0)
            return -1;
        table->insertElementAt(lang::make<ScoreEntry>(name, score, level, setting).get(), position);
    }
    saveTables();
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
    if (!scoreTables.containsKey(&mode))
        return;
    scoreTables.remove(&mode);
    if (!isOpen())
        return;
    // One transaction: a kill half-way must not leave the tables half renumbered.
    db->writeTogether([&] {
        deleteStoredScores();
        saveTables();
    });
}

void User::clearAllScores()
{
    deleteStoredScores();
    scoreTables.clear();
    scoreCount = 0;
}

int User::getCredits()
{
    if (credits == 0)
        credits = kDefaultCredits;
    return credits;
}

// The counter wraps round as the stored 32-bit value always has, instead of overflowing.
int User::addCredits(int n)
{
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
