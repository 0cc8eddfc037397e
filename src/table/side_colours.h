#pragma once
// One colour for each side of the mat, wherever the side is shown: EVEN is the red half of the
// mat, ODD the green half, and so are their beads on the results board and the result word.
// The line under the result word says what the player won (green) or lost (red).
#include "platform/core/math.h"

namespace tv::side_colour {

inline const Color kEven{0.93f, 0.25f, 0.2f, 1};       ///< the red of the EVEN half, lit
inline const Color kEvenOutline{0.36f, 0.04f, 0.03f, 1};
inline const Color kOdd{0, 1, 0.17254902f, 1};          ///< the green of the ODD half, lit
inline const Color kOddOutline{0, 0.21176471f, 0.0627451f, 1};

inline const Color kWon{0.45f, 1, 0.5f, 1};
inline const Color kLost{1, 0.45f, 0.4f, 1};

}  // namespace tv::side_colour
