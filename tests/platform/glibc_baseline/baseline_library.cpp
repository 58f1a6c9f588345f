// A shared library linked as the module is: its exceptions unwind through its own frames and out
// into the program that called it.
#include <stdexcept>
#include <string>

__attribute__((visibility("default"))) int CatchInsideLibrary(int value) {
  try {
    if (value > 0) throw std::runtime_error("inside " + std::to_string(value));
  } catch (const std::runtime_error& error) {
    return static_cast<int>(std::string(error.what()).size());
  }
  return -1;
}

__attribute__((visibility("default"))) void ThrowOutOfLibrary(int value) {
  throw std::out_of_range("out " + std::to_string(value));
}
