#!/bin/sh
# Runs the start-up benchmark in a window: under the current display, or under a private Xvfb when there is
# none (Debian package xvfb). Usage: bench/startup/run.sh BUILD_DIR [benchmark options]
set -eu
build=${1:?usage: run.sh BUILD_DIR [benchmark options]}
shift
bench="$build/bench/startup/startup_bench"
if [ -n "${DISPLAY:-}" ]; then
    exec "$bench" --benchmark_repetitions=5 "$@"
fi
command -v Xvfb >/dev/null || { echo "run.sh: no display and no Xvfb (apt-get install xvfb)" >&2; exit 1; }
screen=99
while [ -e "/tmp/.X$screen-lock" ]; do screen=$((screen + 1)); done
Xvfb ":$screen" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT INT TERM
sleep 1
DISPLAY=":$screen" "$bench" --benchmark_repetitions=5 "$@"
