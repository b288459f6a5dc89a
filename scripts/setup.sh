#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail
PKGS=(cmake ninja-build g++ make libgtest-dev libgmock-dev nlohmann-json3-dev libantlr4-runtime-dev
      pybind11-dev python3-dev python3-numpy python3-pytest python3-pytest-xdist
      graphviz)  # graphviz: the DOT output test parses the documents back
# The peers the written model files are read by (cbc, glpsol): their tests skip, saying so, where
# the packages cannot be had, so a failed install of these stops nothing.
PEERS=(coinor-cbc glpk-utils)
missing_of() {
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            echo "$p"
        fi
    done
}
mapfile -t missing < <(missing_of "${PKGS[@]}")
mapfile -t missing_peers < <(missing_of "${PEERS[@]}")
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ] || [ ${#missing_peers[@]} -gt 0 ]; then
    $SUDO apt-get update -q || [ ${#missing[@]} -eq 0 ]
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_peers[@]} -gt 0 ]; then
    echo "setup: installing the peers ${missing_peers[*]}"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing_peers[@]}" ||
        echo "setup: ${missing_peers[*]} could not be installed; the tests that run them skip"
fi
