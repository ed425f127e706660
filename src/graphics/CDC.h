#pragma once

#include <memory>

#include "platform/SurfaceContext.h"
#include "runtime/Object.h"

// Holds one drawing context and releases it with itself: a window's context
// on its client buffer, or a memory context (an image's, or a scratch one).
class CDC : public lang::Object {
public:
    explicit CDC(std::unique_ptr<platform::SurfaceContext> context);
    // A context on a window's area of its client buffer.
    CDC(std::shared_ptr<platform::Surface> buffer, const platform::SurfaceRect& area);

    platform::SurfaceContext* getContext() const { return hdc; }

protected:
    // For holders that only borrow a context someone else owns.
    explicit CDC(platform::SurfaceContext* borrowed);

private:
    std::unique_ptr<platform::SurfaceContext> owned;
    platform::SurfaceContext* hdc;
};
