#!/bin/bash
# The layers as the build enforces them: each layer's target sees its own headers and those
# of the layers below it, and an include of a layer above finds no file. No source includes
# by a path with "..", which would climb past the include roots to the repository's root.
# The headless layers see no SDL header, and a program built on them alone needs neither
# SDL2 nor OpenGL at run time.
# Usage: layer_includes_test.sh CXX SOURCE_DIR WORK_DIR HEADLESS_PROGRAM LAYER=DIR:DIR...
# (engine, engine_sdl, kits, game and app, each with its target's include folders)
set -u
cxx=$1 source=$2 work=$3 headless=$4
shift 4
declare -A roots
for arg in "$@"; do roots[${arg%%=*}]=${arg#*=}; done
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# layer, header (<...> for a system one), whether it must be found
cases=(
  "engine engine/core/Math.h found"
  "engine kits/ads/AdSdk.h missing"
  "engine game/GameTypes.h missing"
  "engine app/Options.h missing"
  "kits kits/ads/AdSdk.h found"
  "kits engine/core/Math.h found"
  "kits game/GameTypes.h missing"
  "kits app/Options.h missing"
  "game game/GameTypes.h found"
  "game kits/ads/AdSdk.h found"
  "game app/Options.h missing"
  "app app/Options.h found"
  "app game/GameTypes.h found"
  "engine_sdl <SDL.h> found"
  "engine <SDL.h> missing"
  "kits <SDL.h> missing"
  "game <SDL.h> missing"
  "app <SDL.h> missing"
)
for c in "${cases[@]}"; do
  read -r layer header expect <<< "$c"
  if [[ $header == "<"* ]]; then
    line="#include $header" header=${header:1:-1}
  else
    line="#include \"$header\""
    [ -f "$source/$header" ] || { fail "$header is not in the source tree"; continue; }
  fi
  flags=()
  IFS=: read -ra dirs <<< "${roots[$layer]:-}"
  [ ${#dirs[@]} -gt 0 ] || { fail "no include folders given for $layer"; continue; }
  for d in "${dirs[@]}"; do flags+=("-I$d"); done
  probe="$work/$layer-probe.cpp"
  echo "$line" > "$probe"
  out=$("$cxx" -std=c++20 -fsyntax-only "${flags[@]}" "$probe" 2>&1)
  status=$?
  if [ "$expect" = found ]; then
    [ $status -eq 0 ] || fail "$layer cannot include $header: $out"
  elif [ $status -eq 0 ]; then
    fail "$layer can include $header"
  elif ! grep -qE "$header: No such file|'$header' file not found" <<< "$out"; then
    fail "$layer including $header failed for another reason: $out"
  fi
done

climbing=$(cd "$source" && grep -rnE '#[[:space:]]*include[[:space:]]*"[^"]*\.\./' engine kits game app tests bench fuzz)
[ -z "$climbing" ] || fail "includes that climb folders with \"..\":
$climbing"

[ -f "$headless" ] || fail "no program $headless"
needed=$(readelf -d "$headless" 2>&1 | grep -E 'NEEDED.*(libSDL2|libepoxy|libGL|libEGL)')
[ -z "$needed" ] || fail "$headless, built on the headless layers, needs:
$needed"

[ $failures -eq 0 ] && echo "layers hold: ${#cases[@]} includes checked"
exit $((failures > 0))
