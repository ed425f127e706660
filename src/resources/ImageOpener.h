#pragma once

// Lets images load by asset name through the game's streams: "+" names from the
// resource archive, other names from disk. Installed once at start-up, before the
// first image is loaded by name.
class ImageOpener {
public:
    static void install();
};
