/*
 * Derives a display name from a project path, and reads or resets which project is followed.
 */
#include "project/project_memory.h"

#include "host/host_api.h"

std::string ProjectDisplayName(const std::string& path) {
  std::string trimmed = path;
  while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
  // Both separators count: "C:\Sets\Gig.v2.rpp" gives "Gig.v2", since only the last extension
  // goes.
  const std::size_t slash = trimmed.find_last_of("\\/");
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A name that is nothing but a leading dot and text, such as ".rpp", stays whole.
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return name.empty() ? std::string("Untitled Project") : name;
}

const std::string& RememberedProjectPath(const ProjectMemory& project) { return project.path; }

void ForgetRememberedProject(ProjectMemory& project) {
  project.project = nullptr;
  project.path.clear();
  // Recorded user values are dropped here, not given back to their project.
  project.leftBehind = LeftBehind{};
}

bool ReadCurrentProject(CurrentProject& current) {
  if (g_host.EnumProjects == nullptr) return false;
  char path[4096] = {};
  current.project = g_host.EnumProjects(-1, path, static_cast<int>(sizeof path));
  path[sizeof path - 1] = '\0';
  current.path = path;
  return true;
}
