#!/usr/bin/env bash
# The Win32 build under Wine: installs what it needs from Debian (wine, wine64 and
# mingw-w64 g++), cross-builds into build-win32/ and runs the Win32 tests in a Wine prefix
# of the project's own (build-win32/wineprefix, headless: the null graphics driver).
#
#   bash scripts/win32.sh            build and run the Win32 tests
#   bash scripts/win32.sh run ARGS   run zorv.exe ARGS... in that prefix
#
# BUILD_DIR (default build-win32) and CMAKE_ARGS may be given in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${BUILD_DIR:-build-win32}

packages=(wine wine64 g++-mingw-w64-x86-64 cmake ninja-build libgtest-dev
  nlohmann-json3-dev libcli11-dev libtomlplusplus-dev libfmt-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "win32.sh: installing ${missing[*]}"
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  if ! { "${as_root[@]}" apt-get update -qq &&
         DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq \
           --no-install-recommends "${missing[@]}"; }; then
    echo "win32.sh: FAILED: cannot install ${missing[*]} from Debian; the Win32 tests did not run" >&2
    exit 1
  fi
fi

# A prefix: made once (wineboot), then told to use no display and restarted so the
# wineserver takes the setting.
make_prefix() {
  [ -f "$WINEPREFIX/.zorv-headless" ] && return 0
  echo "win32.sh: making the Wine prefix $WINEPREFIX"
  # Under heavy load wineboot can give up half way (eleven prefixes are made at once for the
  # end-to-end runs): a prefix whose registry cannot be written is made again.
  local attempt
  for attempt in 1 2 3; do
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    if wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1; then
      # A graceful restart: the wineserver writes the registry out as it ends.
      wineserver -w || true
      touch "$WINEPREFIX/.zorv-headless"
      return 0
    fi
    wineserver -k 2>/dev/null || true
    echo "win32.sh: making $WINEPREFIX failed (attempt $attempt)" >&2
  done
  return 1
}
export WINEPREFIX="$root/$build_dir/wineprefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$build_dir"
make_prefix

if [ "${1:-}" = "run" ]; then
  shift
  exec wine "$build_dir/zorv.exe" "$@"
fi

# shellcheck disable=SC2086
cmake -S cmake/win32 -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

echo "win32.sh: running the Win32 tests under $(wine --version)"
status=0
wine "$build_dir/zorv_win32_tests.exe" || status=$?
# What a poll costs across processes: figures, not a check.
wine "$build_dir/zorv_poll_bench.exe" 100 || status=$?
wineserver -k 2>/dev/null || true

# End to end, in real time and side by side, each run in a prefix of its own (the robot
# finds the client's windows by class, so two clients must not share a wineserver), each
# under a hard timeout so that a hung robot fails the check rather than the script:
#  - each bundled scenario, and tests/win32/long_texts.toml (texts far past 1,023
#    characters), against zorv-client.exe in its own process must give the room lines,
#    mails, refusals and instant messages of its in-process run (compare_events.py);
#  - the client process of tests/win32/client_faults.toml dies, or stops answering, while
#    the robot forwards a mail (ZORV_CLIENT_FAULT): the robot must run to the end with one
#    note, on time and with a well-formed event stream (check_client_fault.py says what);
#  - zorv-client.exe tests/win32/serve_attach.toml started on its own, then `zorv.exe serve
#    --start` a few seconds later: the robot finds the running client, gets the mail, starts
#    and serves the members' requests; SIGINT ends it once the client has ended
#    (check_serve.py says what); and tests/win32/serve_restart.toml, whose robot is killed
#    mid-run and started again on the same client, which it must serve anew;
#  - the client of tests/win32/client_restart.toml is killed and another started, and a
#    second client starts beside that of tests/win32/second_client.toml: the robot follows
#    its client through the restart and never takes the other over (check_client_follow.py).
#  - bench/win32/serving.toml, a request every 2 s: the CPU the three processes use while
#    serving and how late operator actions are handled (serving_cost.py; figures, which
#    fail only when the run does).
# ZORV_WIN32_E2E=0 leaves them out.
if [ "${ZORV_WIN32_E2E:-1}" != 0 ]; then
  e2e_dir="$root/$build_dir/e2e"
  mkdir -p "$e2e_dir"
  # zorv.exe simulate in the current prefix, given at most $1 seconds.
  simulate() {
    local limit=$1
    shift
    timeout -k 10 "$limit" wine "$build_dir/zorv.exe" simulate "$@"
  }
  compare_scenario() {
    local name=$1 limit=$2 file=${3:-scenarios/$1.toml}
    # A data directory of each run's own: the robot keeps its mail list there.
    rm -rf "$e2e_dir/$name.in.data" "$e2e_dir/$name.across.data"
    simulate "$limit" "$file" --quiet --data-dir "$e2e_dir/$name.in.data" \
      --events "$e2e_dir/$name.in.jsonl" >"$e2e_dir/$name.in.log" 2>&1 || true
    simulate "$limit" "$file" --client-process --quiet \
      --data-dir "$e2e_dir/$name.across.data" \
      --events "$e2e_dir/$name.across.jsonl" >"$e2e_dir/$name.across.log" 2>&1 || true
    python3 tests/win32/compare_events.py "$e2e_dir/$name.in.jsonl" "$e2e_dir/$name.across.jsonl" \
      "$file"
  }
  check_fault() {
    local kind=$1 at=13 status=0
    rm -rf "$e2e_dir/fault-$kind.data" "$e2e_dir/fault-$kind.jsonl"
    ZORV_CLIENT_FAULT="$kind@$at" simulate 120 tests/win32/client_faults.toml --client-process \
      --data-dir "$e2e_dir/fault-$kind.data" --events "$e2e_dir/fault-$kind.jsonl" \
      >"$e2e_dir/fault-$kind.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      echo "zorv.exe ended with status $status$([ "$status" -ge 124 ] && echo ' (the hard timeout)')"
    fi
    python3 tests/win32/check_client_fault.py "$kind" "$at" tests/win32/client_faults.toml \
      "$e2e_dir/fault-$kind.jsonl" && [ "$status" -eq 0 ]
  }
  # zorv.exe serve --start against the client, in the background: its pid in $robot. With
  # a limit, under a hard timeout (SIGINT, which timeout also passes on, then SIGKILL).
  start_serve() {
    local name=$1 limit=${2:-}
    local run=(wine "$build_dir/zorv.exe" serve --start --quiet --data-dir "$e2e_dir/$name.data"
      --events "$e2e_dir/$name.robot.jsonl")
    [ -n "$limit" ] && run=(timeout -s INT -k 10 "$limit" "${run[@]}")
    "${run[@]}" >"$e2e_dir/$name.robot.log" 2>&1 &
    robot=$!
  }
  # $1: the name; $2: "restart" kills the first robot at 30 s (SIGKILL: none of its ending
  # steps) and starts another on the same client at 33 s.
  serve_attach() {
    local name=$1 scenario=tests/win32/$1.toml status=0 robot
    rm -rf "$e2e_dir/$name".*
    timeout -k 10 150 wine "$build_dir/zorv-client.exe" "$scenario" --quiet \
      --events "$e2e_dir/$name.client.jsonl" >"$e2e_dir/$name.client.log" 2>&1 &
    local client=$!
    sleep 4
    if [ "${2:-}" = restart ]; then
      start_serve "$name"
      sleep 26
      kill -KILL "$robot" 2>/dev/null || true
      wait "$robot" 2>/dev/null || true
      sleep 3
    fi
    start_serve "$name" 170
    wait "$client" || true
    sleep 1
    kill -INT "$robot" 2>/dev/null || true
    wait "$robot" || status=$?
    if [ "$status" -ne 130 ]; then
      echo "zorv.exe serve ended with status $status, not 130 (SIGINT)"
      cat "$e2e_dir/$name.robot.log"
    fi
    python3 tests/win32/check_serve.py "$scenario" "$e2e_dir/$name.client.jsonl" \
      "$e2e_dir/$name.robot.jsonl" && [ "$status" -eq 130 ]
  }
  # zorv.exe runs scenario $2 across processes (with ZORV_CLIENT_FAULT=$5 when given); once
  # its transcript shows $4, a second zorv-client.exe plays $3 beside it on the same desktop:
  # the client that comes back after the first was killed, or another client beside it.
  # tests/win32/check_client_follow.py $1 reads both event streams.
  check_follow() {
    local kind=$1 scenario=$2 beside=$3 cue=$4 fault=${5:-} status=0 looks=0
    local base="$e2e_dir/follow-$kind"
    rm -rf "$base.data" "$base.jsonl" "$base.beside.jsonl"
    ZORV_CLIENT_FAULT="$fault" simulate 150 "$scenario" --client-process --data-dir "$base.data" \
      --events "$base.jsonl" >"$base.log" 2>&1 &
    local robot=$!
    until grep -q "$cue" "$base.log" 2>/dev/null; do
      if ! kill -0 "$robot" 2>/dev/null || [ "$looks" -ge 240 ]; then break; fi
      sleep 0.5
      looks=$((looks + 1))
    done
    timeout -k 10 90 wine "$build_dir/zorv-client.exe" "$beside" --quiet \
      --events "$base.beside.jsonl" >"$base.beside.log" 2>&1 &
    local other=$!
    wait "$robot" || status=$?
    wait "$other" || true
    if [ "$status" -ne 0 ]; then
      echo "zorv.exe ended with status $status$([ "$status" -ge 124 ] && echo ' (the hard timeout)')"
    fi
    python3 tests/win32/check_client_follow.py "$kind" "$base.jsonl" "$base.beside.jsonl" &&
      [ "$status" -eq 0 ]
  }
  # name, then the command that checks it.
  checks=("demo:compare_scenario demo 600" "operator_tour:compare_scenario operator_tour 600"
    "room_buster:compare_scenario room_buster 400"
    "long_texts:compare_scenario long_texts 300 tests/win32/long_texts.toml"
    "client-exit:check_fault exit"
    "client-hang:check_fault hang"
    "serve-attach:serve_attach serve_attach"
    "serve-restart:serve_attach serve_restart restart"
    "client-restart:check_follow restart tests/win32/client_restart.toml tests/win32/client_back.toml The.chat.client.has.gone exit@20"
    "second-client:check_follow second tests/win32/second_client.toml tests/win32/second_client_other.toml click.Server.Picture13"
    "serving-cost:python3 bench/win32/serving_cost.py $build_dir bench/win32/serving.toml $e2e_dir/serving-cost")
  names=()
  pids=()
  started=$SECONDS
  for check in "${checks[@]}"; do
    name=${check%%:*}
    (
      export WINEPREFIX="$root/$build_dir/wineprefix-$name"
      make_prefix >/dev/null
      status=0
      ${check#*:} >"$e2e_dir/$name.check.txt" 2>&1 || status=$?
      wineserver -k 2>/dev/null || true
      exit $status
    ) &
    names+=("$name")
    pids+=($!)
  done
  echo "win32.sh: running ${names[*]} under Wine (real time)"
  for i in "${!names[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
      echo "win32.sh: $name: $(tail -n 1 "$e2e_dir/$name.check.txt")"
    else
      echo "win32.sh: $name FAILED (logs in $e2e_dir):"
      cat "$e2e_dir/$name.check.txt" || true
      status=1
    fi
  done
  echo "win32.sh: the end-to-end runs took $((SECONDS - started)) s"
fi
exit $status
