#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Does nothing when all are there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libtomlplusplus-dev libcli11-dev nlohmann-json3-dev libfmt-dev
  qt6-base-dev python3
  # The front end's tests in a real X server, with the faces its windows were laid out for.
  xvfb xauth fonts-liberation2 fonts-dejavu-core
  # CPack's Debian package finds its dependencies with dpkg-shlibdeps; lintian checks it.
  dpkg-dev lintian
  # The fuzz targets: clang 15 or later knows the source locations the event loop keeps.
  clang-16 libclang-rt-16-dev
  # The status server, the journal, and the browser of the status page's test. (promtool, of
  # the prometheus package, is some 100 MB: the metrics test uses it when it is there.)
  # zlib gzips each state snapshot once for every client that takes gzip, and checks the
  # CRC-32 of the journal's pending records.
  libcpp-httplib-dev zlib1g-dev libsqlite3-dev sqlite3 chromium
  # bench/instructions.sh counts a run's instructions, which a busy machine does not disturb.
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
