#!/usr/bin/env bash
# Builds libjpeg-turbo, libpng, libtiff and GoogleTest as static libraries for
# both mingw-w64 targets from Debian's source packages.
# Each build lands in a cache folder keyed by target, package and version, so a
# second run only checks stamps. The resolved versions are written to
# <cache>/<triplet>/deps.cmake, which the toolchain files read.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="${SUITE_DEPS_DIR:-${HOME:-/root}/.cache/imaging-suite/deps}"
jobs="$(nproc)"
packages=(libjpeg-turbo libpng1.6 tiff googletest)
targets=(x86_64-w64-mingw32 i686-w64-mingw32)

mkdir -p "$cache/src" "$cache/logs"
# Tells the toolchain files (also inside try_compile) not to look for the builds we are making.
export SUITE_BUILDING_DEPS=1

# Versions that apt lists for a source package, newest first.
listed_versions() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u |
        while read -r v; do echo "$v"; done |
        sort -r -t: -k1,1 | {
            mapfile -t vs
            # dpkg's ordering, not sort's: a simple insertion sort over the list.
            local sorted=() v i placed
            for v in "${vs[@]}"; do
                placed=0
                for i in "${!sorted[@]}"; do
                    if dpkg --compare-versions "$v" gt "${sorted[$i]}"; then
                        sorted=("${sorted[@]:0:$i}" "$v" "${sorted[@]:$i}")
                        placed=1
                        break
                    fi
                done
                [ "$placed" -eq 1 ] || sorted+=("$v")
            done
            printf '%s\n' "${sorted[@]}"
        }
}

# Unpacks (with Debian's patches applied) the source of package $1 version $2
# into the cache; prints the source folder. Fails when the archive lacks it.
fetch_source() {
    local pkg="$1" ver="$2" dir="$cache/src/$pkg-${2//:/_}"
    if [ ! -f "$dir/.unpacked" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        if ! (cd "$dir" && apt-get source -qq "$pkg=$ver" >"$cache/logs/fetch-$pkg.log" 2>&1); then
            rm -rf "$dir"
            return 1
        fi
        touch "$dir/.unpacked"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

cmake_build() {
    local src="$1" bld="$2" prefix="$3" triplet="$4"
    shift 4
    rm -rf "$bld"
    cmake -S "$src" -B "$bld" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/$triplet.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF \
        "$@"
    cmake --build "$bld" -j "$jobs"
    cmake --install "$bld"
}

# Builds one package for one target; $prefixes names the prefixes built so far.
build_one() {
    local pkg="$1" src="$2" prefix="$3" triplet="$4"
    local bld="$cache/build/$triplet/$pkg"
    local sysroot="/usr/$triplet"
    local zlib=(-DZLIB_INCLUDE_DIR="$sysroot/include" -DZLIB_LIBRARY="$sysroot/lib/libz.a")
    case "$pkg" in
    libjpeg-turbo)
        cmake_build "$src" "$bld" "$prefix" "$triplet" \
            -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
            -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF -DREQUIRE_SIMD=ON ;;
    libpng1.6)
        cmake_build "$src" "$bld" "$prefix" "$triplet" "${zlib[@]}" \
            -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF ;;
    tiff)
        local jpeg="${resolved_prefix[libjpeg-turbo]}"
        cmake_build "$src" "$bld" "$prefix" "$triplet" "${zlib[@]}" \
            -DJPEG_INCLUDE_DIR="$jpeg/include" -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a" \
            -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
            -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Djpeg12=OFF \
            -Dpixarlog=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF \
            -Dwebp=OFF -Dlibdeflate=OFF ;;
    googletest)
        cmake_build "$src" "$bld" "$prefix" "$triplet" \
            -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON ;;
    esac
}

# Phase 1, sequential: for each package, the newest listed version that is
# either built already for every target or can be fetched from the archive.
declare -A chosen_version chosen_source
for pkg in "${packages[@]}"; do
    while read -r ver; do
        [ -n "$ver" ] || continue
        all_built=1
        for t in "${targets[@]}"; do
            [ -f "$cache/$t/$pkg-${ver//:/_}/.built" ] || all_built=0
        done
        if [ "$all_built" -eq 1 ]; then
            chosen_version[$pkg]="$ver"
            break
        fi
        if src="$(fetch_source "$pkg" "$ver")"; then
            chosen_version[$pkg]="$ver"
            chosen_source[$pkg]="$src"
            break
        fi
        echo "deps: $pkg $ver is listed but not in the archive; trying an older one"
    done < <(listed_versions "$pkg")
    if [ -z "${chosen_version[$pkg]:-}" ]; then
        echo "deps: no version of $pkg could be fetched (are source packages enabled? run tools/setup.sh)" >&2
        exit 1
    fi
done

declare -A resolved_prefix

# Phase 2: builds what a target lacks, then writes its manifest.
build_target() {
    local triplet="$1" pkg ver prefix
    local manifest="$cache/$triplet/deps.cmake"
    for pkg in "${packages[@]}"; do
        ver="${chosen_version[$pkg]}"
        prefix="$cache/$triplet/$pkg-${ver//:/_}"
        resolved_prefix[$pkg]="$prefix"
        [ -f "$prefix/.built" ] && continue
        echo "deps: building $pkg $ver for $triplet"
        rm -rf "$prefix"
        if ! build_one "$pkg" "${chosen_source[$pkg]}" "$prefix" "$triplet" >"$cache/logs/build-$triplet-$pkg.log" 2>&1; then
            echo "deps: building $pkg $ver for $triplet failed; see $cache/logs/build-$triplet-$pkg.log" >&2
            tail -n 30 "$cache/logs/build-$triplet-$pkg.log" >&2
            return 1
        fi
        echo "$ver" > "$prefix/.built"
    done
    {
        echo "# Written by tools/deps/build-deps.sh: the dependency builds in use."
        for pkg in "${packages[@]}"; do
            echo "# $pkg ${chosen_version[$pkg]}"
            echo "list(APPEND CMAKE_FIND_ROOT_PATH \"${resolved_prefix[$pkg]}\")"
            echo "list(APPEND CMAKE_PREFIX_PATH \"${resolved_prefix[$pkg]}\")"
        done
    } > "$manifest.tmp"
    mv "$manifest.tmp" "$manifest"
}

# Both targets build at once; each uses all cores for its own packages in turn.
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$cache/$t"
    build_target "$t" > >(sed "s/^/[$t] /") 2>&1 &
    pids+=($!)
done
status=0
for p in "${pids[@]}"; do
    wait "$p" || status=1
done
if [ "$status" -ne 0 ]; then
    echo "deps: a dependency build failed" >&2
    exit 1
fi
for pkg in "${packages[@]}"; do
    echo "deps: $pkg ${chosen_version[$pkg]}"
done
