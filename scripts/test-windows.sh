#!/usr/bin/env bash
# Tests the Windows build under Wine on a virtual screen, in a fresh Wine prefix whose user has a
# Hangul name, as on a Korean Windows PC: the GoogleTest suites built for Windows; the portable zip
# unpacked into a Hangul folder, where a level played by key presses must leave its session and
# answer rows, ended by CR LF, in session_logs/ beside tavlo.exe; the installer run silently, the
# installed game played the same way with its records in %APPDATA%\Tavlo\session_logs; and the
# silent uninstaller, which must remove the program and its shortcuts and leave the records. The
# installed program's staff report, made from the command line, must hold the same text as the
# Linux build's.
# Screenshots of the game under Wine go to build/windows-screenshots/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
dist="$(bash scripts/build-windows.sh | tail -n 1)"
shots="$root/build/windows-screenshots"
rm -rf "$shots"
mkdir -p "$shots"
work="$(mktemp -d)"
source scripts/lib.sh
read -r display xvfb < <(start_xvfb 1280x1024)

user="김철수"
export DISPLAY="$display" HOME="$work/home" USER="$user" LOGNAME="$user"
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer prompts, and no menu entries on this machine for the shortcuts.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
wineboot -i >/dev/null 2>&1
profile="$WINEPREFIX/drive_c/users/$user"
[ -d "$profile" ] || { echo "Wine made no profile folder for $user"; ls "$WINEPREFIX/drive_c/users"; exit 1; }
DISPLAY="$display" openbox >/dev/null 2>&1 &

echo "== Windows tests under Wine"
# A suite that fails is run once more: Wine now and then ends a process that has passed every test
# with a failing status (seen once, on a suite GoogleTest reported all OK). A real fault fails twice.
ctest --test-dir build/windows --output-on-failure -j "$(nproc)" --repeat until-pass:2

fail() {
    echo "$1"
    shift
    for file in "$@"; do
        echo "--- $file"
        cat "$file" 2>/dev/null || true
    done
    exit 1
}

# Plays the first level with Enter on whatever is focused and closes the window with Alt+F4, as
# a player would; the screenshot shows the menu before the level.
play_a_level() {  # program screenshot records_folder
    wine "$1" >"$work/out" 2>"$work/err" &
    local game=$!
    local window
    window="$(game_window)" || fail "no window captioned Tavlo" "$work/err"
    sleep 2
    import -window root "$2"
    play_first_level "$window" "$3"
    xdotool key alt+F4
    timeout 30 tail --pid="$game" -f /dev/null || fail "the game did not end after Alt+F4" "$work/err"
    wait "$game" || fail "the game failed" "$work/out" "$work/err"
    grep -q "현재 플랫폼: Windows" "$work/out" || fail "no banner on standard output" "$work/out"
}

# One stopped session and three answers, every line ended by CR LF exactly once.
check_records() {  # folder
    python3 scripts/check_records.py "$1" --answers 3
}

echo "== the portable zip, unpacked into a Hangul folder"
usb="$WINEPREFIX/drive_c/이동식 디스크"
mkdir -p "$usb"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$dist"/tavlo-*-windows-portable.zip "$usb"
[ -d "$usb/Tavlo/session_logs" ] || fail "the zip has no session_logs folder"
cmp "$usb/Tavlo/RESEARCH_BASIS.md" "$root/RESEARCH_BASIS.md" || fail "the zip lacks RESEARCH_BASIS.md"
check_guides "$usb/Tavlo/guides" || fail "the zip lacks the guides"
wine "$usb/Tavlo/tavlo.exe" --version >"$work/out" 2>"$work/err"
grep -qx "Tavlo [0-9.]*" <(tr -d '\r' <"$work/out") || fail "--version printed nothing" "$work/out" "$work/err"
play_a_level "$usb/Tavlo/tavlo.exe" "$shots/portable-menu.png" "$usb/Tavlo/session_logs"
check_records "$usb/Tavlo/session_logs"
[ ! -e "$profile/AppData/Roaming/Tavlo/session_logs" ] || fail "the portable game wrote into the profile"

echo "== the installer, silent, for this user"
wine "$dist/tavlo-setup.exe" /S
installed="$profile/AppData/Local/Programs/Tavlo"
for file in "$installed/tavlo.exe" "$installed/uninstall.exe" "$installed/assets/fonts/default-font-LICENSE.txt" \
    "$installed/RESEARCH_BASIS.md" \
    "$profile/Desktop/Tavlo.lnk" "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavlo.lnk"; do
    [ -e "$file" ] || fail "the installer did not make $file"
done
check_guides "$installed/guides" || fail "the installer did not put the guides in place"
records="$profile/AppData/Roaming/Tavlo/session_logs"
play_a_level "$installed/tavlo.exe" "$shots/installed-menu.png" "$records"
check_records "$records"

echo "== the staff report under Wine: the same PDF as the Linux build's"
# The Linux program makes the reference from the same records: the optimised GCC build the test
# command has made already.
mapfile -t gcc_flags < <(debian_flags)
configure_preset release-gcc "${gcc_flags[@]}" >/dev/null
cmake --build build/release-gcc --target tavlo >/dev/null
staff="$profile/기관 기록"
python3 scripts/staff_fixture.py "$staff"
range=(--from 2026-11-17 --to 2026-12-16)
wine "$installed/tavlo.exe" --records-dir "C:\\users\\$user\\기관 기록" --report "C:\\users\\$user\\보고서.pdf" \
    "${range[@]}" >"$work/out" 2>"$work/err" || fail "tavlo.exe --report failed" "$work/out" "$work/err"
[ -s "$profile/보고서.pdf" ] || fail "tavlo.exe wrote no report" "$work/out" "$work/err"
grep -q '보고서.pdf' "$work/out" || fail "tavlo.exe did not print the report's path" "$work/out"
build/release-gcc/tavlo --records-dir "$staff" --report "$work/linux.pdf" "${range[@]}" >/dev/null
# Everything but the minute it was made.
pdftotext -enc UTF-8 "$profile/보고서.pdf" - 2>/dev/null | grep -v '^작성일: ' >"$work/windows.txt"
pdftotext -enc UTF-8 "$work/linux.pdf" - 2>/dev/null | grep -v '^작성일: ' >"$work/linux.txt"
cmp -s "$work/windows.txt" "$work/linux.txt" ||
    fail "the Windows report's text differs from the Linux one's" "$work/windows.txt" "$work/linux.txt"
grep -q '박철수 님의 기록' "$work/windows.txt" || fail "the report lacks a player" "$work/windows.txt"
pdftoppm -r 60 -png -f 2 -l 2 "$profile/보고서.pdf" "$shots/report-wine" 2>/dev/null
echo "the Windows build's report holds the same text as the Linux build's"

echo "== the uninstaller, silent"
wine "$installed/uninstall.exe" /S
# The uninstaller runs from a copy of itself in the temporary folder and returns at once.
for _ in $(seq 60); do
    [ -e "$installed" ] || break
    sleep 0.5
done
[ ! -e "$installed" ] || fail "the uninstaller left $(ls -R "$installed")"
for file in "$profile/Desktop/Tavlo.lnk" "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tavlo.lnk"; do
    [ ! -e "$file" ] || fail "the uninstaller left $file"
done
check_records "$records"
echo "Windows: tests, portable game, installer, installed game and uninstaller all pass under Wine"
