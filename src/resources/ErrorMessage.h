#pragma once

// The message box through which the lower layers tell the player about a failure
// they cannot fix themselves (no resource archive, say). The window layer owns the
// real message box and installs it here at start-up; until it does, and in tools
// and tests, the message goes to standard error.
class ErrorMessage {
public:
    using Handler = void (*)(const char* title, const char* text);

    // The title of the game's own boxes: its name.
    static constexpr const char* kGameTitle = "Sprongle";

    // Null puts back the standard-error fallback.
    static void setHandler(Handler handler);
    static void show(const char* title, const char* text);
};
