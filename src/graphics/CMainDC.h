#pragma once

#include "graphics/CDC.h"

// The screen's context: fonts are selected into it to be measured and to
// give glyph coverage; it has no pixels of its own.
class CMainDC : public CDC {
public:
    CMainDC();

    bool instanceOf(const char* className) const override;
};
