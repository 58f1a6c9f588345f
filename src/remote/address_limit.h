// Connections counted per peer address, so that one device (or one program on it) cannot take every
// connection a server has room for: the phones beside it still get theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class AddressCounts {
 public:
  explicit AddressCounts(std::size_t perAddress) : perAddress(perAddress) {}

  // Counts one more connection of `address`; false (nothing counted) when it already has its share.
  bool Take(std::uint32_t address);
  // Gives back one connection of `address` that Take counted.
  void Release(std::uint32_t address);
  std::size_t Count(std::uint32_t address) const;
  void Clear() { counts.clear(); }

 private:
  std::size_t perAddress;
  std::map<std::uint32_t, std::size_t> counts;  // only addresses with a connection
};

// One counted connection, given back when the holder goes; movable, so a connection that changes hands
// (a page request that becomes a WebSocket) keeps its one place.
class AddressHold {
 public:
  AddressHold() = default;
  AddressHold(AddressCounts& counts, std::uint32_t address) : counts(&counts), address(address) {}
  AddressHold(AddressHold&& other) noexcept : counts(other.counts), address(other.address) {
    other.counts = nullptr;
  }
  AddressHold& operator=(AddressHold&& other) noexcept;
  AddressHold(const AddressHold&) = delete;
  AddressHold& operator=(const AddressHold&) = delete;
  ~AddressHold() { Reset(); }

  void Reset();

 private:
  AddressCounts* counts = nullptr;
  std::uint32_t address = 0;
};
