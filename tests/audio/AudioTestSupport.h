#pragma once

#include <chrono>
#include <functional>

// Waits up to timeoutMs for the condition; its last answer.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);
void pauseFor(int milliseconds);
