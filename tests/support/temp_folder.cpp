/*
 * Redirects the temporary-folder environment variables for one object's lifetime: the constructors
 * choose a folder and hand it to PointAt, which saves each old value before replacing it. The
 * destructor puts the values back first and then deletes the folder, but only one it created
 * itself.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "support/environment.h"

namespace fs = std::filesystem;

ScopedTempFolder::ScopedTempFolder() : owned_(true) {
  // Test processes may run side by side: try names until one is new.
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 1000 && path_.empty(); ++attempt) {
    const fs::path candidate = base / ("gigbolt-test-" + std::to_string(random() % 1000000000ull));
    std::error_code error;
    // create_directory returns false for a name that already exists, so path_ stays empty and the
    // loop draws another number.
    if (fs::create_directory(candidate, error)) path_ = candidate;
  }
  if (!path_.empty()) PointAt(path_);
}

ScopedTempFolder::ScopedTempFolder(fs::path existing) : path_(std::move(existing)) { PointAt(path_); }

void ScopedTempFolder::PointAt(const fs::path& folder) {
  for (const char* name : TempFolderVariables()) {
    saved_.emplace_back(name, GetEnvironmentValue(name));
    SetEnvironmentValue(name, folder.string());
  }
}

ScopedTempFolder::~ScopedTempFolder() {
  // Restoring comes before the removal, so the variables no longer name the folder when it goes.
  for (const auto& [name, value] : saved_) SetEnvironmentValue(name, value);
  if (owned_ && !path_.empty()) {
    std::error_code error;
    fs::remove_all(path_, error);
  }
}

std::vector<std::string> ScopedTempFolder::FilesStartingWith(const std::string& prefix) const {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened yields the end iterator, which makes the result empty.
  for (const fs::directory_entry& entry : fs::directory_iterator(path_, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
