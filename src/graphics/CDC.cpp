/*
 * Keeps a drawing context, either owned and freed with the holder or merely borrowed.
 */
#include "graphics/CDC.h"

// `hdc` reads `owned`, so `owned` must stay declared first.
CDC::CDC(std::unique_ptr<platform::SurfaceContext> context) : owned(std::move(context)), hdc(owned.get()) {}

CDC::CDC(std::shared_ptr<platform::Surface> buffer, const platform::SurfaceRect& area)
    : CDC(std::make_unique<platform::SurfaceContext>(std::move(buffer), area)) {}

CDC::CDC(platform::SurfaceContext* borrowed) : hdc(borrowed) {}
