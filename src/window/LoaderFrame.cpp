#include "window/LoaderFrame.h"

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "graphics/Image.h"
#include "graphics/ImageArray.h"
#include "platform/SdlThread.h"
#include "platform/WindowSystem.h"
#include "resources/ErrorMessage.h"
#include "resources/FileInputStream.h"
#include "resources/PackScramble.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"
#include "runtime/ObjectArray.h"
#include "runtime/StringArray.h"
#include "runtime/Synchronized.h"
#include "store/User.h"
#include "window/Cursor.h"
#include "window/DataCheck.h"
#include "window/Event.h"

#include <cstdint>
#include <cstdio>
#include <string>

using platform::WindowSystem;

namespace {

// Packs larger than this are refused before anything is read.
constexpr std::int64_t kMaxPackSize = 10000000;

// What all pictures together may hold, in pixels: 128 MB of them. The game's own
// take 2.1 million (8 MB); one picture may hold up to 16 million, so without
// this a data file naming a few hundred such pictures takes gigabytes.
constexpr long long kMaxPixelsLoaded = 32LL << 20;

// Reads exactly length bytes; false when the stream ends first.
bool readFully(InputStream& in, unsigned char* buffer, int length)
{
    int got = 0;
    while (got < length) {
        int n = in.read(buffer, got, length - got);
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

bool readBigEndian(InputStream& in, std::int32_t& value)
{
    unsigned char b[4];
    if (!readFully(in, b, 4))
        return false;
    value = std::int32_t(std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]);
    return true;
}

} // namespace

LoaderFrame::LoaderFrame() = default;

LoaderFrame::~LoaderFrame() = default;

bool LoaderFrame::instanceOf(const char* className) const
{
    return isClassName(className, "LoaderFrame") || Frame::instanceOf(className) || Runnable::instanceOf(className);
}

bool LoaderFrame::keyDown(Event*, int key)
{
    if (fullScreen && key == Event::KEY_ESCAPE) {
        setFullScreen(false, false);
        return true;
    }
    return false;
}

void LoaderFrame::windowMoved()
{
    const bool minimised = WindowSystem::minimised(window);
    if (canvas)
        canvas->setShown(!minimised);
    if (minimised) {
        if (canvas)
            canvas->pause();
    } else if (restoreFullScreen) {
        setFullScreen(true, false);
        restoreFullScreen = false;
    }
}

void LoaderFrame::close()
{
    // Before full screen is left: it is part of how the player left the window.
    rememberWindow();
    closing = true;
    Frame::close();
}

void LoaderFrame::onDestroy()
{
    stopCanvas();
    if (loaderThread) {
        loaderThread->join(0);
        loaderThread = nullptr;
    }
    if (canvas)
        canvas->destroy();
    SoundSystem::stopAudio();
    WindowSystem::postQuit(0);
}

void LoaderFrame::onClose()
{
    if (canvas)
        canvas->quit();
    else
        close();
}

void LoaderFrame::onActivate(bool active)
{
    if (fullScreen && !active) {
        setFullScreen(false, true);
        WindowSystem::minimise(window);
        restoreFullScreen = true;
    } else if (!active && canvas) {
        // A window left for another stops the game's clock too: the game waits on its
        // pause screen until the player resumes it.
        canvas->pause();
    }
    Frame::onActivate(active);
}

lang::Ref<AudioClip> LoaderFrame::getAudioClip(const lang::String& name, bool asEffect)
{
    if (!name.startsWith("+") && !looseFileUsable(name, "sound"))
        return nullptr;
    return AudioClip::fromAssetName(name, asEffect, looseFolder(name));
}

void LoaderFrame::startLoading(LoaderCanvas* newCanvas, const lang::String& dataFileName,
                               const lang::String& productName)
{
    if (directory.length() == 0)
        directory = lang::String(ResourceLibrary::programDirectory().c_str());
    this->dataFileName = dataFileName;
    looseFiles.emplace(ResourceLibrary::archiveDirectory(), directory.c_str());
    userStore = lang::make<User>();
    userStore->open(productName);
    bool sizeRemembered = false;
    if (remembersWindow() && !WindowSystem::scaleChosen()) {
        int scale = userStore->get(settings::kWindowScale);
        sizeRemembered = scale > 0;
        if (sizeRemembered)
            WindowSystem::setScale(window, scale);
    }
    const int storedMode = userStore->get(settings::kScaleMode);
    const bool modeStored = storedMode == settings::kScaleSharp || storedMode == settings::kScaleFill;
    if (scaleModeChoice)
        fills = *scaleModeChoice == platform::ScaleMode::Fill;
    else if (modeStored)
        fills = storedMode == settings::kScaleFill;
    else
        fills = WindowSystem::screenDefaultMode() == platform::ScaleMode::Fill;
    if (!WindowSystem::scaleModeChosen() && modeStored)
        WindowSystem::setScaleMode(window, fills ? platform::ScaleMode::Fill : platform::ScaleMode::Sharp);
    // A size the player left or asked for stays; else a window in Fill opens as
    // large as the screen has room for, not at the whole factor below that.
    if (fills && !sizeRemembered && !WindowSystem::scaleChosen() && !WindowSystem::headless())
        sizeForScaleMode();
    bool maximised = remembersWindow() && displayChoice == DisplayChoice::Stored &&
                     userStore->get(settings::kWindowMaximised) == 1;
    if (maximised || startsFullScreen(WindowSystem::screenBitsPerPixel(), *userStore, displayChoice))
        setFullScreen(true, false);
    newCanvas->init(directory, userStore.get(), dataFileName, -1);
    setCanvas(newCanvas);
}

bool LoaderFrame::remembersWindow() const
{
    // A run without a person has a window nobody sized; it must not change the player's.
    return userStore && !WindowSystem::headless();
}

void LoaderFrame::rememberWindow()
{
    if (!WindowSystem::onMainThread()) {
        // The window's size is read on the main thread, ahead of the close that follows.
        WindowSystem::call([self = lang::Ref<LoaderFrame>(this)] { self->rememberWindow(); });
        return;
    }
    if (!remembersWindow() || !window)
        return;
    // Choices made on the command line are for that run only. A window in Fill left
    // at a size between whole factors is none of them: it opens as large as fits again.
    if (!WindowSystem::scaleChosen()) {
        int scale = WindowSystem::windowedScale(window);
        int width = 0, height = 0;
        if (fills && !fullScreen && !restoreFullScreen && WindowSystem::windowSize(window, width, height) &&
            (width != 640 * scale || height != 480 * scale))
            userStore->remove(lang::String(settings::kWindowScale.name));
        else if (scale > 0)
            userStore->set(settings::kWindowScale, scale);
    }
    // Maximising shows this game full screen, so a window left full screen (or
    // minimised from full screen) was left maximised.
    if (displayChoice == DisplayChoice::Stored)
        userStore->set(settings::kWindowMaximised, fullScreen || restoreFullScreen ? 1 : 0);
}

void LoaderFrame::setFillsWindow(bool fill)
{
    if (WindowSystem::started() && !WindowSystem::onMainThread()) {
        // The window can only be changed on the main thread.
        WindowSystem::call([self = lang::Ref<LoaderFrame>(this), fill] { self->setFillsWindow(fill); });
        return;
    }
    fills = fill;
    if (userStore)
        userStore->set(settings::kScaleMode, fill ? settings::kScaleFill : settings::kScaleSharp);
    if (!window)
        return;
    WindowSystem::setScaleMode(window, fill ? platform::ScaleMode::Fill : platform::ScaleMode::Sharp);
    if (!fullScreen && !WindowSystem::headless())
        sizeForScaleMode();
}

void LoaderFrame::sizeForScaleMode()
{
    if (!fills) {
        WindowSystem::setScale(window, WindowSystem::windowedScale(window));
        return;
    }
    const platform::SurfaceRect work = WindowSystem::workArea();
    int width = 0, height = 0;
    platform::WindowScale(640, 480).firstFillSize(work.width, work.height, width, height);
    WindowSystem::setWindowSize(window, width, height);
}

void LoaderFrame::place()
{
    // Asked for while the window is still full screen, the size is the one it leaves
    // full screen at, with no other on the way.
    if (!fullScreen && fills && !WindowSystem::scaleChosen() && !WindowSystem::headless())
        sizeForScaleMode();
    Frame::place();
}

bool LoaderFrame::startsFullScreen(int bitsPerPixel, User& store, DisplayChoice choice)
{
    if (!windowedScreen(bitsPerPixel))
        return true;
    // A choice made for this run wins over the stored one.
    if (choice != DisplayChoice::Stored)
        return choice == DisplayChoice::FullScreen;
    return store.getInt(settings::kFullScreen.name, bitsPerPixel == 24 ? 1 : 0) == 1;
}

void LoaderFrame::setCanvas(LoaderCanvas* newCanvas)
{
    if (canvas) {
        canvas->stop();
        canvas->destroy();
        canvas = nullptr;
        loaderThread = nullptr;
        loaderStop = true;
    }
    canvas = newCanvas;
    canvasAttached();
}

void LoaderFrame::canvasAttached()
{
}

void LoaderFrame::initSound()
{
    int mixBuffer = userStore ? userStore->get(settings::kMixBuffer) : -1;
    // "USEWINMM" chose between two Windows outputs; SDL picks its own.
    SoundSystem::startWithRetries(mixBuffer, loaderStop);
}

void LoaderFrame::startLoader()
{
    if (!loaderStop)
        return;
    loaderThread = nullptr;
    loaderStop = false;
    loaderThread = lang::make<lang::Thread>(this);
    loaderThread->start();
}

void LoaderFrame::stopCanvas()
{
    if (canvas)
        canvas->stop();
    loaderStop = true;
    lang::Synchronized guard(this, true);
    notifyAll();
}

void LoaderFrame::holdStart()
{
    lang::Synchronized guard(this, true);
    startHeld = true;
}

void LoaderFrame::releaseStart()
{
    lang::Synchronized guard(this, true);
    startHeld = false;
    notifyAll();
}

bool LoaderFrame::loaded()
{
    lang::Synchronized guard(this, true);
    return everythingLoaded;
}

bool LoaderFrame::waitForStart()
{
    lang::Synchronized guard(this, true);
    everythingLoaded = true;
    while (startHeld && !loaderStop)
        wait();
    return !loaderStop;
}

void LoaderFrame::loadingFinished()
{
    if (canvas)
        canvas->canvasComponent()->setVisible(true);
}

void LoaderFrame::run()
{
    if (!canvas || closing)
        return;
    // Here rather than on the window thread: without a device the start waits
    // seconds before it tries again, and the loading screen and a close
    // request must not wait with it. The sounds are made only after it.
    initSound();
    try {
        if ((canvas->isResourcesReady() || loadResources()) && !loaderStop && waitForStart()) {
            canvas->canvasComponent()->setCursor(Cursor::arrow);
            canvas->start();
            gameStarted = true;
            loadingFinished();
        }
    } catch (lang::Exception* e) {
        // The play screen could not be built from what was loaded (a pack that gave
        // fewer pictures than it should, say): said, not left as a loading screen
        // that never ends.
        const std::string message = std::string(dataFileName.c_str()) +
                                    ": the game cannot be built from what the data file lists: " +
                                    e->toString().c_str();
        e->release();
        ErrorMessage::show(ErrorMessage::kGameTitle, message.c_str());
    }
    if (!gameStarted && !loaderStop) {
        // The reason was said where it was found; a loading screen that stays would
        // tell the player nothing more.
        loadFailed = true;
        platform::Message m;
        m.id = platform::MessageId::CloseRequest;
        m.window = window;
        WindowSystem::post(m);
    }
    // Decoders and the mixer leave SDL's error text on this thread.
    platform::SdlThread::releaseThreadState();
}

bool LoaderFrame::loadResources()
{
    // Held for the whole pass, so that every image and sound below reads the
    // archive without opening it again.
    ResourceLibrary library;
    if (!canvas->hasUsableData())
        return false;
    lang::StringArray* names = canvas->getImageNames();
    int imageCount = names ? names->length() : 0;
    if (imageCount == 0 && !library.isLoaded())
        return false;

    std::vector<lang::Ref<Image>> images;
    long long pixelsUsed = 0;
    for (int i = 0; i < imageCount; ++i) {
        if (loaderStop)
            return false;
        lang::String* name = names->get(i);
        if (!name || name->length() == 0) {
            images.emplace_back();
            continue;
        }
        lang::String plain = name->startsWith("*") ? name->substring(1) : *name;
        // Content that big is broken: the rest is not even read.
        if (pixelsUsed > kMaxPixelsLoaded) {
            images.push_back(lang::make<Image>(0, 0, true));
            continue;
        }
        const size_t before = images.size();
        try {
            loadImage(plain, images);
        } catch (lang::Exception* e) {
            e->release();
            images.push_back(lang::make<Image>(0, 0, true));
        }
        for (size_t k = before; k < images.size(); ++k) {
            if (!images[k])
                continue;
            // The player sees an invisible picture; whoever made the content needs to know which and why.
            if (!images[k]->isLoaded() && !images[k]->whyEmpty().empty())
                std::fprintf(stderr, "sprongle: %s: %s\n", dataFileName.c_str(),
                             DataCheck::emptyPicture(i, plain.c_str(), plain.endsWith(".bin") ? int(k - before) + 1 : 0,
                                                     images[k]->whyEmpty())
                                 .c_str());
            budgetImage(images[k], plain, i, pixelsUsed);
        }
    }

    if (!canvas->acceptResources())
        return false;
    if (loaderStop)
        return false;

    lang::StringArray* soundNames = canvas->getSoundNames();
    int soundCount = soundNames ? soundNames->length() : 0;
    std::vector<lang::Ref<AudioClip>> clips(soundCount);
    lang::ObjectArray sounds(soundCount);
    for (int i = 0; i < soundCount; ++i) {
        if (loaderStop)
            return false;
        lang::String* name = soundNames->get(i);
        if (!name || name->length() == 0)
            continue;
        bool streamed = name->startsWith("*");
        clips[i] = getAudioClip(streamed ? name->substring(1) : *name, !streamed);
        sounds.set(i, clips[i].get());
    }

    ImageArray imageArray(int(images.size()));
    for (size_t i = 0; i < images.size(); ++i)
        imageArray.set(int(i), images[i].get());
    canvas->resourcesLoaded(&imageArray, &sounds);
    return true;
}

void LoaderFrame::loadImage(const lang::String& name, std::vector<lang::Ref<Image>>& images)
{
    if (name.endsWith(".bin")) {
        // A pack of pictures with words in them comes in the player's language too.
        const lang::String pack(looseFiles ? looseFiles->localised(name.c_str(), ResourceLibrary::languages()).c_str()
                                           : name.c_str());
        if (!looseFileUsable(pack, "image pack"))
            return;
        readPack(FileInputStream::joinPath(pack, looseFolder(pack)), images, loaderStop);
        return;
    }
    if (name.startsWith("@")) {
        // A picture the player may replace: the store names the replacement.
        lang::String key = name.substring(1);
        lang::String fallback("+");
        fallback += key;
        lang::Ref<Image> image = loadNamedImage(userStore->getString(key, fallback));
        if (!image->isLoaded())
            image = lang::make<Image>(fallback);
        images.push_back(image);
        return;
    }
    images.push_back(loadNamedImage(name));
}

lang::Ref<Image> LoaderFrame::loadNamedImage(const lang::String& name)
{
    if (name.startsWith("+"))
        return lang::make<Image>(name);
    if (!looseFileUsable(name, "image"))
        return lang::make<Image>(0, 0, true);
    return lang::make<Image>(FileInputStream::joinPath(name, looseFolder(name)));
}

bool LoaderFrame::looseFileUsable(const lang::String& name, const std::string& what)
{
    const std::string why = LooseFiles::refusal(looseFolder(name).c_str(), name.c_str());
    if (why.empty())
        return true;
    std::fprintf(stderr, "sprongle: %s: %s\n", dataFileName.c_str(), LooseFiles::notRead(what, name.c_str(), why).c_str());
    // The game plays on without it, but it did not run as it was told to.
    looseFileRefused = true;
    return false;
}

void LoaderFrame::budgetImage(lang::Ref<Image>& image, const lang::String& name, int index,
                              long long& pixelsUsed) const
{
    const long long pixels = static_cast<long long>(image->getWidth()) * image->getHeight();
    if (!image->isLoaded() || pixelsUsed + pixels <= kMaxPixelsLoaded) {
        pixelsUsed += image->isLoaded() ? pixels : 0;
        return;
    }
    // The rest of a pack that went past the bound: already said.
    if (pixelsUsed > kMaxPixelsLoaded) {
        image = lang::make<Image>(0, 0, true);
        return;
    }
    std::fprintf(stderr,
                 "sprongle: %s: image %d \"%s\" (%d x %d) and every image after it are left empty: with it the "
                 "pictures would hold more than %lld pixels\n",
                 dataFileName.c_str(), index, name.c_str(), image->getWidth(), image->getHeight(), kMaxPixelsLoaded);
    image = lang::make<Image>(0, 0, true);
    pixelsUsed = kMaxPixelsLoaded + 1;
}

lang::String LoaderFrame::looseFolder(const lang::String& name) const
{
    if (!looseFiles)
        return directory;
    return lang::String(looseFiles->folderFor(name.c_str()).c_str());
}

void LoaderFrame::readPack(const lang::String& path, std::vector<lang::Ref<Image>>& images,
                           const std::atomic<bool>& stop)
{
    lang::Ref<FileInputStream> in;
    try {
        in = lang::make<FileInputStream>(path);
        std::int32_t count = 0, size = 0;
        if (!readBigEndian(*in, count) || !readBigEndian(*in, size) || count <= 0 || size > kMaxPackSize ||
            std::int64_t(count) * 4 > size) {
            in->close();
            return;
        }
        std::int64_t consumed = 8;
        std::vector<unsigned char> bytes;
        for (std::int32_t i = 0; i < count && !stop; ++i) {
            std::int32_t length = 0;
            if (!readBigEndian(*in, length))
                break;
            consumed += 4;
            if (length < 0 || length > size - consumed)
                break;
            if (length == 0) {
                images.emplace_back();
                continue;
            }
            bytes.resize(size_t(length));
            if (!readFully(*in, bytes.data(), length))
                break;
            consumed += length;
            for (unsigned char& b : bytes)
                b ^= kPackScramble;
            images.push_back(lang::make<Image>(bytes.data(), length));
        }
        in->close();
    } catch (lang::Exception* e) {
        // A pack that cannot be opened or read adds what it gave so far.
        e->release();
        if (in)
            in->close();
    }
}
