#!/usr/bin/env bash
# Packs the build as scripts/package.sh does, into a temporary folder, and
# checks the Debian package: named by the program's version, dependencies
# found from the program's libraries, the help compiler and a dictionary only
# recommended, and the files of the installed tree below /usr.
#
#   tests/package_check.sh <build folder>
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
version=$("$build/folivant" --version)
version=${version#Folivant }
deb=$out/folivant_${version}_amd64.deb
[[ -s $deb ]] || { echo "FAIL: no $(basename "$deb") among: $(ls "$out")" >&2; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == folivant ]] || fail "the package is named $(field Package)"
[[ $(field Version) == "$version" ]] || fail "the package's version is $(field Version)"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libzip4 libpugixml1v5; do
  grep -q "\b$library\b" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
for wanted in fp-utils hunspell; do
  if grep -q "\b$wanted" <<<"$(field Depends)"; then fail "$wanted must not be required"; fi
  grep -q "\b$wanted" <<<"$(field Recommends)" || fail "Recommends lacks $wanted"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for file in ./usr/bin/folivant \
  ./usr/share/applications/example.orvane.folivant.desktop \
  ./usr/share/mime/packages/folivant.xml \
  ./usr/share/metainfo/example.orvane.folivant.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/folivant.svg \
  ./usr/share/icons/hicolor/48x48/apps/folivant.png \
  ./usr/share/man/man1/folivant.1.gz \
  ./usr/share/doc/folivant/copyright \
  ./usr/share/doc/folivant/examples/Quillpad.fvt; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
outside=$(grep -v -e '^\./usr/' -e '^\./$' <<<"$contents" || true)
[[ -z $outside ]] || fail "files outside /usr: $outside"

((failures == 0)) && echo "$(basename "$deb") is complete"
exit $((failures > 0))
