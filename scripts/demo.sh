#!/usr/bin/env bash
# Installs what is missing, builds the program and the simulated terminal,
# starts the terminal behind a simulated relay server on a free loopback port
# and the program pointed at it from a demo working directory of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-demo -j"$(nproc)" --target kelm-configurator terminal-sim demo-prefs

demo=build-demo/demo
mkdir -p "$demo"
build-demo/tests/support/terminal-sim --relay 0 --type "${KELM_DEMO_TYPE:-50}" --timeout 86400 > "$demo/relay.out" &
sim=$!
trap 'kill "$sim" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^relay listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$demo/relay.out")
  [ -n "$port" ] && break
  kill -0 "$sim" 2>/dev/null || { echo "demo: the simulated terminal did not start"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "demo: the simulated terminal did not report its port"; exit 1; }
build-demo/tests/support/demo-prefs "$demo/settings.cfg" 127.0.0.1 "$port"
echo "demo: relay server on 127.0.0.1:$port; connect through the relay and enter the PIN 5807"
(cd "$demo" && ../app/kelm-configurator "$@")
