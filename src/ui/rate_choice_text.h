// How the rate chooser names a play rate.
#pragma once

#include <string>

// "normal" within 0.01 % of 1.0, else the difference in whole percent: "5% slower", "50% faster".
std::string RateChoiceText(double rate);
