#!/usr/bin/env bash
# Installs, idempotently, everything the suite needs to build, test and benchmark:
# Debian's packages (tools/packages.txt) and the mingw builds of the libraries
# that Debian ships only as source (tools/deps/build-deps.sh).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export DEBIAN_FRONTEND=noninteractive

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: installing packages needs root (run as root or through sudo)" >&2
        exit 1
    fi
}

apt_updated=0
apt_update_once() {
    if [ "$apt_updated" -eq 0 ]; then
        apt-get update -qq
        apt_updated=1
    fi
}

install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v -e '^#' -e '^[[:space:]]*$' "$here/packages.txt")
    for p in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    if [ "${#missing[@]}" -eq 0 ]; then
        echo "setup: all Debian packages present"
        return
    fi
    need_root
    echo "setup: installing ${missing[*]}"
    apt_update_once
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Source packages come from the same archives as the binary ones: derive the
# deb-src entries from the configured deb entries rather than naming any host.
enable_source_packages() {
    local out=/etc/apt/sources.list.d/imaging-suite-src.sources
    local legacy=/etc/apt/sources.list.d/imaging-suite-src.list
    if [ -f "$out" ] || [ -f "$legacy" ]; then
        return
    fi
    if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
       grep -qs '^deb-src ' /etc/apt/sources.list; then
        return
    fi
    need_root
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -q 'debian-archive-keyring' "$f" || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$out"
        echo >> "$out"
    done
    if [ -f /etc/apt/sources.list ]; then
        grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' >> "$legacy" || true
    fi
    apt_updated=0
    apt_update_once
}

install_packages
enable_source_packages
"$here/deps/build-deps.sh"
echo "setup: done"
