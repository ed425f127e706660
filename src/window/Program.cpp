#include "window/Program.h"

#include "graphics/Rectangle.h"
#include "platform/ActivityCounts.h"
#include "platform/MessageBox.h"
#include "platform/SessionSignals.h"
#include "platform/WindowSystem.h"
#include "resources/ErrorMessage.h"
#include "resources/ImageOpener.h"
#include "resources/LanguageChoice.h"
#include "resources/ResourceLibrary.h"
#include "resources/TextConventions.h"
#include "window/CommandLine.h"
#include "window/Cursor.h"
#include "window/DataCheck.h"
#include "window/ImageFile.h"
#include "window/InputFeeder.h"
#include "window/MyFrame.h"
#include "window/Script.h"
#include "window/ScriptRunner.h"
#include "window/TimeDemo.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

using platform::WindowSystem;

namespace {

constexpr int kUsageError = 2;

// The resource layer reports a missing archive each time something asks it
// for a resource, and the data file's reader says the same under its own
// title; the player needs to hear it once.
void showError(const char* title, const char* text)
{
    static std::mutex lock;
    static std::set<std::string> shown;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!shown.insert(text).second)
            return;
    }
    platform::MessageBox::show(title, text);
}

} // namespace

int Program::main(int argc, const char* const* argv, const CanvasMaker& makeCanvas)
{
    CommandLine options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "sprongle: %s\n", error.c_str());
        return kUsageError;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("sprongle %s\n", SPRONGLE_VERSION);
        return 0;
    }
    if (!options.dataDirectory.empty())
        ResourceLibrary::setDataDirectory(options.dataDirectory);
    ResourceLibrary::setLanguages(LanguageChoice::choose(options.language, LanguageChoice::processEnvironment()));
    ResourceLibrary::installStringLoader();
    TextConventions::apply();
    ImageOpener::install();
    if (!options.checkDataFile.empty())
        return DataCheck::run(options.checkDataFile, stdout, stderr);
    if (!options.convertIn.empty())
        return ImageFile::convert(options.convertIn, options.convertOut, stderr);

    // A script or a timing run drives the game instead of a person; in a timing run
    // with a script, the script's input is posted throughout by a thread of its own.
    std::unique_ptr<InputFeeder> feeder;
    std::unique_ptr<AutomationHook> runner;
    if (!options.scriptFile.empty()) {
        Script script;
        if (!script.load(options.scriptFile, error) ||
            (options.postsInput() && !InputFeeder::check(script, options.scriptFile, error))) {
            std::fprintf(stderr, "sprongle: %s\n", error.c_str());
            return kUsageError;
        }
        if (options.postsInput())
            feeder = std::make_unique<InputFeeder>(std::move(script));
        else
            runner = std::make_unique<ScriptRunner>(std::move(script), options.scriptFile, stdout);
    }
    if (options.timedemoFrames > 0)
        runner = std::make_unique<TimeDemo>(options.timedemoFrames, stdout, feeder.get());

    WindowSystem::Options windowOptions;
    windowOptions.headless = options.runsHeadless();
    windowOptions.scale = options.scale;
    windowOptions.present = options.present;
    windowOptions.scaleMode = options.scaleMode;
    windowOptions.verbose = options.verbose;
    if (!WindowSystem::start(windowOptions, error)) {
        std::fprintf(stderr, "sprongle: %s\n", error.c_str());
        return 1;
    }
    if (options.verbose) {
        std::fprintf(stderr, "sprongle: display output: %s\n", WindowSystem::presentDescription().c_str());
        platform::ActivityCounts::startReporting();
    }
    // After the window system's own handlers, which close the windows on a signal.
    std::optional<platform::SessionSignals> signals;
    signals.emplace();
    ErrorMessage::setHandler(&showError);
    Cursor::createShared();

    int exitCode = 0;
    {
        auto frame = lang::make<MyFrame>([&]() {
            lang::Ref<LoaderCanvas> canvas = makeCanvas(options.seed);
            if (runner) {
                runner->attach(canvas.get());
                canvas->setStepHook(runner.get());
            }
            return canvas;
        });
        if (options.windowed)
            frame->setDisplayChoice(LoaderFrame::DisplayChoice::Windowed);
        else if (options.fullScreen)
            frame->setDisplayChoice(LoaderFrame::DisplayChoice::FullScreen);
        frame->setScaleModeChoice(options.scaleMode);
        if (windowOptions.headless)
            frame->setSplashWait(0);
        Rectangle bounds(0, 0, 640, 480);
        if (frame->create(nullptr, &bounds)) {
            platform::Message m;
            while (WindowSystem::getMessage(m))
                Component::dispatch(m);
            exitCode = m.key;
            // The timing run stops the feeder itself once its figures are in; a run
            // that ended some other way stops it here, while the canvas still exists.
            if (feeder)
                feeder->stop();
            // The reason was told in a message box (headless: on standard error).
            if (frame->hasFailed())
                exitCode = 1;
            if (runner && !frame->hasStarted()) {
                std::fprintf(stderr, "sprongle: the game did not start, so nothing was run\n");
                exitCode = 1;
            }
        } else if (!WindowSystem::lastError().empty()) {
            std::fprintf(stderr, "sprongle: %s\n", WindowSystem::lastError().c_str());
            exitCode = 1;
        }
    }
    if (runner && runner->failed() && exitCode == 0)
        exitCode = 1;
    ErrorMessage::setHandler(nullptr);
    Cursor::releaseShared();
    signals.reset();
    WindowSystem::stop();
    return exitCode;
}
