#include "runtime/Exception.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

#include <gtest/gtest.h>

using namespace lang;

namespace {

// Counts its destructions, so that a test sees exactly when an object dies.
class Counted : public Object {
public:
    explicit Counted(int& deaths) : deaths(deaths) {}
    ~Counted() override { ++deaths; }

private:
    int& deaths;
};

} // namespace

TEST(ObjectTest, LivesUntilTheLastReleaseTakesTheCountBelowOne)
{
    int deaths = 0;
    Counted* object = new Counted(deaths);
    EXPECT_EQ(object->addRef(), 2);
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
}
