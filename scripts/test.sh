#!/usr/bin/env bash
# Installs what is missing, checks the formatting, lints the JavaScript and tests the page's
# libraries without a browser, checks that no include runs from the platform code up into the
# engine or around a circle, that every reference of RESEARCH_BASIS.md is cited and can be found
# and that every link and image of the documents resolves, then builds and runs
# every test twice, warnings as errors in both: in the optimised build with GCC (with Debian's
# hardening flags, as the package), and in the optimised build with Clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes every reader of outside data for a
# minute. Then it plays the optimised desktop game under Xvfb with a faked clock, builds the
# Debian package and plays it as installed, builds the browser version and plays it in headless
# Chromium, gathers a centre's records from a tablet in Chromium and the desktop game through a
# real Apache with mod_dav, and last builds the Windows program, its installer and its tests and
# runs them all under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# Each stage says how long it took, and the end the whole command's time.
stage_name="installing what is missing"
stage_started=$SECONDS
stage() {  # name of the next stage, or nothing at the end
    echo "-- $stage_name: $((SECONDS - stage_started)) s"
    stage_name=$1
    stage_started=$SECONDS
    if [ -n "$1" ]; then
        echo "== $1"
    fi
}
trap 'echo "-- $SECONDS s in all"' EXIT
bash scripts/setup.sh

# The Windows and the browser libraries are built from Debian's sources once per machine. On a
# fresh machine that takes about a quarter of an hour, much of it in single-threaded configure
# scripts: both sets build beside the native stages, side by side and at the lowest priority, and
# the browser and the Windows stages, last, each wait for their own. setup.sh has installed every
# package and the source entries are added here first, so neither waits on the package manager.
# Each one's output goes to a log, printed if it fails.
source scripts/library-recipe.sh
enable_source_packages
mkdir -p build
# Process groups of their own (job control on for these lines), in the same session, so the
# lowest priority holds against the native stages and each can be ended as a whole.
set -m
nice -n 19 bash scripts/setup-web.sh </dev/null >build/libraries-web.log 2>&1 &
web_libraries=$!
nice -n 19 bash scripts/setup-windows.sh </dev/null >build/libraries-windows.log 2>&1 &
windows_libraries=$!
set +m
# Whatever ends the command ends those builds too.
trap 'kill -- -"$web_libraries" -"$windows_libraries" 2>/dev/null || true; echo "-- $SECONDS s in all"' EXIT
wait_for_libraries() {  # pid log which
    if ! wait "$1"; then
        tail -n 60 "$2"
        echo "building the $3 libraries failed: $root/$2" >&2
        exit 1
    fi
}

stage "formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.def' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
    clang-format --dry-run --Werror "${sources[@]}"
fi

stage "the JavaScript: ESLint over every file, and the page's libraries under Node's test runner"
(cd tests/web && npm ci --no-audit --no-fund >/dev/null)
# The Korean calendar's second source, which a native test holds its lunar table against.
(cd tests/calendar && npm ci --no-audit --no-fund >/dev/null)
tests/web/node_modules/.bin/eslint --max-warnings 0 .
node --test tests/web/unit/*_test.mjs

stage "layering of the includes"
python3 scripts/check_includes.py

stage "the research the guide names: every reference cited, each with a DOI or an address and its volume and pages"
python3 scripts/check_research.py RESEARCH_BASIS.md
stage "the documents' links and images"
python3 scripts/check_links.py README.md RESEARCH_BASIS.md docs/*.md docs/ko/*.md

source scripts/lib.sh
jobs="$(nproc)"
# The configurations of CMakePresets.json, each with warnings as errors: release-gcc, the optimised
# build with the package's flags, so the package's build reuses its objects; release-clang, the
# optimised build with Clang under ASan and UBSan.
mapfile -t gcc_flags < <(debian_flags)
for config in release-gcc release-clang; do
    stage "$config build"
    flags=()
    if [ "$config" = release-gcc ]; then
        flags=("${gcc_flags[@]}")
    fi
    configure_preset "$config" "${flags[@]}" >/dev/null
    cmake --build "build/$config" -j "$jobs"
    # A test that hangs fails after ten minutes (the longest take seconds) instead of holding the run.
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "build/$config" --output-on-failure -j "$jobs" --timeout 600
done

stage "fuzzing every reader of outside data for a minute"
bash scripts/fuzz.sh --seconds 60

# Runs a stage's script with a bound many times its usual time: one that hangs is ended with
# everything it started (timeout signals its whole process group) and fails the command with a
# line saying so, instead of holding the run until nothing of it is reported.
within() {  # minutes command...
    local status=0
    timeout --kill-after=30 "$(($1 * 60))" "${@:2}" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "$stage_name: not finished within $1 minutes" >&2
    fi
    return "$status"
}

stage "desktop game"
within 20 bash scripts/test-desktop.sh build/release-gcc/tavlo

stage "Debian package"
within 10 bash scripts/test-deb.sh

stage "waiting for the browser's libraries"
wait_for_libraries "$web_libraries" build/libraries-web.log browser

stage "browser build"
within 30 bash scripts/test-web.sh

stage "a centre's records through Apache"
within 15 bash scripts/test-centre.sh build/release-gcc/tavlo

stage "waiting for the Windows libraries"
wait_for_libraries "$windows_libraries" build/libraries-windows.log Windows

stage "Windows build under Wine"
within 20 bash scripts/test-windows.sh
stage ""
