#pragma once

// A window manager that drops the first request to map each window, as one still
// starting can (it takes the screen over, then throws away what came before it was
// ready), and maps the window on every later request. It handles nothing else
// but the size and place a window asks for.

#include <atomic>
#include <string>
#include <thread>

struct _XDisplay;

namespace support {

class DroppingWindowManager {
public:
    // Takes over the screen of the display named (":N"); running() says whether it could.
    explicit DroppingWindowManager(const std::string& display);
    ~DroppingWindowManager();
    DroppingWindowManager(const DroppingWindowManager&) = delete;
    DroppingWindowManager& operator=(const DroppingWindowManager&) = delete;

    bool running() const { return connection != nullptr; }
    // Requests to map a window it has seen, and how many of those it dropped.
    int mapRequests() const { return requests; }
    int dropped() const { return drops; }

private:
    void run();

    _XDisplay* connection = nullptr;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::atomic<int> drops{0};
    std::thread loop;
};

}  // namespace support
