/*
 * Gives screen tests a settings store over an emptied folder, images for panels, and hand-filled
 * mouse and key events. The store takes its folder from SPRONGLE_HOME, so the constructor sets
 * that before the first open.
 */
#include "screens/ScreenFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kProduct = "Sprongle";

}  // namespace

TemporaryStore::TemporaryStore(const std::string& name) {
    // Named after the suite too: two suites have a test of the same name, and
    // CTest runs them side by side, each clearing its folder.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test when this is built outside a running one.
    const std::string suite = test ? test->test_suite_name() : "none";
    const std::filesystem::path home = std::filesystem::path(SPRONGLE_BUILD_DIR) / "screens-home" / (suite + "." + name);
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("SPRONGLE_HOME", home.c_str(), 1);
    user = reopen();
}

// No path is passed, so this follows SPRONGLE_HOME as it stands now: a TemporaryStore built later
// redirects it.
lang::Ref<User> TemporaryStore::reopen() {
    lang::Ref<User> store = lang::make<User>();
    store->open(kProduct);
    return store;
}

void PictureList::add(int width, int height) {
    pictures.push_back(lang::make<Image>(width, height, true));
}

ImageArray* PictureList::array() {
    // Each call drops the list's hold on the previous array; pictures added afterwards need
    // another call.
    images = lang::make<ImageArray>(size());
    for (int i = 0; i < size(); i++) images->set(i, pictures[i].get());
    return images.get();
}

lang::Ref<Event> mouseAt(int id, int x, int y) {
    lang::Ref<Event> e = lang::make<Event>();
    e->id = id;
    e->x = x;
    e->y = y;
    return e;
}

lang::Ref<Event> keyOf(int key) {
    lang::Ref<Event> e = lang::make<Event>();
    e->id = Event::KEY_PRESS;
    e->key = key;
    return e;
}
