# What the stage scripts share: sourced by them, never run. Sets root (the
# repository), jobs and results, and gives a private display, a fresh Wine prefix,
# clean-up at exit, ctest runs whose results are kept for scripts/test to add up, and
# the failures that no test recorded, kept beside them.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck disable=SC2034 # read by the scripts that source this
jobs=${TESSARINE_JOBS:-$(nproc)}
# Where every ctest run of a stage leaves its JUnit file; scripts/test adds them up.
results=${TESSARINE_RESULTS:-$root/build/results}

stage_cleanups=()
# stage_at_exit COMMAND: runs COMMAND when the script exits, the last added first.
stage_at_exit() { stage_cleanups+=("$1"); }
stage_run_cleanups() {
  local i
  for ((i = ${#stage_cleanups[@]} - 1; i >= 0; i--)); do eval "${stage_cleanups[i]}" || true; done
}
trap stage_run_cleanups EXIT

# stage_drop_foreign_build BUILD: removes BUILD when its cache was made from another
# source folder (a build of a project that is now part of the root one), which cmake
# would refuse to configure again.
stage_drop_foreign_build() {
  local build=$1 home
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)
  [[ -z "$home" || "$home" == "$root" ]] || rm -rf "$build"
}

# stage_display LOG [SCREEN]: starts an Xvfb of the stage's own (it picks a free
# number) with a screen of SCREEN (default 1600x1200x24) and exports DISPLAY; the
# server, its process stage_xvfb_pid, is stopped at exit. Fails when it does not start.
stage_display() {
  local log=$1 screen=${2:-1600x1200x24} display_file xvfb_pid wait
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" >"$log" 2>&1 &
  xvfb_pid=$!
  # shellcheck disable=SC2034 # read by the scripts that source this
  stage_xvfb_pid=$xvfb_pid
  stage_at_exit "kill $xvfb_pid 2>/dev/null; rm -f '$display_file'"
  for ((wait = 0; wait < 100; wait++)); do
    [[ -s "$display_file" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -s "$display_file" ]] || { echo "Xvfb did not start"; cat "$log"; return 1; }
  DISPLAY=":$(head -n1 "$display_file")"
  export DISPLAY
}

# stage_wine_prefix PREFIX: makes a fresh Wine prefix at PREFIX and keeps one Wine
# server running for it until exit. The server that a launch starts exits once its
# last program has ended (Debian starts it with -p0; it goes about two seconds on,
# when Wine's own processes have ended) and can go just as the next launch connects,
# and that launch then ends at once without a word: right after the prefix is made,
# and wherever the tests leave a gap.
stage_wine_prefix() {
  local prefix=$1
  # A server left running for an earlier prefix at this path would serve the new one.
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix" "$prefix.lock" "$prefix.relaunched"
  stage_at_exit "WINEPREFIX='$prefix' wineserver -k >/dev/null 2>&1"
  "$root/tests/windows/wine-run" "$prefix" cmd /c exit 0 || { echo "the Wine prefix could not be made"; return 1; }
  WINEPREFIX=$prefix wineserver --wait
  WINEPREFIX=$prefix wineserver --persistent || { echo "the Wine server could not be started"; return 1; }
}

# stage_ctest NAME BUILD [CTEST ARGUMENTS...]: runs ctest in BUILD, keeping its
# JUnit file as $results/NAME.xml, and prints "NAME: N passed, N failed" (and the
# skipped, if any) from that file. Returns ctest's status.
stage_ctest() {
  local name=$1 build=$2 status
  shift 2
  mkdir -p "$results"
  rm -f "$results/$name.xml"
  (cd "$build" && ctest --output-on-failure --output-junit "$results/$name.xml" "$@")
  status=$?
  stage_summary "$name" "$results/$name.xml"
  return $status
}

# stage_summary NAME FILE...: the line "NAME: N passed, N failed" over JUnit files.
stage_summary() {
  local name=$1 passed failed skipped
  shift
  read -r passed failed skipped < <("$root/scripts/lib/junit-totals" "$@")
  echo "$name: $passed passed, $failed failed$( ((skipped == 0)) || echo ", $skipped skipped")"
}

# stage_failure NAME MESSAGE: a failure that no test recorded (a step before the
# tests, a stage that ended badly), kept as $results/NAME-setup.xml, one failed case,
# so that scripts/test counts it; says MESSAGE.
stage_failure() {
  local name=$1 message=$2
  mkdir -p "$results"
  python3 - "$results/$name-setup.xml" "$name" "$message" <<'PY'
import sys
from xml.sax.saxutils import quoteattr
path, name, message = sys.argv[1:]
with open(path, "w", encoding="utf-8") as out:
    out.write(f'<testsuite name={quoteattr(name)} tests="1" failures="1">\n'
              f'  <testcase name={quoteattr(name + " set-up")} status="fail">'
              f'<failure message={quoteattr(message)}/></testcase>\n</testsuite>\n')
PY
  echo "test-$name: $message"
}

# stage_give_up NAME MESSAGE: a step that cannot be done, before any test ran, is one
# failure of the stage (stage_failure); the script ends there.
stage_give_up() {
  stage_failure "$1" "$2"
  echo "$1: 0 passed, 1 failed"
  exit 1
}
