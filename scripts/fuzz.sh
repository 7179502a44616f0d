#!/usr/bin/env bash
# Builds the fuzz targets (the CMake preset "fuzz") and runs each over its seed corpus in
# fuzz/corpus/<target>/, as many at once as the machine has cores. What a run finds new goes to
# build/fuzz/found/<target>/; a crash stops the script, its input in build/fuzz/crashes/.
#
#   fuzz.sh [--seconds N | --each N] [target...]
#
# --seconds is the time in all (a minute unless given), shared among the targets; --each the time
# of each target instead. An input that found a fault is kept in the corpus as found-*.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/lib.sh
total=60
each=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) total="$2"; shift 2 ;;
    --each) each="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(cd fuzz/corpus && ls)
fi
jobs="$(nproc)"
configure_preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzzers

# Each target's share of the time, the targets running side by side, a core each.
rounds=$(((${#targets[@]} + jobs - 1) / jobs))
seconds=$((total / rounds))
[ "$each" -gt 0 ] && seconds=$each
[ "$seconds" -ge 1 ] || seconds=1
mkdir -p build/fuzz/found build/fuzz/crashes build/fuzz/logs
run_one() {  # target
    local target=$1
    mkdir -p "build/fuzz/found/$target"
    # The first folder takes what is new; the seeds are only read. Unknown-to-UBSan reports abort.
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
        "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$target-" \
        "build/fuzz/found/$target" "fuzz/corpus/$target" >"build/fuzz/logs/$target.log" 2>&1
}
failed=()
for ((start = 0; start < ${#targets[@]}; start += jobs)); do
    pids=()
    for target in "${targets[@]:start:jobs}"; do
        run_one "$target" &
        pids+=("$!:$target")
    done
    for entry in "${pids[@]}"; do
        target="${entry#*:}"
        if ! wait "${entry%%:*}"; then
            failed+=("$target")
            tail -n 40 "build/fuzz/logs/$target.log"
        fi
        # One line a target: how many inputs it ran, and the code they reached.
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/logs/$target.log")"
        cover="$(grep -o 'cov: [0-9]*' "build/fuzz/logs/$target.log" | tail -n 1 || true)"
        echo "$target: ${runs:-?} runs in ${seconds} s, ${cover:-cov: ?} edges"
    done
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found a fault in: ${failed[*]} (inputs in build/fuzz/crashes/)" >&2
    exit 1
fi
