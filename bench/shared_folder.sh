#!/bin/bash
# Figures of copies sharing one folder, from the tests that run them:
#
#   bash bench/shared_folder.sh [PATH_TO_sevranto_app_tests] [REPEAT]
#
# Runs the multi-process tests (saves beside loads, two savers beside a
# loader, kills beside a second copy, the kill loop over saves, the lock
# timeout of the program) REPEAT times (default 3) and prints the lines of
# figures they write: counts of runs, saves and loads, and their times. The
# tests assert behaviour only; the figures depend on the machine and build.
tests=${1:-build-test/sevranto_app_tests}
repeat=${2:-3}
filter='SharedFolder.ALoader*:SharedFolder.TwoSavers*:SharedFolder.Kills*:SharedFolder.TheProgramGivesUp*:DirectoryDisk.KillDuring*'
for ((i = 1; i <= repeat; i++)); do
    echo "run $i"
    timeout 900 "$tests" --gtest_filter="$filter" | grep -E '^\[ figures|FAILED'
done
