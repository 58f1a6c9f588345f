// What the OPTIONS page says about phones: the addresses to open on a phone and how many are connected.
#pragma once

#include <string>
#include <vector>

#include "app/phone_access.h"

// One line per address, "Open http://ADDRESS:PORT on a phone in this network", then the count; a line
// saying why there is nothing to open instead of the addresses when there is none.
std::vector<std::string> PhoneSectionLines(const PhoneAccess& access);
