#include <cmath>

#include "app/operations.h"

// Written as decimal literals so that a rate halfway between two entries compares the same both ways.
const double kRateChoices[kRateChoiceCount] = {0.50, 0.55, 0.60, 0.65, 0.70, 0.75, 0.80, 0.85, 0.90, 0.95, 1.00,
                                               1.05, 1.10, 1.15, 1.20, 1.25, 1.30, 1.35, 1.40, 1.45, 1.50};

int NearestRateIndex(double rate) {
  constexpr int kNormal = 10;
  int best = kNormal;
  double bestDistance = std::fabs(rate - kRateChoices[kNormal]);
  for (int i = 0; i < static_cast<int>(kRateChoiceCount); ++i) {
    const double distance = std::fabs(rate - kRateChoices[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}
