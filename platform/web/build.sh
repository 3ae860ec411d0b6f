#!/usr/bin/env bash
# Builds the offline page, one file: BUILD/tessarine.html (BUILD is build/web unless
# given). The dialog template is printed as JSON by a small native program, the core
# is compiled to WebAssembly (the web preset), and both are inlined.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/web}
mkdir -p "$build"

host_cxx=${TESSARINE_HOST_CXX:-g++}
"$host_cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$root" \
  "$root/platform/web/dialog_template_json.cpp" -o "$build/dialog-template-json"
"$build/dialog-template-json" >"$build/dialog_template.json"

(cd "$root" && cmake --preset web -B "$build/wasm") >"$build/wasm.configure.log" 2>&1 ||
  { cat "$build/wasm.configure.log"; exit 1; }
cmake --build "$build/wasm" -j"${TESSARINE_JOBS:-6}" >"$build/wasm.build.log" 2>&1 ||
  { cat "$build/wasm.build.log"; exit 1; }

node "$root/platform/web/assemble.mjs" "$build/dialog_template.json" "$build/wasm/platform/web/tessarine.wasm" \
  "$build/tessarine.html"
echo "$build/tessarine.html"
