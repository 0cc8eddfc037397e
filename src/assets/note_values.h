#pragma once
// The banknotes of the table: the five values there are notes for, and the steps between them
// (the bet button's cycle, and the step down to a note the wallet can pay).
#include <array>
#include <cstddef>

namespace tv {

/// The note values of the table, smallest first.
inline constexpr std::array<int, 5> kNoteValues{1, 2, 5, 10, 100};

/// A value there is a note for.
constexpr bool IsNoteValue(float value) {
  for (int v : kNoteValues)
    if (value == static_cast<float>(v)) return true;
  return false;
}

/// The note after `value` in the bet button's cycle, the largest going round to the smallest;
/// a value there is no note for stays.
constexpr float NextNoteValue(float value) {
  for (size_t i = 0; i < kNoteValues.size(); ++i)
    if (value == static_cast<float>(kNoteValues[i]))
      return static_cast<float>(kNoteValues[(i + 1) % kNoteValues.size()]);
  return value;
}

/// The next smaller note; the smallest note, and a value there is no note for, stay.
constexpr float LowerNoteValue(float value) {
  for (size_t i = 1; i < kNoteValues.size(); ++i)
    if (value == static_cast<float>(kNoteValues[i])) return static_cast<float>(kNoteValues[i - 1]);
  return value;
}

}  // namespace tv
