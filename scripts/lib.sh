# Shared by the scripts: installs missing Debian packages, finds the tree.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# need_packages PACKAGE... installs the ones dpkg does not know as installed.
need_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  if [ -z "${GIGBOLT_APT_UPDATED:-}" ]; then
    $sudo apt-get update -q >/dev/null
    export GIGBOLT_APT_UPDATED=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}" >/dev/null
}

# What configuring and building the native tree takes (the phone page's server needs Boost.Beast,
# tools/remote nlohmann/json); every list below builds on it.
NATIVE_PACKAGES=(cmake make g++ python3 googletest libgtest-dev libgmock-dev libboost1.81-dev
                 nlohmann-json3-dev)
BUILD_PACKAGES=("${NATIVE_PACKAGES[@]}" g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64)
RUN_PACKAGES=(wine wine64 xvfb xauth python3-pil)
# The browser tests: Debian's Chromium and Node (the driver of the first comes from npm, exactly as
# locked in the folder below; npm and its package come with nodejs on some systems, see
# test_tools_ready), and for the engines test Chromium's and WebKitGTK's WebDriver servers with
# Selenium, and Firefox ESR, which the test drives over the WebDriver BiDi socket Firefox opens itself.
BROWSER_PACKAGES=(chromium nodejs chromium-driver webkit2gtk-driver python3-selenium firefox-esr)
BROWSER_DRIVER_DIR="$ROOT/tests/remote/browser"
# The sanitizer and fuzz builds: clang with its runtimes.
CLANG_PACKAGES=("${NATIVE_PACKAGES[@]}" clang libclang-rt-14-dev llvm)

# Prepares the Wine prefix once, so the first test does not pay for it.
wine_prefix_ready() {
  "$ROOT/scripts/wine-run" cmd /c exit >/dev/null 2>&1 || true
}

# Installs everything a test needs: both toolchains, Wine, the browser and Node, and the browser
# test's driver, so that no test is skipped for want of a tool.
test_tools_ready() {
  need_packages "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${BROWSER_PACKAGES[@]}" || return 1
  # Some builds of nodejs bring npm themselves and conflict with Debian's npm package.
  command -v npm >/dev/null || need_packages npm || return 1
  browser_driver_ready
}

# npm ci in BROWSER_DRIVER_DIR unless its node_modules already holds what package-lock.json locks.
# npm ci starts from nothing every time, so it runs only when the lock changed; from npm's cache it
# needs no network.
browser_driver_ready() {
  local stamp="$BROWSER_DRIVER_DIR/node_modules/.installed-lock.json"
  cmp -s "$BROWSER_DRIVER_DIR/package-lock.json" "$stamp" && return 0
  echo "installing the browser test's driver (npm ci in ${BROWSER_DRIVER_DIR#"$ROOT"/})"
  (cd "$BROWSER_DRIVER_DIR" && npm ci --prefer-offline --no-audit --no-fund >/dev/null) || return 1
  cp "$BROWSER_DRIVER_DIR/package-lock.json" "$stamp"
}
