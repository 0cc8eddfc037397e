#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (ASan and UBSan on) and runs each for SECONDS
# (default 60): bash scripts/fuzz.sh [SECONDS]. Findings are written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTARVONA_FUZZ=ON -DTARVONA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fsanitize=fuzzer-no-link" >/dev/null
cmake --build build-fuzz --target fuzz_scriptparser fuzz_adcatalogue fuzz_storetexts -j"${JOBS:-$(nproc)}"
mkdir -p build-fuzz/findings build-fuzz/corpus/script build-fuzz/corpus/catalogue build-fuzz/corpus/store
cp tests/scripts/*.txt build-fuzz/corpus/script/
cp data/house_ads.json build-fuzz/corpus/catalogue/
printf '25' > build-fuzz/corpus/store/wallet
for t in scriptparser:script adcatalogue:catalogue storetexts:store; do
  ./build-fuzz/tests/fuzz/"fuzz_${t%%:*}" -max_total_time="$seconds" -max_len=65536 \
    -artifact_prefix=build-fuzz/findings/ build-fuzz/corpus/"${t##*:}"
done
