// Points the system's temporary folder at a folder of the test's own while the object lives, so a
// test sees exactly the temporary files the module made.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScopedTempFolder {
 public:
  // A fresh, empty folder, removed with everything in it at the end.
  ScopedTempFolder();
  // A folder that exists already and stays.
  explicit ScopedTempFolder(std::filesystem::path existing);
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Names of the files in the folder that start with `prefix`, sorted.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const;

 private:
  void PointAt(const std::filesystem::path& folder);

  std::filesystem::path path_;
  bool owned_ = false;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The whole content of a file; empty when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::string& path);
