#!/usr/bin/env bash
# Every benchmark of docs/performance.md, then a summary of the figures.
#
#   bash scripts/bench.sh            all of them (a minute or two; one core most of the time)
#   BENCH_OUT=DIR bash scripts/bench.sh   keeps the raw results in DIR
#                                    (default build-bench/bench-results)
#
# Builds build-bench (RelWithDebInfo, no sanitizers, -DVEXMOOR_BENCH=ON) and runs
# everything in a scratch directory holding links to media/ and lang/, so the checkout's
# own vexmoor.cfg and stats.dat are never touched. Instruction counts come from
# valgrind's callgrind (main thread only: the mixer's thread runs on the wall clock) and
# repeat from run to run; the rates are wall-clock figures of a shared machine, so the
# rate of ordinary play is the best of three runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh

# The measuring tools, installed as setup.sh installs the rest: only when missing.
missing=()
for p in valgrind strace time; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=$root/build-bench
out=${BENCH_OUT:-$build/bench-results}
out=$(mkdir -p "$out" && cd "$out" && pwd)
for part in scenes callgrind profile fps startup memory; do
  rm -rf "${out:?}/$part"
  mkdir -p "$out/$part"
done

echo "== building $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXMOOR_BENCH=ON \
  -DVEXMOOR_SANITIZE=OFF -DVEXMOOR_FUZZ=OFF -DVEXMOOR_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target vexmoor-sim expstore bench-scenes bench-trace bench-floor >/dev/null
sim=$build/vexmoor-sim
expstore=$build/expstore
bench=$build/tools/bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$root/media" "$work/media"
ln -s "$root/lang" "$work/lang"
cd "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# A store as a player's card holds it: one profile with a name, so the game registers
# and greets the player.
fresh_store() {
  rm -rf "$1"
  "$expstore" --store "$1" create p1 --name ace --lang English >/dev/null
}
fresh_store store
"$sim" --frames 1 --store store >/dev/null # the game's first start is not one of the scenes

callgrind=(valgrind --tool=callgrind --separate-threads=yes)

# Every fixture starts as a fresh install would: no settings, no statistics.
clean() {
  rm -f vexmoor.cfg stats.dat
  "$@"
}

{
  echo "revision $(git -C "$root" describe --always --dirty 2>/dev/null || echo unknown)"
  echo "cpu $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
  echo "compiler $(c++ --version | head -1)"
  echo "valgrind $(valgrind --version)"
  for p in libsdl1.2-compat libsdl2-2.0-0 libsdl-mixer1.2 libsdl-ttf2.0-0; do
    echo "$p $(dpkg-query -W -f='${Version}' "$p" 2>/dev/null || echo '?')"
  done
} >"$out/machine.txt"

echo "== instructions per frame: the game and its floor, scene by scene"
for scene in title play heavy; do
  d=$out/scenes/$scene
  mkdir -p "$d"
  clean "$bench/bench-trace" "$scene" --store store --trace "$d" 2>"$d/trace.log"
  "$bench/bench-floor" "$d/scene.txt" --print >"$d/floor-draws.txt"
  python3 "$root/tools/bench/compare_draws.py" "$d/draws.txt" "$d/floor-draws.txt" \
    >"$d/compare.txt" || true
  clean "${callgrind[@]}" --instr-atstart=no --callgrind-out-file="$out/callgrind/$scene-game.%p" \
    "$bench/bench-scenes" "$scene" --store store >/dev/null 2>"$d/game.log"
  "${callgrind[@]}" --instr-atstart=no --callgrind-out-file="$out/callgrind/$scene-floor.%p" \
    "$bench/bench-floor" "$d/scene.txt" >/dev/null 2>"$d/floor.log"
  # One dump of all the counted frames, for the profile.
  clean "${callgrind[@]}" --instr-atstart=no --callgrind-out-file="$out/profile/$scene-game.%p" \
    "$bench/bench-scenes" "$scene" --store store --profile >/dev/null 2>&1
  profile=$(grep -l "Client Request: frames" "$out"/profile/"$scene"-game.*-01)
  callgrind_annotate --inclusive=yes "$profile" >"$out/profile/$scene-game-inclusive.txt" 2>/dev/null
  callgrind_annotate "$profile" >"$out/profile/$scene-game-self.txt" 2>/dev/null
  echo "   $scene: $(cat "$d/compare.txt" | head -1)"
done

echo "== frames per second (wall clock, best of three)"
for i in 1 2 3; do
  clean "$bench/bench-scenes" play --store store --fps 20000 >"$out/fps/play-$i.txt" 2>/dev/null
  "$bench/bench-floor" "$out/scenes/play/scene.txt" --fps 20000 >"$out/fps/floor-$i.txt"
done
fresh_store soakstore
"$sim" --frames 1 --store soakstore >/dev/null
clean /usr/bin/time -f "wall %e s user %U s sys %S s peak %M KB" -o "$out/fps/soak-time.txt" \
  "$sim" --random-buttons 1 --frames 100000 --store soakstore 2>"$out/fps/soak.txt"
uptime >"$out/fps/load.txt"

echo "== start-up"
fresh_store first
startup_count() { # NAME, then the simulator's options
  local name=$1
  shift
  clean "${callgrind[@]}" --dump-before='runFrame*' --callgrind-out-file="$out/startup/$name.%p" \
    "$sim" --frames 1 "$@" >/dev/null 2>&1
  callgrind_annotate --inclusive=yes "$out"/startup/"$name".*.1-01 \
    >"$out/startup/$name-inclusive.txt" 2>/dev/null
}
startup_count nostore
# The same store twice: the first start fills it, the second finds it filled.
cp -a first first-copy
startup_count first --store first
startup_count second --store first
rm -rf first && mv first-copy first
for start in first second; do
  find first -type f -printf '%P %s %T@\n' | sort >"$out/startup/tree-before-$start.txt"
  clean strace -f -qq -e trace=openat,rename,renameat,renameat2,mkdir,unlink,ftruncate,fsync,fdatasync \
    -o "$out/startup/strace-$start.txt" "$sim" --frames 1 --store first >/dev/null
  find first -type f -printf '%P %s %T@\n' | sort >"$out/startup/tree-after-$start.txt"
done

echo "== peak memory"
# A whole session: start-up, a game played through the alarm wave to its end, the
# summary, the next game begun, and the shutdown.
{
  echo "2 A"
  echo "100 -"
  echo "1 B"
  echo "1 -"
  for _ in $(seq 1 150); do
    echo "18 RIGHT"
    echo "2 RIGHT B"
  done
} >session.txt
fresh_store sessionstore
"$sim" --frames 1 --store sessionstore >/dev/null
# The dump at 2650 shows the alarm wave at its height, the one at the end the games played.
clean /usr/bin/time -v "$sim" --store sessionstore --input session.txt --frames 3000 \
  --dump-at 2650 --dump-end >"$out/memory/session-dump.txt" 2>"$out/memory/session-time.txt"
clean /usr/bin/time -v "$bench/bench-scenes" heavy --store store --memory \
  >/dev/null 2>"$out/memory/heavy.txt"
/usr/bin/time -v "$bench/bench-floor" "$out/scenes/play/scene.txt" --memory \
  >/dev/null 2>"$out/memory/floor.txt"

# The heap alone, by where it was allocated: start-up and the title.
clean valgrind --tool=massif --massif-out-file="$out/memory/massif.out" \
  "$sim" --store store --frames 200 >/dev/null 2>&1
ms_print "$out/memory/massif.out" >"$out/memory/massif.txt"

cd "$root"
echo
python3 tools/bench/bench_report.py "$out" | tee "$out/summary.txt"
