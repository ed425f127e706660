#pragma once

#include "runtime/Ref.h"
#include "runtime/Runnable.h"
#include "runtime/String.h"
#include "runtime/Thread.h"
#include "resources/LooseFiles.h"
#include "window/Frame.h"
#include "window/LoaderCanvas.h"
#include "platform/WindowScale.h"

#include <atomic>
#include <optional>
#include <vector>

class AudioClip;
class Image;
class User;

// The main frame's machinery that is not about this game's looks: the user's
// settings, the full-screen policy, the loader thread that loads every image
// and sound the canvas names and starts the game, and the shutdown chain that
// stops it all again. The loader thread runs run().
class LoaderFrame : public Frame, public lang::Runnable {
public:
    // How the frame starts: as the stored setting says, or as asked for this run.
    enum class DisplayChoice { Stored, Windowed, FullScreen };

    LoaderFrame();
    ~LoaderFrame() override;

    bool instanceOf(const char* className) const override;

    // Escape leaves full screen.
    bool keyDown(Event* e, int key) override;
    void windowMoved() override;
    void close() override;
    void onDestroy() override;
    void onClose() override;
    void onActivate(bool active) override;

    virtual lang::Ref<AudioClip> getAudioClip(const lang::String& name, bool asEffect);
    // Opens the settings, chooses the display mode, has the canvas read its data file.
    virtual void startLoading(LoaderCanvas* canvas, const lang::String& dataFileName, const lang::String& productName);
    virtual void setCanvas(LoaderCanvas* canvas);
    virtual void canvasAttached();
    // Starts the sound system on the loader thread; a close ends its retry wait.
    virtual void initSound();
    virtual void startLoader();
    virtual void stopCanvas();
    // The loader is done and the game runs: the canvas is shown.
    virtual void loadingFinished();

    // The loader thread.
    void run() override;

    void setDisplayChoice(DisplayChoice choice) { displayChoice = choice; }
    // The scale mode asked for on the command line: it wins over the stored one for this run.
    void setScaleModeChoice(std::optional<platform::ScaleMode> mode) { scaleModeChoice = mode; }
    // Whether the picture grows by any factor to fill the window (else by whole factors).
    bool fillsWindow() const { return fills; }
    // The player's choice from the options: stored for the next start and shown at once.
    // A window takes the size it would open at in that mode; full screen, only the
    // picture changes. Any thread.
    void setFillsWindow(bool fill);
    // The loader handed everything over and started the game.
    bool hasStarted() const { return gameStarted; }
    // The loader gave up (no archive, a data file the game cannot be built from, the
    // play screen refusing what was loaded) and closed the frame: the program ends
    // with a failure. A close asked for while loading is no failure. So is a loose
    // file the data file names that was refused: the game plays on without it, then
    // ends with a failure.
    bool hasFailed() const { return loadFailed || looseFileRefused; }
    // Lets the loader load during the loading screen but keeps the game from starting
    // until releaseStart(); loaded() tells whether everything is in.
    void holdStart();
    void releaseStart();
    bool loaded();

    // Whether the game starts full screen: on a screen without a windowed mode
    // always, else as chosen for this run or as stored (by default only on a
    // 24-bit screen).
    static bool startsFullScreen(int bitsPerPixel, User& store, DisplayChoice choice);

    // Reads an image pack, adding one image per entry (null for an empty
    // entry) until the entries end, one is damaged, or stop is set.
    static void readPack(const lang::String& path, std::vector<lang::Ref<Image>>& images,
                         const std::atomic<bool>& stop);

protected:
    lang::Ref<LoaderCanvas> canvas;
    lang::Ref<lang::Thread> loaderThread;
    std::atomic<bool> loaderStop{true};
    bool restoreFullScreen = false;
    std::atomic<bool> closing{false};
    lang::Ref<User> userStore;
    lang::String directory;  // the program's folder
    std::optional<LooseFiles> looseFiles;  // set once loading starts
    DisplayChoice displayChoice = DisplayChoice::Stored;
    std::optional<platform::ScaleMode> scaleModeChoice;
    std::atomic<bool> fills{false};
    std::atomic<bool> gameStarted{false};
    std::atomic<bool> loadFailed{false};
    // A loose file the data file names was refused (said when it was).
    std::atomic<bool> looseFileRefused{false};
    lang::String dataFileName;  // as given to startLoading, for messages
    // Guarded by the frame's monitor.
    bool startHeld = false;
    bool everythingLoaded = false;

private:
    // The loader's work, once the archive is open: false when it stopped early.
    bool loadResources();
    // After loading: waits while the start is held; false when the loader is to stop.
    bool waitForStart();
    void loadImage(const lang::String& name, std::vector<lang::Ref<Image>>& images);
    lang::Ref<Image> loadNamedImage(const lang::String& name);
    // The window's size and maximised state are kept in the settings between runs.
    bool remembersWindow() const;
    void rememberWindow();
    // A window in Fill opens as large as fits the work area; in Sharp at the largest
    // whole factor that fits in the window it has.
    void sizeForScaleMode();
    // Full screen left in Fill: back to the size a window in Fill opens at.
    void place() override;
    // The folder a file named without "+" (a pack, a picture, a sound) is read from.
    lang::String looseFolder(const lang::String& name) const;
    // Whether the loose file `name` may be read; when not, says why on standard error
    // as the `what` of the data file (say, "image 3").
    bool looseFileUsable(const lang::String& name, const std::string& what);
    // Counts a loaded picture against what all pictures may take together; the one
    // past that is emptied, with a message, and no later one is read.
    void budgetImage(lang::Ref<Image>& image, const lang::String& name, int index, long long& pixelsUsed) const;
};
