#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a new user would: every file in its FHS place, the
# installed overprint-cli finds the shipped database under share/overprint and makes the user's data folder
# under ~/.local/share/overprint, writing nothing into the installation.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >/dev/null
for file in bin/overprint bin/overprint-cli libexec/overprint/DbBackupAdmin libexec/overprint/DbRestore_QEL \
            share/overprint/default/db/QEL_DATA3.FDB share/overprint/default/qel.xml \
            share/overprint/default/help/help.html share/overprint/default/help/main-window.png \
            share/overprint/default/help/calibration-page.png share/applications/overprint.desktop \
            share/icons/hicolor/16x16/apps/overprint.png share/icons/hicolor/48x48/apps/overprint.png \
            share/icons/hicolor/256x256/apps/overprint.png share/icons/hicolor/scalable/apps/overprint.svg \
            share/man/man1/overprint-cli.1.gz share/doc/overprint/copyright share/doc/overprint/LICENSE; do
  [[ -e "$root/usr/$file" ]] || fail "not installed: $file"
done
grep -q '^Exec=overprint$' "$root/usr/share/applications/overprint.desktop" || fail "menu entry does not start overprint"
grep -q '^Categories=Office;$' "$root/usr/share/applications/overprint.desktop" || fail "menu entry not in Office"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$root/usr/share/applications/overprint.desktop"; fi
zcat "$root/usr/share/man/man1/overprint-cli.1.gz" | grep -q 'calibrate' || fail "manual page lacks the commands"
if command -v man >/dev/null; then
  MANWIDTH=100 man -l "$root/usr/share/man/man1/overprint-cli.1.gz" 2>/dev/null | grep -q 'overprint-cli' ||
    fail "manual page does not render"
fi

home="$root/home/new-user"
mkdir -p "$home" "$root/lock"
listing=$(env -u OVERPRINT_DATA_DIR -u XDG_DATA_HOME HOME="$home" FIREBIRD_LOCK="$root/lock" \
          QT_QPA_PLATFORM=offscreen "$root/usr/bin/overprint-cli" list) || fail "installed overprint-cli list failed"
grep -q $'\t送货单$' <<<"$listing" || fail "the shipped samples are not listed: $listing"
[[ -f "$home/.local/share/overprint/db/QEL_DATA3.FDB" ]] || fail "no data folder under ~/.local/share/overprint"
[[ -f "$home/.local/share/overprint/help/help.html" ]] || fail "the help page is not in the data folder"
[[ ! -e "$root/usr/bin/Config.ini" && ! -e "$root/usr/bin/db" ]] || fail "the installation was written to"
echo "installed layout and a new user's data folder: ok"
