/*
 * Stamps a new event with the current tick; position, key and modifiers start at zero.
 */
#include "window/Event.h"

#include "platform/Clock.h"

Event::Event(lang::Object* target, int id, lang::Object* arg)
    : id(id), when(platform::Clock::ticks()), arg(arg), target(target)
{
}

bool Event::instanceOf(const char* className) const
{
    return isClassName(className, "Event") || Object::instanceOf(className);
}
