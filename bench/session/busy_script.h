#pragma once
// A busy player at the 800 x 480 table, as an input script: every turn lays notes on both halves
// (held fingers stake one after another, so notes glide across), shakes, drags the bowl aside to
// read the seeds, answers whatever box is up, closes a full-screen ad card once it may be closed
// (clicks meant for the table go nowhere while one covers the screen), and puts the bowl back
// for the next turn.
#include <cstdio>
#include <string>

namespace tv::bench {

inline constexpr double kBusyTurnSeconds = 9.0;

inline std::string BusyScript(double seconds) {
  std::string s = "# a busy player, one turn every 9 s\n";
  char line[1024];
  for (double t = 1.0; t + kBusyTurnSeconds <= seconds + kBusyTurnSeconds; t += kBusyTurnSeconds) {
    std::snprintf(line, sizeof line,
                  "at %.2f pointer down 255 260\nat %.2f pointer up 255 260\n"
                  "at %.2f pointer down 545 260\nat %.2f pointer up 545 260\n"
                  "at %.2f shake 2\n"
                  "at %.2f pointer down 400 250\nat %.2f pointer move 500 262\nat %.2f pointer move 600 275\n"
                  "at %.2f pointer move 655 285\nat %.2f pointer up 655 285\n"
                  "at %.2f click ResetPosition\nat %.2f click ShowADS\nat %.2f click OK\nat %.2f click CloseAd\n",
                  t, t + 0.8, t + 1.0, t + 1.4, t + 1.7, t + 3.7, t + 3.8, t + 3.9, t + 4.0, t + 4.2, t + 7.0,
                  t + 7.6, t + 7.8, t + 8.6);
    s += line;
  }
  return s;
}

}  // namespace tv::bench
