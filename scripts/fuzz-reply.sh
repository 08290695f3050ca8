#!/usr/bin/env bash
# Fuzzes the reader of version-script replies with libFuzzer, AddressSanitizer and UBSan.
#   scripts/fuzz-reply.sh [SECONDS]    (default 60)
# Builds into build/fuzz/, starts from the seed replies in fuzz/corpus/server-reply/ and keeps
# new inputs in build/fuzz/corpus/. Exits non-zero when a crash or sanitizer report was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I. $(pkg-config --cflags pugixml) \
    fuzz/ServerManifestFuzz.cpp game/app/ServerManifest.cpp runtime/xml/XML.cpp \
    runtime/value/Conversions.cpp $(pkg-config --libs pugixml) -o "$out/server-reply-fuzz"
"$out/server-reply-fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -dict=fuzz/server-reply.dict -artifact_prefix="$out/" \
    "$out/corpus" fuzz/corpus/server-reply
