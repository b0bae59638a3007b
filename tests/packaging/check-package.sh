#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it as a user's machine would see it: its
# contents and control data, the unpacked command-line tool working on the unpacked sample plan
# with the unpacked data (and nothing else), the desktop entry, the plan file type and the
# software-centre data through their own validators, the manual page and the shell completion
# against the tool's real commands, and lintian.
#
#   tests/packaging/check-package.sh BUILD_DIR
set -uo pipefail

build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/veltaro-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# pass_since N WHAT: "ok" when no check failed since the count was N.
pass_since() { [ "$failures" -eq "$1" ] && pass "$2"; true; }
# check DESCRIPTION COMMAND...: runs the command, its output kept in $work/last.
check()
{
  local what=$1
  shift
  if "$@" >"$work/last" 2>&1; then
    pass "$what"
  else
    fail "$what"
    sed 's/^/    /' "$work/last"
  fi
}

# --- The package ------------------------------------------------------------------------------
if ! package=$("$source/scripts/package.sh" -b "$build" -o "$work" | tail -n1) || [ ! -f "$package" ]; then
  echo "FAIL: scripts/package.sh did not build the package"
  exit 1
fi
pass "built $(basename "$package")"

version=$(dpkg-deb -f "$package" Version)
for p in MAJOR MINOR PATCH TWEAK; do
  sed -n "s/^#define VELTARO_VERSION_$p \([0-9][0-9]*\)$/\1/p" "$build/src/storage/buildinfo.h"
done | paste -sd. >"$work/project-version"
project_version=$(cat "$work/project-version")
[ "$(basename "$package")" = "veltaro_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "package file name $(basename "$package") does not carry version $version"

depends=$(dpkg-deb -f "$package" Depends)
for needed in libc6 libqt6core6 libqt6widgets6 libsqlite3-0 libxlsxwriter hunspell-es; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ -n "$(dpkg-deb -f "$package" Description-es)" ] || fail "no Spanish description"

dpkg-deb -c "$package" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
  sed 's|^\./|/|; s|/$||' >"$work/contents"
expected=(
  /usr/bin/veltaro /usr/bin/veltaro-cli /usr/libexec/veltaro/veltaro-xlsx
  /usr/share/veltaro/Defecto.dat /usr/share/veltaro/AyudaRapida.dat "/usr/share/veltaro/Qvo Moda.vtx"
  /usr/share/veltaro/help/index.html
  /usr/share/applications/veltaro.desktop /usr/share/mime/packages/veltaro.xml
  /usr/share/metainfo/es.veltaro.Veltaro.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/veltaro.svg
  /usr/share/icons/hicolor/scalable/mimetypes/application-x-veltaro-plan.svg
  /usr/share/man/man1/veltaro.1.gz /usr/share/man/man1/veltaro-cli.1.gz
  /usr/share/bash-completion/completions/veltaro-cli
  /usr/share/doc/veltaro/copyright /usr/share/doc/veltaro/changelog.Debian.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x$size/apps/veltaro.png"
             "/usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-veltaro-plan.png")
done
before=$failures
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
grep -v '^/usr\(/\|$\)' "$work/contents" | grep -v '^/$' | grep . && fail "files outside /usr"
pass_since "$before" "package contents"

# --- Unpacked, as dpkg would install it ---------------------------------------------------------
root=$work/root
dpkg-deb -x "$package" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }

# Every bitmap icon has the size its folder names.
python3 - "$root/usr/share/icons/hicolor" <<'EOF' >"$work/last" 2>&1 && pass "icon sizes" || { fail "icon sizes"; cat "$work/last"; }
import pathlib, struct, sys
bad = []
for png in pathlib.Path(sys.argv[1]).glob("*x*/*/*.png"):
    width, height = struct.unpack(">II", png.read_bytes()[16:24])
    if f"{width}x{height}" != png.parent.parent.name:
        bad.append(f"{png}: {width}x{height}")
sys.exit("\n".join(bad) if bad else 0)
EOF

# The tool runs with a scratch home (its settings go there) and no build tree to fall back on for
# the spreadsheet writer, which it must find in its own libexec folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
unset VELTARO_DATA_DIR
mkdir -p "$HOME" "$work/out"
cli=$root/usr/bin/veltaro-cli
plan="$root/usr/share/veltaro/Qvo Moda.vtx"
touch "$work/before-runs"
sleep 1

check "veltaro-cli tables" "$cli" tables "$plan"
awk -F'\t' '$1 == 7 && $2 == 0 { found = 1 } END { exit !found }' "$work/last" || fail "tables does not list table 7"
check "veltaro-cli table 7" "$cli" table "$plan" 7
grep -q '^Cuenta de Resultados' "$work/last" && grep -q '^Ventas ' "$work/last" ||
  fail "table 7 is not the income statement: $(head -3 "$work/last")"
check "veltaro-cli export --pdf" "$cli" export "$plan" --pdf "$work/out/plan.pdf"
[ "$(head -c5 "$work/out/plan.pdf" 2>/dev/null)" = "%PDF-" ] || fail "export --pdf wrote no PDF"
grep -q "Cuenta de Resultados" <<<"$(pdftotext "$work/out/plan.pdf" - 2>/dev/null)" ||
  fail "the exported PDF has no income statement"
check "veltaro-cli export --xlsx (the helper in libexec)" "$cli" export "$plan" --xlsx "$work/out/t7.xlsx" --table 7
[ "$(head -c2 "$work/out/t7.xlsx" 2>/dev/null)" = "PK" ] || fail "export --xlsx wrote no workbook"

# The template is the unpacked one, not the build tree's: with the sample plan in its place a new
# plan is the sample's company.
cp "$plan" "$root/usr/share/veltaro/Defecto.dat"
check "veltaro-cli new from the unpacked template" "$cli" new "$work/out/nuevo.vtx"
company=$("$cli" info "$plan" | sed -n 's/^Empresa: //p')
[ -n "$company" ] && grep -qxF "Empresa: $company" <<<"$("$cli" info "$work/out/nuevo.vtx")" ||
  fail "new did not start from the unpacked template (company '$company' expected)"
touch -r "$work/before-runs" "$root/usr/share/veltaro/Defecto.dat"

# Nothing is written beside the programs or into the data folder.
written=$(find "$root" -newer "$work/before-runs")
[ -z "$written" ] && pass "nothing written under the installed root" || fail "written under the installed root: $written"

# --- Desktop integration, by the validators of each format -------------------------------------
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/veltaro.desktop"
[ -s "$work/last" ] && fail "desktop-file-validate: $(cat "$work/last")"
grep -qx 'MimeType=application/x-veltaro-plan;' "$root/usr/share/applications/veltaro.desktop" ||
  fail "the desktop entry does not open plan files"

mime=$root/usr/share/mime/packages/veltaro.xml
check "MIME file is well-formed XML" xmllint --noout "$mime"
before=$failures
mkdir -p "$work/mime/packages"
cp "$mime" "$work/mime/packages/"
# update-mime-database says what is wrong on its error output but exits 0 all the same.
update-mime-database "$work/mime" 2>&1 | grep -iE 'error|fail|unknown|invalid' && fail "update-mime-database rejects veltaro.xml"
grep -qx 'application/x-veltaro-plan:\*\.vtx' <(cut -d: -f2- "$work/mime/globs2") || fail "no *.vtx glob in the MIME database"
grep -qx 'application/x-veltaro-plan:application-x-veltaro-plan' "$work/mime/icons" || fail "no icon for the plan file type"
pass_since "$before" "MIME database built from veltaro.xml"

metainfo=$root/usr/share/metainfo/es.veltaro.Veltaro.metainfo.xml
check "appstreamcli validate" appstreamcli validate --no-net --strict "$metainfo"
release=$(xmllint --xpath 'string(//releases/release[1]/@version)' "$metainfo")
[ "$release" = "$project_version" ] || fail "the metainfo's latest release is $release, the program is $project_version"
[ "${version%-*}" = "$project_version" ] || fail "package version $version is not the program's $project_version"
# The screenshot published for the metainfo is the picture kept beside it, at the size it states.
shot_size=$(python3 -c 'import struct, sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read()[16:24]))' \
  "$source/packaging/screenshot.png")
stated=$(xmllint --xpath 'concat(string(//screenshot[@type="default"]/image/@width), "x", string(//screenshot[@type="default"]/image/@height))' "$metainfo")
[ "$shot_size" = "$stated" ] || fail "packaging/screenshot.png is $shot_size, the metainfo says $stated"

# --- Manual page and completion against the tool's own usage -----------------------------------
before=$failures
"$cli" --help >"$work/usage"
man_cli=$(zcat "$root/usr/share/man/man1/veltaro-cli.1.gz" | sed 's/\\-/-/g')
completion=$root/usr/share/bash-completion/completions/veltaro-cli
for word in $(grep -oE -- '--[a-z]+' "$work/usage" | sort -u) $(sed -n 's/^  \([a-z]\+\) .*/\1/p' "$work/usage"); do
  grep -qF -- "$word" <<<"$man_cli" || fail "veltaro-cli(1) does not document $word"
  grep -qw -- "$word" "$completion" || fail "the bash completion does not offer $word"
done
pass_since "$before" "veltaro-cli(1) and the completion know every command and option"
check "manual pages format without warnings" bash -c '
  for page in "$0"/usr/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANROFFSEQ="" MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null
  done | grep . && exit 1 || exit 0' "$root"

# Completion as bash runs it: the words offered after a few typed prefixes.
complete_words()
{
  PATH="$root/usr/bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _veltaro_cli
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" 2>&1
}
before=$failures
[ "$(complete_words veltaro-cli ex)" = export ] || fail "completion of 'ex': $(complete_words veltaro-cli ex)"
# The plan word as bash hands it over: quoted as typed.
quoted="\"$plan\""
grep -qx 7 <<<"$(complete_words veltaro-cli table "$quoted" "")" || fail "completion offers no table 7 for table"
charts=$(complete_words veltaro-cli export "$quoted" --chart "")
grep -qx 6 <<<"$charts" && ! grep -qx 7 <<<"$charts" ||
  fail "completion for --chart should offer 6 and not 7, which has no chart: $(echo $charts)"
[ "$(complete_words veltaro-cli export "$quoted" --pi)" = --picture ] || fail "completion of --pi"
pass_since "$before" "bash completion"

# --- lintian --------------------------------------------------------------------------------------
check "lintian (no errors, no warnings)" lintian --fail-on error,warning --tag-display-limit 0 "$package"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
