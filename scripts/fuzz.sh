#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and UndefinedBehavior-
# Sanitizer, and runs each for SECONDS (default 30), one after the other, or all at once
# with FUZZ_PARALLEL=1. Each grows its corpus in $BUILD_DIR/corpus/<target>, starting from
# the committed fuzz/corpus/<target>; a crash, a leak or a slow input is written to
# $BUILD_DIR/artifacts/ and makes the script fail. Prints the executions of each target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build_dir=${BUILD_DIR:-build-fuzz}
bash scripts/setup.sh

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DZORV_FUZZ=ON -DZORV_BENCHMARKS=OFF -DZORV_WERROR=ON ${CMAKE_ARGS:-} >/dev/null
targets=(fuzz_chat_line fuzz_cint fuzz_like fuzz_mail_part fuzz_blocked_name fuzz_scenario
         fuzz_text fuzz_robot fuzz_event_stream)
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

# Per input: ten seconds of wall time, far above any of them even on a busy machine; the
# matcher checks its own, tight bound in processor time.
run_one() {
  local target=$1
  local corpus="$build_dir/corpus/$target" log="$build_dir/logs/$target.log"
  mkdir -p "$corpus" "$build_dir/artifacts" "$build_dir/logs"
  local seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$target-" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
}

failed=()
pids=()
for target in "${targets[@]}"; do
  if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
    run_one "$target" & pids+=($!)
  else
    run_one "$target" || failed+=("$target")
  fi
done
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || failed+=("${targets[$i]}"); done
fi

for target in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build_dir/logs/$target.log" | tail -1)
  printf '%-18s %12s executions\n' "$target" "${runs:-?}"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (see $build_dir/logs/ and $build_dir/artifacts/)" >&2
  exit 1
fi
