// The steps between the table's notes: the bet button's cycle and the step down to a smaller note.
#include <gtest/gtest.h>

#include "assets/note_values.h"

namespace {

using namespace tv;

TEST(NoteValues, TheCycleGoesRoundAndTheStepDownStopsAtTheSmallest) {
  struct Case {
    float value, next, lower;
    bool note;
  };
  for (const Case& c : {Case{1, 2, 1, true}, Case{2, 5, 1, true}, Case{5, 10, 2, true}, Case{10, 100, 5, true},
                        Case{100, 1, 10, true}, Case{3, 3, 3, false}, Case{0, 0, 0, false}, Case{1.5f, 1.5f, 1.5f, false}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsNoteValue(c.value), c.note);
    EXPECT_EQ(NextNoteValue(c.value), c.next);
    EXPECT_EQ(LowerNoteValue(c.value), c.lower);
  }
}

}  // namespace
