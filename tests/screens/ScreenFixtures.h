#pragma once

#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "runtime/Ref.h"
#include "store/User.h"
#include "window/Event.h"

#include <string>
#include <vector>

// A real settings store in a folder of its own below the build tree, empty at
// the start of every test.
class TemporaryStore {
public:
    explicit TemporaryStore(const std::string& name);
    User* get() { return user.get(); }
    // A second store over the same folder, as the next run of the game opens it.
    lang::Ref<User> reopen();

private:
    lang::Ref<User> user;
};

// Images made for a panel, kept alive for the ImageArray that borrows them.
class PictureList {
public:
    void add(int width, int height);
    ImageArray* array();
    int size() const { return static_cast<int>(pictures.size()); }

private:
    std::vector<lang::Ref<Image>> pictures;
    lang::Ref<ImageArray> images;
};

lang::Ref<Event> mouseAt(int id, int x, int y);
lang::Ref<Event> keyOf(int key);
