#pragma once

namespace platform {

// SDL keeps some state per thread (the text of its last error, for one) and frees
// it by itself only for threads SDL started. A thread of ours that calls into SDL
// or the libraries over it hands that state back before it ends.
class SdlThread {
public:
    // Call last on a thread of ours that may have used SDL; harmless on one that did not.
    static void releaseThreadState();
};

} // namespace platform
