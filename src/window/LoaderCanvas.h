#pragma once

#include "runtime/ObjectI.h"
#include "window/FrameStats.h"
#include "runtime/Ref.h"

#include <string>

class Component;
class Image;
class ImageArray;
class Point;
class StepHook;

namespace lang {
class Object;
class ObjectArray;
class String;
class StringArray;
} // namespace lang

// What the loading frame and the script runner need of the game's canvas. The
// canvas lives in a layer above the windows, so the frame reaches it through
// this interface; the canvas implements it with its own operations.
class LoaderCanvas : public virtual lang::ObjectI {
public:
    // The canvas as the frame's child component.
    virtual Component* canvasComponent() = 0;

    virtual void init(const lang::String& directory, lang::Object* owner, const lang::String& dataFileName,
                      int unused) = 0;
    virtual lang::StringArray* getImageNames() = 0;
    virtual lang::StringArray* getSoundNames() = 0;
    virtual bool acceptResources() = 0;
    virtual void resourcesLoaded(ImageArray* images, lang::ObjectArray* clips) = 0;
    // Set once resources were handed over: the loader has nothing to load.
    virtual bool isResourcesReady() const = 0;
    // False when the data file could not be read or cannot make the game (already
    // said to the player): the loader then loads nothing and the program ends.
    virtual bool hasUsableData() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void destroy() = 0;
    virtual void quit() = 0;
    virtual void pause() = 0;
    // The window was minimised (false) or shown again (true).
    virtual void setShown(bool shown) = 0;
    virtual bool isShown() const = 0;

    // Automation.
    virtual int getFrameCount() const = 0;
    virtual lang::Ref<Image> getBackBuffer() = 0;
    virtual void appendDumpFields(std::string& json) = 0;
    virtual bool cellCenter(int c, int h, Point& out) = 0;
    virtual void setStepHook(StepHook* hook) = 0;
    virtual FrameStats getFrameStats() = 0;

protected:
    ~LoaderCanvas() override = default;
};
