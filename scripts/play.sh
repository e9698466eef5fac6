#!/usr/bin/env bash
# Sets up this machine, builds the game and starts it. Arguments go to the game (--help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec build/app/quorrel "$@"
