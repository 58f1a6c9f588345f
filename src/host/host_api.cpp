/*
 * Fills g_host by expanding the name lists, so a function added to a list gets its slot and its
 * lookup together. BindHostApi runs the count-in, mandatory and optional groups in one pass; the
 * late group is looked up one name at a time.
 */
#include "host/host_api.h"

#include <cstring>

HostApi g_host;
bool g_countInAvailable = false;

namespace {

template <typename Fn>
void Bind(Fn& slot, void* (*getFunc)(const char*), const char* name) {
  // The address takes the slot's type unchecked, so a signature in the lists must match the
  // host's.
  slot = reinterpret_cast<Fn>(getFunc(name));
}

}  // namespace

BindResult BindHostApi(void* (*getFunc)(const char*), const char** missing) {
  bool countIn = true;
#define GIGBOLT_BIND_COUNT_IN(name, ret, params) \
  Bind(g_host.name, getFunc, #name);             \
  countIn = countIn && g_host.name != nullptr;
  GIGBOLT_HOST_COUNT_IN(GIGBOLT_BIND_COUNT_IN)
#undef GIGBOLT_BIND_COUNT_IN
  g_countInAvailable = countIn;

  // A miss does not end the pass: later slots are still filled, and only the first missing name is
  // kept.
  const char* firstMissing = nullptr;
#define GIGBOLT_BIND_MANDATORY(name, ret, params)             \
  Bind(g_host.name, getFunc, #name);                          \
  if (g_host.name == nullptr && firstMissing == nullptr) firstMissing = #name;
  GIGBOLT_HOST_MANDATORY(GIGBOLT_BIND_MANDATORY)
#undef GIGBOLT_BIND_MANDATORY
#define GIGBOLT_BIND_OPTIONAL(name, ret, params) Bind(g_host.name, getFunc, #name);
  GIGBOLT_HOST_OPTIONAL(GIGBOLT_BIND_OPTIONAL)
#undef GIGBOLT_BIND_OPTIONAL

  if (missing != nullptr) *missing = firstMissing;
  return firstMissing == nullptr ? BindResult::Ok : BindResult::MissingMandatory;
}

bool BindLateHostFunction(void* (*getFunc)(const char*), const char* name) {
  if (getFunc == nullptr || name == nullptr) return false;
#define GIGBOLT_BIND_LATE(fn, ret, params)  \
  if (std::strcmp(name, #fn) == 0) {        \
    Bind(g_host.fn, getFunc, #fn);          \
    return g_host.fn != nullptr;            \
  }
  GIGBOLT_HOST_LATE(GIGBOLT_BIND_LATE)
#undef GIGBOLT_BIND_LATE
  return false;
}

void ClearHostApi() {
  // Late slots become null too, so they must be looked up again.
  g_host = HostApi{};
  g_countInAvailable = false;
}
