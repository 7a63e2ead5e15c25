#!/usr/bin/env bash
# usage: install_deps_test.sh SOURCE_DIR
# The package step on a system without apt-get lists what it needs and lets the build go on;
# PITFOLK_NO_DEPS=1 skips it; a wrong word is a usage error.
set -uo pipefail
script=$1/scripts/install-deps
fail() { echo "install-deps test: $*" >&2; exit 1; }

# No PATH at all: neither apt-get nor dpkg-query is there, only bash's own commands.
out=$(env -i PATH=/nonexistent /bin/bash "$script" play 2>&1) || fail "exit $? without apt-get"
grep -q "no apt-get here" <<< "$out" || fail "no word about apt-get: $out"
grep -q "libsdl2-dev" <<< "$out" || fail "the play packages are not listed: $out"
grep -q "libgtest-dev" <<< "$out" && fail "play lists a development package: $out"
out=$(env -i PATH=/nonexistent /bin/bash "$script" 2>&1) || fail "exit $? for dev without apt-get"
grep -q "libgtest-dev" <<< "$out" || fail "dev does not list the test packages: $out"
grep -q "libsdl2-dev" <<< "$out" || fail "dev does not list the play packages: $out"

out=$(env -i PATH=/nonexistent PITFOLK_NO_DEPS=1 /bin/bash "$script" dev 2>&1) ||
  fail "exit $? with PITFOLK_NO_DEPS=1"
[ -z "$out" ] || fail "PITFOLK_NO_DEPS=1 still printed: $out"

env -i PATH=/nonexistent /bin/bash "$script" everything > /dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown word is not a usage error"
echo "install-deps test: lists without apt-get, skips with PITFOLK_NO_DEPS=1, refuses a bad word"
