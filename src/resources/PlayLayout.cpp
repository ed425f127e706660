/*
 * Fills the layout's numbers from either kind of list and checks at compile time that the
 * hand-written counts match the names they count.
 */
#include "resources/PlayLayout.h"

#include "runtime/IntArray.h"

#include <utility>

// Copies the elements, so the layout does not depend on the list afterwards.
PlayLayout::PlayLayout(const lang::IntArray& list) : numbers(list.elements(), list.elements() + list.length()) {}

PlayLayout::PlayLayout(std::vector<int> list) : numbers(std::move(list)) {}

// The counts must follow the names they count.
static_assert(PlayLayout::kPageButtons == PlayLayout::kPagePrevious + 1);
static_assert(PlayLayout::kPageButtonEntries == PlayLayout::kButtonPlace + 2);
static_assert(PlayLayout::kOptionsEntries == PlayLayout::kOptionsNormal);
// The last place takes two entries, x and y: 12 + 4 = 14 + 2.
static_assert(PlayLayout::kOptionsEntries + PlayLayout::kOptionsDifficultyEntries == PlayLayout::kOptionsEasy + 2);
static_assert(PlayLayout::kMenuImages == PlayLayout::kClearScoresImage + 1);
static_assert(PlayLayout::kOptionsImages == PlayLayout::kOptionsNormalImage);
static_assert(PlayLayout::kOptionsImages + PlayLayout::kOptionsDifficultyImages == PlayLayout::kOptionsEasyImage + 1);
static_assert(PlayLayout::kSoundsNeeded == PlayLayout::kLaterMusic + 1);
static_assert(PlayLayout::kTextsNeeded == PlayLayout::kPromptSecondText + 1);
