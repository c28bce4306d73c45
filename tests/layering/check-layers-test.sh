#!/usr/bin/env bash
# The include check on small generated trees: each case is one file with one include
# directive, however it is spelled (printf %b escapes), and the refusal the check must print
# for it (empty: the check must pass it). A ".inc" fragment is named bare beside the source
# that includes it, and is checked like one.
# Usage: check-layers-test.sh <check-layers.sh>
set -u
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# file | include line | refusal expected (a part of the check's message), or nothing
cases=(
  'engine/physics/Probe.cpp|#include "engine/physics/Probe.h"|'
  'engine/physics/Probe.cpp|#include "../model/ModelFile.h"|relative or absolute include'
  'game/scenes/Probe.h|#include "../app/GameApp.h"|relative or absolute include'
  'framework/ui/Probe.cpp|#include "../../engine/text/Font.h"|relative or absolute include'
  'engine/anim/Probe.cpp|#include "engine/anim/../text/Font.h"|relative or absolute include'
  'engine/anim/Probe.cpp|#include "/usr/include/engine/text/Font.h"|relative or absolute include'
  'engine/anim/Probe.cpp|#include <platform/audio/Audio.h>|platform header outside a _pf half'
  'engine/anim/Probe_pf.cpp|#include <platform/audio/Audio.h>|project header in angle brackets'
  'game/app/Probe.cpp|#include <engine/text/Font.h>|project header in angle brackets'
  'engine/anim/Probe_pf.cpp|#include "platform/audio/Audio.h"|'
  'engine/anim/Probe.cpp|#include "platform/audio/Audio.h"|platform header outside a _pf half'
  'framework/ui/Probe.h|#  include "platform/display/Display.h"|platform header outside a _pf half'
  'game/menus/Probe.cpp|#include "platform/title/Title.h"|platform header outside a _pf half'
  'engine/screen/Probe_pf.cpp|#include <SDL2/SDL.h>|window-system or device header'
  'framework/scene/Probe.cpp|#include <EGL/egl.h>|window-system or device header'
  'engine/input/Probe.cpp|#include <linux/input.h>|window-system or device header'
  'engine/gl/Probe.cpp|#include <GLES/gl.h>|'
  'game/world/Probe.cpp|#include "SDL2/SDL.h"|window-system or device header'
  'engine/screen/Probe_pf.cpp|#include "SDL.h"|window-system or device header'
  'engine/core/Probe.cpp|#include "EGL/egl.h"|window-system or device header'
  'game/app/Probe.cpp|#include "termios.h"|window-system or device header'
  'engine/input/Probe_pf.cpp|#include "sys/ioctl.h"|window-system or device header'
  'game/talk/Probe.inc|#include "SDL2/SDL.h"|window-system or device header'
  'game/world/Probe.cpp|#include "WorldShared.h"|header named without its root'
  'game/activities/Probe.cpp|#include "minigames/shells/ShellScene.h"|header named without its root'
  'engine/files/Probe.cpp|#include "zlib.h"|header named without its root'
  'game/talk/Probe.cpp|#include "talk/Probe.inc"|header named without its root'
  'game/talk/Probe.cpp|#include "Probe.inc"|'
  # Angle brackets climb from one include folder to its neighbour; absolute paths reach any.
  'framework/scene/Probe.cpp|#include <../mw_game_scenes-PUBLIC/game/scenes/SceneIds.h>|relative or absolute include'
  'game/world/Probe.h|#include </work/build/include/mw_game_menus-PUBLIC/game/menus/MenuKeys.h>|relative or absolute include'
  'engine/debug/Probe_pf.cpp|#include <engine/../platform/display/DisplayDriver.h>|relative or absolute include'
  # Spelled so that a line-by-line reading would miss them, read as the compiler reads them.
  'framework/scene/Probe.cpp|#include \\\n  "../../game/scenes/SceneIds.h"|relative or absolute include'
  'framework/scene/Probe.cpp|#inc\\\nlude <SDL2/SDL.h>|window-system or device header'
  'game/world/Probe.cpp|/* the keys */ #include "WorldShared.h"|header named without its root'
  'game/world/Probe.cpp|/* the keys,\n   on two lines */ #include <termios.h>|window-system or device header'
  'engine/input/Probe.cpp|# /* the pad */ include <linux/input.h>|window-system or device header'
  'engine/screen/Probe_pf.cpp|%:include <SDL2/SDL.h>|window-system or device header'
  'engine/screen/Probe.cpp|#include_next "platform/display/Display.h"|platform header outside a _pf half'
  'game/app/Probe.cpp|#import <engine/text/Font.h>|project header in angle brackets'
  # Not directives: in a comment, after code. A name from a macro is the compiled check's.
  'engine/screen/Probe.cpp|// #include <SDL2/SDL.h>|'
  'engine/screen/Probe.cpp|/*\n#include <SDL2/SDL.h>\n*/|'
  'engine/screen/Probe.cpp|int x; /* the window,\n */ #include <SDL2/SDL.h>|'
  'engine/screen/Probe.cpp|const char* s = "/*";\n#include <EGL/egl.h>|window-system or device header'
  'engine/screen/Probe.cpp|#define WINDOW <SDL2/SDL.h>\n#include WINDOW|'
  # A byte-order mark, a vertical tab or form feed, a lone carriage return ending a line.
  'engine/screen/Probe.cpp|\xef\xbb\xbf#include <SDL2/SDL.h>|device header: engine/screen/Probe.cpp:1:#include <SDL2/SDL.h>'
  'engine/input/Probe.cpp|\v#include <linux/input.h>|window-system or device header'
  'engine/input/Probe.cpp|\f#\f include <linux/input.h>|window-system or device header'
  'engine/input/Probe.cpp|int x;\r#include <termios.h>|device header: engine/input/Probe.cpp:2:#include <termios.h>'
  'engine/input/Probe.cpp|int x;\r\n#include <termios.h>\r|device header: engine/input/Probe.cpp:2:#include <termios.h>'
  'engine/input/Probe.cpp|#include <asm/termbits.h>|window-system or device header'
  'engine/input/Probe.cpp|#include <sys/termios.h>|window-system or device header'
  # Raw strings hide what they hold, over lines, whatever their delimiter and prefix; what
  # follows one is read again.
  'engine/screen/Probe.cpp|const char* s = R"(/*)";\n#include "EGL/egl.h"|window-system or device header'
  'framework/scene/Probe.cpp|const char* s = R"(\n#include "../../game/scenes/SceneIds.h"\n)";|'
  'framework/scene/Probe.cpp|const char* s = R"x(\n)"\n#include <SDL2/SDL.h>\n)x";|'
  'framework/scene/Probe.cpp|auto s = u8R"(\n#include <SDL2/SDL.h>\n)"; // )"|'
  'framework/scene/Probe.cpp|auto s = LR"(x)"; /*\n#include <SDL2/SDL.h>\n*/|'
  'framework/scene/Probe.cpp|auto s = R"(\n)"; #define X\n#include <SDL2/SDL.h>|device header: framework/scene/Probe.cpp:3:'
  # A digit separator opens no character literal.
  "engine/core/Probe.cpp|int x = 1'000; /* the count\n#include <SDL2/SDL.h>\n*/|"
  # A line marker may rename the file but not say one was entered or left.
  'engine/core/Probe.cpp|# 1 "/usr/include/stdio.h" 1|line marker entering or leaving a file'
  'engine/core/Probe.cpp|# 40 "Probe.cpp" 2 3|line marker entering or leaving a file'
  'engine/core/Probe.cpp|# 40 "Probe.cpp"\n#line 7 "Elsewhere.cpp"|'
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  tree=$tmp/tree
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '%b\n' "$line" >"$tree/$file"
  output=$("$check" "$tree" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL: $file: '$line' was refused: $output"
      failures=$((failures + 1))
    fi
  elif [ $status -ne 1 ] || ! grep -qF "$expected" <<<"$output" || ! grep -qF "$file" <<<"$output"; then
    echo "FAIL: $file: '$line' expected '$expected', got status $status: $output"
    failures=$((failures + 1))
  fi
done

if [ $failures -ne 0 ]; then
  echo "$failures of ${#cases[@]} cases failed"
  exit 1
fi
echo "all ${#cases[@]} cases as expected"
