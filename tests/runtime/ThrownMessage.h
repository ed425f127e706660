#pragma once

#include "runtime/Exception.h"

#include <functional>
#include <string>

// Runs fn and gives back the message of the Exception it throws, released as every catcher
// must, or "(nothing thrown)".
inline std::string thrownMessage(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (lang::Exception* e) {
        const std::string message = e->getMessage().c_str();
        e->release();
        return message;
    }
    return "(nothing thrown)";
}
