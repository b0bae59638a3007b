#!/usr/bin/env bash
# Builds the Debian package veltaro_<version>_<arch>.deb from the build tree made by
# ./scripts/build.sh, without compiling anything again: the install rules stage the program under a
# scratch root (DESTDIR), the programs are stripped, the libraries they need are turned into
# dependencies by dpkg-shlibdeps, and dpkg-deb packs the root.
#
#   scripts/package.sh [-b BUILD_DIR] [-o OUTPUT_DIR]
#
# BUILD_DIR defaults to ./build, OUTPUT_DIR to BUILD_DIR. The path of the package is printed on
# the last line. Needs dpkg-dev (dpkg-shlibdeps, dpkg-parsechangelog) and rsvg-convert at build
# time (librsvg2-bin) for the icons; scripts/install-deps.sh installs both.
set -euo pipefail
umask 022

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
output=""
while getopts "b:o:h" option; do
  case $option in
    b) build=$OPTARG ;;
    o) output=$OPTARG ;;
    *) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 2 ;;
  esac
done
build=$(cd "$build" 2>/dev/null && pwd) || { echo "package.sh: no build tree at $build: run ./scripts/build.sh first" >&2; exit 1; }
output=${output:-$build}
mkdir -p "$output"
output=$(cd "$output" && pwd)

fail() { echo "package.sh: $*" >&2; exit 1; }

[ -f "$build/CMakeCache.txt" ] || fail "$build is not a build tree: run ./scripts/build.sh first"
for program in veltaro veltaro-cli veltaro-xlsx; do
  [ -x "$build/bin/$program" ] || fail "$build/bin/$program is missing: run ./scripts/build.sh first"
done
# A package of stale programs would be a quiet lie; building is build.sh's job, not ours.
sources=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
newer=$(find "$sources/src" "$sources/tools" "$sources/resources" "$sources/packaging/icons" "$sources/packaging/man" -type f \
             -newer "$build/bin/veltaro" -print -quit 2>/dev/null || true)
if [ -n "$newer" ]; then
  echo "package.sh: warning: $newer is newer than the build; run ./scripts/build.sh for a package of it" >&2
fi

# The version: the project's own, and the packaging revision from the Debian changelog, whose
# top entry must be for this version.
buildinfo=$build/src/storage/buildinfo.h
[ -f "$buildinfo" ] || fail "$buildinfo is missing: run ./scripts/build.sh first"
project_version=$(for part in MAJOR MINOR PATCH TWEAK; do
  sed -n "s/^#define VELTARO_VERSION_$part \([0-9][0-9]*\)$/\1/p" "$buildinfo"
done | paste -sd.)
version=$(dpkg-parsechangelog -l "$root/packaging/changelog" -S Version)
[ "${version%-*}" = "$project_version" ] ||
  fail "packaging/changelog starts with version $version, the program is $project_version: add an entry for it"
arch=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Laid out as dpkg-shlibdeps expects: the package's root in debian/<package> beside debian/control.
stage=$work/debian/veltaro

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "the install rules failed"; }

for png in "$stage"/usr/share/icons/hicolor/{16x16,256x256}/apps/veltaro.png; do
  [ -f "$png" ] || fail "the icons were not rendered (install librsvg2-bin and run ./scripts/build.sh again)"
done

# Debian's layout: stripped programs (the debugging symbols stay in the build tree), compressed
# manual pages, the copyright and the packaging changelog in the documentation folder.
elves=()
while IFS= read -r -d '' file; do
  if [ "$(head -c4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    strip --remove-section=.comment --remove-section=.note "$file"
    elves+=("$file")
  fi
done < <(find "$stage" -type f -perm -u+x -print0)
[ ${#elves[@]} -eq 3 ] || fail "expected the three programs among the installed files, found ${#elves[@]}"

find "$stage/usr/share/man" -type f -name '*.[0-9]' -exec gzip -9n {} +
doc=$stage/usr/share/doc/veltaro
install -d "$doc"
install -m644 "$root/packaging/copyright" "$doc/copyright"
gzip -9n -c "$root/packaging/changelog" >"$doc/changelog.Debian.gz"
install -D -m644 "$root/packaging/lintian-overrides" "$stage/usr/share/lintian/overrides/veltaro"

# Dependencies: the libraries the programs link, as dpkg-shlibdeps names their packages. It reads
# the package's name from a debian/control, which a package built without debhelper lacks.
# (It finds the package's root by its DEBIAN folder.)
mkdir -p "$stage/DEBIAN"
printf 'Source: veltaro\n\nPackage: veltaro\nArchitecture: any\n' >"$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${elves[@]/#$work\//-e}") || fail "dpkg-shlibdeps failed"
shlibs=${shlibs#shlibs:Depends=}
[ -n "$shlibs" ] || fail "dpkg-shlibdeps found no libraries"

installed_size=$(du -sk --apparent-size --exclude=DEBIAN "$stage" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
    -e "s/@SHLIBS_DEPENDS@/$shlibs/" "$root/packaging/control.in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

package=$output/veltaro_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" >/dev/null
echo "$package"
