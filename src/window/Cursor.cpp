/*
 * Each cursor wraps a platform handle for one shape; createShared fills the four static pointers,
 * and releaseShared gives up those references and nulls them.
 */
#include "window/Cursor.h"

Cursor* Cursor::hand = nullptr;
Cursor* Cursor::arrow = nullptr;
Cursor* Cursor::wait = nullptr;
Cursor* Cursor::text = nullptr;

Cursor::Cursor(platform::CursorHandle::Shape shape) : handle(std::make_unique<platform::CursorHandle>(shape))
{
}

bool Cursor::instanceOf(const char* className) const
{
    return isClassName(className, "Cursor") || Object::instanceOf(className);
}

void Cursor::createShared()
{
    using Shape = platform::CursorHandle::Shape;
    // hand stands for all four here: a second call makes nothing until releaseShared has nulled
    // it.
    if (hand)
        return;
    hand = new Cursor(Shape::Hand);
    arrow = new Cursor(Shape::Arrow);
    wait = new Cursor(Shape::Wait);
    text = new Cursor(Shape::Text);
}

void Cursor::releaseShared()
{
    for (Cursor** c : {&hand, &arrow, &wait, &text}) {
        if (*c)
            (*c)->release();
        *c = nullptr;
    }
}
