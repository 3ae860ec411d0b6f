lock_wait=600
apt_wait=(-o DPkg::Lock::Timeout=$lock_wait)
for ((waited = 0; ; waited += 5)); do
  output=$("${apt[@]}" "${apt_wait[@]}" update -qq 2>&1) && break
  if [[ "$output" != *"Could not get lock"* ]] || ((waited >= lock_wait)); then
    echo "$output" >&2
    exit 1
  fi
  ((waited > 0)) || echo "bootstrap: waiting for another apt to release its lock" >&2
  sleep 5
done
[[ -z "$output" ]] || echo "$output" >&2
