#!/usr/bin/env bash
# Builds the Debian packages into build/packages/: bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build && cpack -B packages)
ls build/packages/*.deb
