# Sourced by the Windows check scripts: each step of a check says why it failed.

# step WHAT COMMAND...: runs the command; when it fails, prints what it was, its exit
# code and everything it wrote, indented under the check's FAILED line.
step() {
  local what=$1
  shift
  local log
  log=$(mktemp)
  "$@" >"$log" 2>&1
  local status=$?
  if ((status != 0)); then
    echo "  $what ended with exit code $status"
    sed -e '/^it looks like wine32 is missing/,/wine32:i386"$/d' -e 's/^/    /' "$log"
  fi
  rm -f "$log"
  return $status
}

# same EXPECTED GOT: the files are byte for byte the same; else the first differing
# byte and both files' bytes from there, and the start of what came instead.
same() {
  cmp -s "$1" "$2" && return 0
  local expected_size got_size at=0
  expected_size=$(stat -c %s "$1")
  got_size=$(stat -c %s "$2" 2>/dev/null || echo missing)
  if [[ $got_size == missing ]]; then
    echo "  $2 was not written"
    return 1
  fi
  # The offset (from 0) of the first differing byte, or the shorter length.
  at=$(cmp "$1" "$2" 2>/dev/null | sed -nE 's/.* byte ([0-9]+).*/\1/p')
  if [[ -z "$at" ]]; then
    at=$((expected_size < got_size ? expected_size : got_size))
  else
    at=$((at - 1))
  fi
  echo "  $2 differs from $1 at byte $at (sizes $got_size and $expected_size)"
  echo "    expected from there: $(tail -c +$((at + 1)) "$1" | head -c 24 | od -An -tx1 | tr -s ' \n' ' ')"
  echo "    got from there:      $(tail -c +$((at + 1)) "$2" | head -c 24 | od -An -tx1 | tr -s ' \n' ' ')"
  echo "    got, as text: $(head -c 300 "$2" | cat -v | tr '\n' ' ')"
  return 1
}

# step_to OUTPUT WHAT COMMAND...: step with the command's standard output in OUTPUT.
step_to() {
  local output=$1
  shift
  step "$1" write_to "$output" "${@:2}"
}

write_to() {
  local output=$1
  shift
  "$@" >"$output"
}

# through_pipe OUTPUT COMMAND...: the command writes into a pipe, read into OUTPUT.
through_pipe() {
  local output=$1
  shift
  "$@" | cat >"$output"
}
