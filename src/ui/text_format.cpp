#include "ui/text_format.h"

#include <charconv>

std::string FormatRowNumber(std::uint64_t number) {
  // A 64-bit number has at most 20 digits, so the conversion always fits and its error code needs
  // no check.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  std::string text(digits, result.ptr);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

std::string SongTitle(const Region* region, int regionId) {
  if (region != nullptr && !region->name.empty()) return region->name;
  return "Song " + std::to_string(regionId);
}

std::string RegionEntryText(const Region& region) {
  return (region.name.empty() ? std::string("Song") : region.name) + " - " + FormatMmSs(RegionLength(region));
}
