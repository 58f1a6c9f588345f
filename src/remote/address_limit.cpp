/*
 * Take and Release keep the tally, and an AddressHold gives its place back through Release once,
 * whether it is reset, overwritten or destroyed.
 */
#include "remote/address_limit.h"

bool AddressCounts::Take(std::uint32_t address) {
  std::size_t& count = counts[address];
  if (count >= perAddress) return false;
  ++count;
  return true;
}

void AddressCounts::Release(std::uint32_t address) {
  const auto found = counts.find(address);
  if (found == counts.end()) return;
  if (--found->second == 0) counts.erase(found);
}

std::size_t AddressCounts::Count(std::uint32_t address) const {
  const auto found = counts.find(address);
  return found == counts.end() ? 0 : found->second;
}

AddressHold& AddressHold::operator=(AddressHold&& other) noexcept {
  if (this != &other) {
    Reset();
    counts = other.counts;
    address = other.address;
    // The source must forget its table, or its destructor would release the same place again.
    other.counts = nullptr;
  }
  return *this;
}

void AddressHold::Reset() {
  if (counts != nullptr) counts->Release(address);
  counts = nullptr;
}
