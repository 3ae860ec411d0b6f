# What the check scripts share: sourced, never run. Each check prints one line, "ok:
# WHAT" or "FAILED: WHAT" with what it wrote indented under it, and checks_done
# gives the script its tally and its exit status. Sets no trap and runs nothing.
# shellcheck shell=bash

checks_passed=0
checks_failed=0

# check WHAT COMMAND...: runs COMMAND in this shell (what it sets stays set), its
# output held back and shown only when it fails. A failed check is counted, not
# returned: the script goes on to its next check, under set -e too. Its own names
# are prefixed, since the command sees them in place of the script's (a "status" of
# the script's would read 0).
check() {
  local checks_what=$1 checks_output checks_status=0
  shift
  checks_output=$(mktemp)
  "$@" >"$checks_output" 2>&1 || checks_status=$?
  check_status "$checks_status" "$checks_what"
  ((checks_status == 0)) || sed 's/^/    /' "$checks_output"
  rm -f "$checks_output"
}

# check_status STATUS WHAT: records a check already made, passed when STATUS is 0.
check_status() {
  if [[ $1 == 0 ]]; then
    checks_passed=$((checks_passed + 1))
    echo "ok: $2"
  else
    checks_failed=$((checks_failed + 1))
    echo "FAILED: $2"
  fi
}

# checks_done NAME: prints "NAME: N passed, N failed"; fails when a check failed or
# when none was made (a script that checked nothing has shown nothing).
checks_done() {
  echo "$1: $checks_passed passed, $checks_failed failed"
  ((checks_failed == 0 && checks_passed > 0))
}
