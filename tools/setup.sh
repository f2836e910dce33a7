# SPDX-License-Identifier: MIT
# Installs the Debian packages the build needs when they are missing.
# Sourced by run.sh and test.sh: `install_packages PKG...`.

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Packages of the list that are not installed yet.
missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed' \
      || printf '%s\n' "$pkg"
  done
}

# Runs "$@" holding the setup lock: stages that run side by side install
# packages one at a time, each looking again for what is missing once it
# holds the lock.
with_setup_lock() {
  (
    flock 8
    "$@"
  ) 8>"${TMPDIR:-/tmp}/talvix-setup-$(id -u).lock"
}

install_missing() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "setup: installing $(echo $missing | tr '\n' ' ')" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -q --no-install-recommends $missing
}

install_packages() {
  with_setup_lock install_missing "$@"
}

# What building and testing the library, the tool and the demonstration
# program needs.
BUILD_PACKAGES="build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
  libbenchmark-dev clang libclang-rt-14-dev qt6-base-dev qt6-base-dev-tools
  fonts-ipafont-gothic xvfb xauth python3 nkf man-db clang-format"

configure_build() {
  # configure_build DIR [cmake options...]
  local dir=$1
  shift
  local generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" "$@"
}
