#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a package would, and checks
# that every file the desktop needs is in its standard place and that the
# desktop's own validators accept them.
#
#   tests/install_check.sh <build folder> <source folder>
set -euo pipefail
build=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

app=example.orvane.folivant
share=$prefix/share
desktop=$share/applications/$app.desktop
metainfo=$share/metainfo/$app.metainfo.xml
mime=$share/mime/packages/folivant.xml
manpage=$share/man/man1/folivant.1.gz
sample=$share/doc/folivant/examples/Quillpad.fvt

for file in "$prefix/bin/folivant" "$desktop" "$metainfo" "$mime" "$manpage" "$sample" \
  "$share/doc/folivant/copyright"; do
  [[ -s $file ]] || fail "missing: ${file#"$root"}"
done
[[ -x $prefix/bin/folivant ]] || fail "the program is not executable"
cmp -s "$sample" "$source/examples/Quillpad.fvt" || fail "the sample project differs"

# Icons: the program's and the project file's, each at every size and
# scalable, each picture as large as its folder says.
for icon in apps/folivant mimetypes/application-x-folivant-project; do
  for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/$icon.png
    if [[ ! -s $png ]]; then
      fail "missing: ${png#"$root"}"
    elif [[ $(identify -format '%wx%h' "$png") != "${size}x$size" ]]; then
      fail "${png#"$root"} is not $size pixels square"
    fi
  done
  svg=$share/icons/hicolor/scalable/$icon.svg
  xmllint --noout "$svg" || fail "${svg#"$root"} is no well-formed SVG"
done

# The desktop entry names what is installed: the program, its icon, the file type.
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Icon=folivant' "$desktop" || fail "the desktop entry names another icon"
grep -qx 'Exec=folivant %f' "$desktop" || fail "the desktop entry starts another program"
grep -qx 'MimeType=application/x-folivant-project;' "$desktop" ||
  fail "the desktop entry does not open project files"

# The file type: well-formed, accepted by the MIME database, and *.fvt is a
# project, a kind of zip archive.
xmllint --noout "$mime" || fail "the MIME type file is not well-formed"
if ! errors=$(XDG_DATA_DIRS=$share update-mime-database -V "$share/mime" 2>&1 >/dev/null) || [[ -n $errors ]]; then
  fail "update-mime-database: $errors"
fi
grep -q '^50:application/x-folivant-project:\*\.fvt$' "$share/mime/globs2" ||
  fail "*.fvt is not a project file"
grep -qx 'application/x-folivant-project application/zip' "$share/mime/subclasses" ||
  fail "a project file is not a zip archive"

# AppStream: valid, and its release is the program's version.
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null ||
  fail "appstreamcli rejects the metainfo: $(appstreamcli validate --no-net --pedantic "$metainfo")"
version=$("$prefix/bin/folivant" --version)
grep -q "<release version=\"${version#Folivant }\"" "$metainfo" ||
  fail "the metainfo's release is not the program's version ($version)"
screenshot=$(sed -n 's|.*<image>https://[^/]*/\(.*\)</image>.*|\1|p' "$metainfo")
[[ -n $screenshot && -s $source/packaging/$screenshot ]] ||
  fail "the metainfo's screenshot \"$screenshot\" is not in packaging/"

# The manual page: groff reads it without a warning, and it holds every
# option of the help screen.
if ! warnings=$(zcat "$manpage" | groff -man -t -ww -z 2>&1) || [[ -n $warnings ]]; then
  fail "groff: $warnings"
fi
page=$(zcat "$manpage" | groff -man -t -Tutf8 -rLL=200n -P-cbou)
while IFS= read -r line; do
  description=$(sed -E 's/^\S+\s{2,}//' <<<"$line")
  grep -qF -- "$description" <<<"$page" || fail "the manual page lacks \"$description\""
done < <("$prefix/bin/folivant" --help | tr -d '\r' | sed -n '/^Parameters list:/,$p' |
  grep -E '^\S+\s{2,}')
grep -qF "$version" <<<"$page" || fail "the manual page is not of $version"

((failures == 0)) && echo "installed tree complete and valid"
exit $((failures > 0))
