#!/usr/bin/env bash
# How long the window keeps the user waiting on a real X display while it opens, sorts,
# copies and filters a large memory, driven by xdotool as a user would drive it. The
# program's own probe (QUENLO_LATENESS_LOG) writes, each second, how late its 10 ms timer
# came at worst; this prints the worst of each piece of work. Meanwhile the script clicks a
# cell of the table every 300 ms, so the window has input to answer while it works.
#   DISPLAY=:99 tests/desktop/window_lateness.sh build/app/quenlo FILE.tmx SORT_X SORT_Y
# SORT_X, SORT_Y: where, in the window, the sort mark of the column to sort by is (a click
# near the right edge of its header). With SHOTS=DIR, a screenshot ends each piece of work
# (ImageMagick's import). Needs xdotool and a window manager.
set -uo pipefail
program="$1" file="$2" sortx="$3" sorty="$4"
work="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
log="$work/lateness.log"

now() { date +%s.%N; }
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0; }
# Waits until the program has used no processor time for a second (its work is done).
settle() {
  local last next quiet=0 y=150
  last="$(cpu)"
  while [ "$quiet" -lt 2 ]; do
    # Clicks on two rows in turn: two clicks on one cell would open it.
    y=$((400 - y))
    [ -n "${clicking:-}" ] && xdotool mousemove --window "$win" 200 "$y" click 1
    sleep 0.5
    next="$(cpu)"
    if [ $((next - last)) -le 3 ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last="$next"
  done
}
phase_start=()
phase_end=()
phase_name=()
begin() { phase_name+=("$1"); phase_start+=("$(echo "$(now) - $t0" | bc)"); }
end() {
  phase_end+=("$(echo "$(now) - $t0" | bc)")
  [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/${#phase_end[@]}.png"
}

t0="$(now)"
QUENLO_LATENESS_LOG="$log" "$program" "$file" &
pid=$!
win="$(xdotool search --sync --pid "$pid" --onlyvisible --name . | head -1)"
xdotool windowactivate --sync "$win" 2>/dev/null
begin opening
clicking=1 settle
end

begin sorting
xdotool mousemove --window "$win" "$sortx" "$sorty" click 1
clicking=1 settle
end

begin "select all + copy"
xdotool mousemove --window "$win" 200 250 click 1
xdotool key Escape ctrl+a ctrl+c
clicking=1 settle
end

begin "filter as typed"
xdotool key ctrl+shift+f
sleep 0.5
xdotool type --delay 120 "window"
clicking= settle
end

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
for i in "${!phase_name[@]}"; do
  awk -v from="${phase_start[$i]}" -v to="${phase_end[$i]}" -v name="${phase_name[$i]}" '
    { t = $1 + 0; if (t >= from && t <= to + 1 && $7 + 0 > worst) worst = $7 + 0 }
    END { printf "%-18s %6.1f s to %6.1f s: window late at most %6.1f ms\n", name, from, to, worst }' "$log"
done
