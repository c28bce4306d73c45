"""The include check's rules and its reading of includes as written (scripts/layers/), on
small tables and texts. Run by hand: python3 -B -m unittest discover -s tests/layering"""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECKER = os.path.join(ROOT, "scripts", "layers")
sys.path.insert(0, CHECKER)

import directives  # noqa: E402
import written  # noqa: E402
from walls import (Patterns, Walls, ending_faults, folder_faults, half_rule, is_device,  # noqa: E402
                   order_faults, table_faults, wall)

# A small tree: math <- core <- scene, core <- input; the platform is linked from outside
# the walls, its driver header private; mw_input may include linux/input.h. RULES is its
# rules table, three layers (platform, engine, tools), and SMALL its walls file but the end
# row (whole() adds it).
SMALL = """
library mw_math engine/math
sees mw_math mw_math
library mw_core engine/core mw_math mwplatform
sees mw_core mw_core mw_math mwplatform
library mw_scene engine/scene mw_core
sees mw_scene mw_scene mw_core mw_math mwplatform
library mw_input engine/input mw_core
sees mw_input mw_input mw_core mw_math mwplatform
header mw_math engine/math/Limits.h
header mw_core engine/core/Core.h
header mw_scene engine/scene/Scene.h
header mw_input engine/input/Pad.h
source mw_core engine/core/Core.cpp
source mw_scene engine/scene/Scene.cpp
header mwplatform platform/Device.h
private mwplatform platform/DeviceDriver.h
"""
RULES = """walled engine
kinds .h .cpp .inc
root engine platform tools
beside *.inc
halves platform _pf
layer platform
layer engine
layer tools
device SDL* linux/ termios.h
allow mw_input linux/input.h
"""
SMALL += RULES
# Its target records, which CMake writes after the rules.
TARGETS = """target mwplatform platform
target mw_math engine/math
target mw_core engine/core mw_math mwplatform
target mw_scene engine/scene mw_core
target mw_input engine/input mw_core
"""


def whole(text: str) -> str:
    """<text> as CMake writes a walls file: ended by the count of the bytes before the end."""
    return text + "end %d\n" % len(text.encode())


def small() -> Walls:
    return Walls.parse(SMALL)


def project_rules() -> Walls:
    return Walls.load(os.path.join(ROOT, "cmake", "layer-rules.txt"))


class TableTest(unittest.TestCase):
    def test_patterns_match_a_name_from_its_start_and_a_file_from_any_folder(self):
        # pattern | name | as written | matches
        cases = [
            ("SDL*", "SDL.h", True, True),
            ("SDL*", "SDL2/SDL.h", True, True),
            ("SDL*", "SDL_image.h", True, True),
            ("SDL*", "engine/SDLWindow.h", True, False),
            ("SDL*", "/usr/include/SDL2/SDL.h", False, True),
            ("SDL*", "/usr/include/sdl.h", False, False),
            ("linux/", "linux/input.h", True, True),
            ("linux/", "linux", True, False),
            ("linux/", "/usr/include/linux/input.h", False, True),
            ("linux/", "/usr/include/x86_64-linux-gnu/bits/types.h", False, False),
            ("GL/glx*", "GL/glx.h", True, True),
            ("GL/glx*", "GL/glxext.h", True, True),
            ("GL/glx*", "GL/gl.h", True, False),
            ("GL/glx*", "/usr/include/GLES/gl.h", False, False),
            ("wayland-*", "/usr/include/wayland-client.h", False, True),
            ("asm-generic/termbits.h", "/usr/include/asm-generic/termbits.h", False, True),
            ("asm-generic/termbits.h", "asm-generic/termios.h", True, False),
            ("a*b*c", "axbyc", True, True),
            ("a*b*c", "abc", True, True),
            ("a*b*c", "acb", True, False),
            ("a*b*c", "ab", True, False),
        ]
        for pattern, name, as_written, expected in cases:
            with self.subTest(pattern=pattern, name=name):
                patterns = Patterns([pattern])
                self.assertEqual(patterns.matches_name(name) if as_written else patterns.matches_file(name), expected)
        together = Patterns(["SDL*", "linux/", "GL/glx*", "GL/foo.h"])
        self.assertTrue(together.matches_file("/usr/include/GL/glxext.h"))
        self.assertTrue(together.matches_file("/usr/include/GL/foo.h"))
        self.assertFalse(together.matches_file("/usr/include/GL/gl.h"))

    def test_walls_name_what_the_library_links(self):
        walls = small()
        # library | header | compiled | reason, or None
        cases = [
            ("mw_core", "engine/math/Limits.h", False, None),
            ("mw_scene", "engine/math/Limits.h", False, None),
            ("mw_math", "engine/core/Core.h", False, "mw_math links no other library, not mw_core"),
            ("mw_core", "engine/scene/Scene.h", False, "mw_core links only mw_math, mwplatform, not mw_scene"),
            ("mw_core", "platform/Device.h", False, None),
            ("mw_core", "platform/DeviceDriver.h", True,
             "it is in the private half of mwplatform, which only its own sources see"),
            ("mwplatform", "platform/DeviceDriver.h", True, None),
            ("mw_core", "engine/core/New.h", False, "no library publishes it"),
            ("mw_core", "engine/core/Core.cpp", True, None),
            ("mw_core", "engine/core/Core.cpp", False, "no library publishes it"),
            ("mw_core", "engine/scene/Scene.cpp", True, "no library publishes it"),
            ("mw_core", "core/Core.h", False, "no library publishes it"),
            ("mw_core", "engine/core", False, "no library publishes it"),
        ]
        for library, header, compiled, reason in cases:
            with self.subTest(library=library, header=header, compiled=compiled):
                self.assertEqual(wall(walls, library, header, compiled), reason)

    def test_an_allowance_reaches_its_library_and_header_only(self):
        walls = small()
        # library | name | as written | refused as a device header
        cases = [
            ("mw_input", "linux/input.h", True, False),
            ("mw_input", "/usr/include/linux/input.h", False, False),
            ("mw_core", "linux/input.h", True, True),
            ("mw_core", "/usr/include/linux/input.h", False, True),
            ("mw_scene", "/usr/include/linux/input.h", False, True),
            ("mw_input", "linux/uinput.h", True, True),
            ("mw_input", "/usr/include/linux/input-event-codes.h", False, True),
            ("mw_input", "termios.h", True, True),
            ("mw_input", "stdio.h", True, False),
        ]
        for library, name, as_written, refused in cases:
            with self.subTest(library=library, name=name):
                self.assertEqual(is_device(walls, library, name, as_written), refused)

    def test_only_the_halves_include_the_platform(self):
        walls = small()
        # includer | header | the row that keeps it out, or None
        cases = [
            ("engine/input/Pad_pf.cpp", "platform/Device.h", None),
            ("engine/input/Pad_pf.h", "platform/Device.h", None),
            ("engine/input/Pad.cpp", "platform/Device.h", ("platform", "_pf")),
            ("engine/input/Pad_pf.hpp", "platform/Device.h", ("platform", "_pf")),
            ("/b/CMakeFiles/mw_input.dir/cmake_pch.hxx", "platform/Device.h", ("platform", "_pf")),
            ("engine/input/Pad.cpp", "engine/core/Core.h", None),
        ]
        for includer, header, row in cases:
            with self.subTest(includer=includer):
                self.assertEqual(half_rule(walls, includer, header), row)

    def test_the_device_families_by_the_real_paths_of_their_headers(self):
        rules = project_rules()
        # real path | refused
        cases = [
            ("/usr/include/x86_64-linux-gnu/sys/kd.h", True),
            ("/usr/include/x86_64-linux-gnu/sys/vt.h", True),
            ("/usr/include/x86_64-linux-gnu/sys/soundcard.h", True),
            ("/usr/include/x86_64-linux-gnu/asm/ioctls.h", True),
            ("/usr/include/asm-generic/ioctls.h", True),
            ("/usr/include/alsa/pcm.h", True),
            ("/usr/include/pulse/simple.h", True),
            ("/usr/include/GL/gl.h", True),
            ("/usr/include/xkbcommon/xkbcommon-keysyms.h", True),
            ("/usr/include/libdrm/drm.h", True),
            ("/usr/include/libdecor-0/libdecor.h", True),
            ("/usr/include/pty.h", True),
            ("/usr/include/termio.h", True),
            ("/usr/include/GLES/gl.h", False),
            ("/usr/include/GLES2/gl2.h", False),
            ("/usr/include/KHR/khrplatform.h", False),
            ("/usr/include/x86_64-linux-gnu/sys/types.h", False),
            ("/usr/include/x86_64-linux-gnu/bits/ioctls.h", False),
            ("/usr/include/c++/12/atomic", False),
        ]
        for path, refused in cases:
            with self.subTest(path=path):
                self.assertEqual(is_device(rules, "mw_core", path, as_written=False), refused)

    def test_a_row_not_understood_or_an_allowance_for_no_library_is_a_fault(self):
        # Each row the checker cannot read, with its line: a keyword misspelt, one in
        # capitals or after a space (which a reading of the keyword alone would pass over),
        # a row without words, and an allowance for no library behind the walls.
        extra = ["devcie X11/", " device SDL*", "Device SDL*", "\tlayer tests", "root",
                 "allow mw_nothing linux/input.h", "halves platform", "  # a comment after spaces"]
        walls = Walls.parse(SMALL + "".join(row + "\n" for row in extra))
        first = SMALL.count("\n") + 1
        self.assertEqual([(line - first, why.split(":")[0]) for line, why in table_faults(walls)], [
            (0, "a row not understood (a row is a keyword in lower case at the start of its line, then words)"),
            (1, "a row not understood (a row is a keyword in lower case at the start of its line, then words)"),
            (2, "a row not understood (a row is a keyword in lower case at the start of its line, then words)"),
            (3, "a row not understood (a row is a keyword in lower case at the start of its line, then words)"),
            (4, "a row not understood (a row is a keyword in lower case at the start of its line, then words)"),
            (6, "a row not understood (a row is a keyword in lower case at the start of its line, then words)"),
            (-first, "allow names mw_nothing, which is no library behind the walls"),
        ])
        self.assertIn("' device SDL*'", table_faults(walls)[1][1])
        self.assertEqual(table_faults(project_rules()), [])

    def test_a_table_without_a_kind_of_row_or_with_a_folder_in_two_layers_is_a_fault(self):
        rows = [row for row in SMALL.splitlines() if not row.startswith(("walled", "layer"))]
        walls = Walls.parse("\n".join(rows + ["layer engine", "layer platform engine"]) + "\n")
        self.assertEqual([why for _, why in table_faults(walls)], [
            "no walled row: the include check cannot do without one",
            "engine is in a layer already, on line %d" % (len(rows) + 1),
        ])

    def test_every_folder_a_row_names_is_one_of_the_project(self):
        with tempfile.TemporaryDirectory() as root:
            for folder in ("engine", "platform", "tools"):
                os.mkdir(os.path.join(root, folder))
            self.assertEqual(folder_faults(small(), root), [])
            walls = Walls.parse(SMALL.replace("walled engine", "walled engne")
                                .replace("root engine", "root engine ../x"))
            self.assertEqual([why for _, why in folder_faults(walls, root)], [
                "walled names engne, which is no folder of the project",
                "root names ../x, which is no folder of the project",
            ])
            os.rmdir(os.path.join(root, "tools"))
            self.assertEqual([why for _, why in folder_faults(small(), root)], [
                "root names tools, which is no folder of the project",
                "layer names tools, which is no folder of the project",
            ])
        self.assertEqual(folder_faults(project_rules(), ROOT), [])

    def test_a_walls_file_cut_anywhere_is_known(self):
        # Read whole (the tree reading), or up to the target records and the end row (a
        # compile): cut at any byte but the last line feed's, the file is refused, by its
        # end row missing or counting other than what is there.
        data = whole(SMALL + TARGETS).encode()
        for read_whole in (True, False):
            walls = Walls.parse(data, read_whole)
            self.assertEqual((ending_faults(walls), walls.faults), ([], []))
            self.assertEqual(sorted(walls.sees), ["mw_core", "mw_input", "mw_math", "mw_scene"])
            for cut in range(len(data) - 1):
                with self.subTest(whole=read_whole, cut=cut):
                    self.assertNotEqual(ending_faults(Walls.parse(data[:cut], read_whole)), [])
        grown = Walls.parse(data + b"device X11/\n")
        self.assertEqual([why for _, why in grown.faults], ["a row after the end row: 'device X11/'"])
        moved = Walls.parse(whole(SMALL + TARGETS + "device X11/\n"))
        self.assertEqual([why for _, why in moved.faults], ["a row after the target records: 'device X11/'"])

    def test_a_link_up_the_layers_or_a_target_in_no_layer_is_refused(self):
        targets = """
target mwplatform platform
target mw_core engine/core mw_math mwplatform
target mw_math engine/math
target mw_tool tools/gen mw_core mwplatform
target mw_text engine/text mw_core mw_tool
target mw_seen engine/core mw_core
target mw_top . mw_core
target mw_docs docs/x mw_core
target mwplatform_up platform/up mw_math
"""
        walls = Walls.parse(SMALL + targets)
        self.assertEqual(order_faults(walls), [
            "mw_text (engine/text, layer engine) links mw_tool (tools/gen, layer tools): a library links only "
            "libraries of its own layer and of the layers below it",
            "mw_top is defined in the project's top folder, which is in no layer: define it in a folder a "
            "layer row names",
            "mw_docs (docs/x) is in no layer: no layer row names docs",
            "mwplatform_up (platform/up, layer platform) links mw_math (engine/math, layer engine): a library "
            "links only libraries of its own layer and of the layers below it",
        ])
        self.assertEqual(order_faults(Walls.parse(SMALL + TARGETS)), [])


# The project's rules on one include each, however it is spelled: file | text (a line feed
# is added) | refusal expected (a part of the message, which also names the file), or "".
# A ".inc" fragment is named bare beside the source that includes it, and is read like one.
SPELLINGS = [
    ("engine/physics/Probe.cpp", '#include "engine/physics/Probe.h"', ""),
    ("engine/physics/Probe.cpp", '#include "../model/ModelFile.h"', "relative or absolute include"),
    ("game/scenes/Probe.h", '#include "../app/GameApp.h"', "relative or absolute include"),
    ("framework/ui/Probe.cpp", '#include "../../engine/text/Font.h"', "relative or absolute include"),
    ("engine/anim/Probe.cpp", '#include "engine/anim/../text/Font.h"', "relative or absolute include"),
    ("engine/anim/Probe.cpp", '#include "/usr/include/engine/text/Font.h"', "relative or absolute include"),
    ("engine/anim/Probe.cpp", "#include <platform/audio/Audio.h>", "platform header outside a _pf half"),
    ("engine/anim/Probe_pf.cpp", "#include <platform/audio/Audio.h>", "project header in angle brackets"),
    ("game/app/Probe.cpp", "#include <engine/text/Font.h>", "project header in angle brackets"),
    ("game/app/Probe.cpp", "#include <tools/titlegen/Label.h>", "project header in angle brackets"),
    ("engine/anim/Probe_pf.cpp", '#include "platform/audio/Audio.h"', ""),
    ("engine/anim/Probe.cpp", '#include "platform/audio/Audio.h"', "platform header outside a _pf half"),
    ("framework/ui/Probe.h", '#  include "platform/display/Display.h"', "platform header outside a _pf half"),
    ("game/menus/Probe.cpp", '#include "platform/title/Title.h"', "platform header outside a _pf half"),
    ("engine/screen/Probe_pf.cpp", "#include <SDL2/SDL.h>", "window-system or device header"),
    ("framework/scene/Probe.cpp", "#include <EGL/egl.h>", "window-system or device header"),
    ("engine/input/Probe.cpp", "#include <linux/input.h>", "window-system or device header"),
    ("engine/gl/Probe.cpp", "#include <GLES/gl.h>", ""),
    ("game/world/Probe.cpp", '#include "SDL2/SDL.h"', "window-system or device header"),
    ("engine/screen/Probe_pf.cpp", '#include "SDL.h"', "window-system or device header"),
    ("engine/core/Probe.cpp", '#include "EGL/egl.h"', "window-system or device header"),
    ("game/app/Probe.cpp", '#include "termios.h"', "window-system or device header"),
    ("engine/input/Probe_pf.cpp", '#include "sys/ioctl.h"', "window-system or device header"),
    ("game/talk/Probe.inc", '#include "SDL2/SDL.h"', "window-system or device header"),
    # The window systems' and devices' families beyond SDL's and EGL's.
    ("engine/core/Probe.cpp", "#include <X11/Xlib.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <xcb/xcb.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <wayland-client.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <GL/glx.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <libudev.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <asm-generic/termbits.h>", "window-system or device header"),
    ("engine/gl/Probe.cpp", "#include <GLES/glext.h>", ""),
    # Each family by one of its headers: terminals and consoles, sound, desktop GL and the
    # keyboard maps, the buffer manager and the kernel's interfaces.
    ("engine/core/Probe.cpp", "#include <pty.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <termio.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <sys/kd.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <sys/vt.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <sys/soundcard.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <alsa/asoundlib.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <pulse/pulseaudio.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <sndio.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <GL/gl.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", '#include "GL/glu.h"', "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <xkbcommon/xkbcommon.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <gbm.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <xf86drmMode.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <asm/ioctls.h>", "window-system or device header"),
    ("engine/core/Probe.cpp", "#include <asm-generic/ioctls.h>", "window-system or device header"),
    ("engine/gl/Probe.cpp", "#include <KHR/khrplatform.h>", ""),
    ("engine/core/Probe.cpp", "#include <sys/types.h>", ""),
    ("engine/core/Probe.cpp", "#include <glob.h>", ""),
    ("game/world/Probe.cpp", '#include "WorldShared.h"', "header named without its root"),
    ("game/activities/Probe.cpp", '#include "minigames/shells/ShellScene.h"', "header named without its root"),
    ("engine/files/Probe.cpp", '#include "zlib.h"', "header named without its root"),
    ("game/talk/Probe.cpp", '#include "talk/Probe.inc"', "header named without its root"),
    ("game/talk/Probe.cpp", '#include "Probe.inc"', ""),
    # Angle brackets climb from one include folder to its neighbour; absolute paths reach any.
    ("framework/scene/Probe.cpp", "#include <../mw_game_scenes-PUBLIC/game/scenes/SceneIds.h>",
     "relative or absolute include"),
    ("game/world/Probe.h", "#include </work/build/include/mw_game_menus-PUBLIC/game/menus/MenuKeys.h>",
     "relative or absolute include"),
    ("engine/debug/Probe_pf.cpp", "#include <engine/../platform/display/DisplayDriver.h>",
     "relative or absolute include"),
    # Spelled so that a line-by-line reading would miss them, read as the compiler reads them.
    ("framework/scene/Probe.cpp", '#include \\\n  "../../game/scenes/SceneIds.h"', "relative or absolute include"),
    ("framework/scene/Probe.cpp", "#inc\\\nlude <SDL2/SDL.h>", "window-system or device header"),
    ("game/world/Probe.cpp", '/* the keys */ #include "WorldShared.h"', "header named without its root"),
    ("game/world/Probe.cpp", "/* the keys,\n   on two lines */ #include <termios.h>", "window-system or device header"),
    ("engine/input/Probe.cpp", "# /* the pad */ include <linux/input.h>", "window-system or device header"),
    ("engine/screen/Probe_pf.cpp", "%:include <SDL2/SDL.h>", "window-system or device header"),
    ("engine/screen/Probe.cpp", '#include_next "platform/display/Display.h"', "platform header outside a _pf half"),
    ("game/app/Probe.cpp", "#import <engine/text/Font.h>", "project header in angle brackets"),
    # Not directives: in a comment, after code. A name from a macro is the compiled check's.
    ("engine/screen/Probe.cpp", "// #include <SDL2/SDL.h>", ""),
    ("engine/screen/Probe.cpp", "/*\n#include <SDL2/SDL.h>\n*/", ""),
    ("engine/screen/Probe.cpp", "int x; /* the window,\n */ #include <SDL2/SDL.h>", ""),
    ("engine/screen/Probe.cpp", 'const char* s = "/*";\n#include <EGL/egl.h>', "window-system or device header"),
    ("engine/screen/Probe.cpp", "#define WINDOW <SDL2/SDL.h>\n#include WINDOW", ""),
    # A byte-order mark, a vertical tab or form feed, a lone carriage return ending a line.
    ("engine/screen/Probe.cpp", "\xef\xbb\xbf#include <SDL2/SDL.h>",
     "device header: engine/screen/Probe.cpp:1:#include <SDL2/SDL.h>"),
    ("engine/input/Probe.cpp", "\v#include <linux/input.h>", "window-system or device header"),
    ("engine/input/Probe.cpp", "\f#\f include <linux/input.h>", "window-system or device header"),
    ("engine/input/Probe.cpp", "int x;\r#include <termios.h>", "device header: engine/input/Probe.cpp:2:#include <termios.h>"),
    ("engine/input/Probe.cpp", "int x;\r\n#include <termios.h>\r",
     "device header: engine/input/Probe.cpp:2:#include <termios.h>"),
    ("engine/input/Probe.cpp", "#include <asm/termbits.h>", "window-system or device header"),
    ("engine/input/Probe.cpp", "#include <sys/termios.h>", "window-system or device header"),
    # Raw strings hide what they hold, over lines, whatever their delimiter and prefix; what
    # follows one is read again.
    ("engine/screen/Probe.cpp", 'const char* s = R"(/*)";\n#include "EGL/egl.h"', "window-system or device header"),
    ("framework/scene/Probe.cpp", 'const char* s = R"(\n#include "../../game/scenes/SceneIds.h"\n)";', ""),
    ("framework/scene/Probe.cpp", 'const char* s = R"x(\n)"\n#include <SDL2/SDL.h>\n)x";', ""),
    ("framework/scene/Probe.cpp", 'auto s = u8R"(\n#include <SDL2/SDL.h>\n)"; // )"', ""),
    ("framework/scene/Probe.cpp", 'auto s = LR"(x)"; /*\n#include <SDL2/SDL.h>\n*/', ""),
    ("framework/scene/Probe.cpp", 'auto s = R"(\n)"; #define X\n#include <SDL2/SDL.h>',
     "device header: framework/scene/Probe.cpp:3:"),
    # A digit separator opens no character literal.
    ("engine/core/Probe.cpp", "int x = 1'000; /* the count\n#include <SDL2/SDL.h>\n*/", ""),
    # A line marker may rename the file but not say one was entered or left.
    ("engine/core/Probe.cpp", '# 1 "/usr/include/stdio.h" 1', "line marker entering or leaving a file"),
    ("engine/core/Probe.cpp", '# 40 "Probe.cpp" 2 3', "line marker entering or leaving a file"),
    ("engine/core/Probe.cpp", '# 40 "Probe.cpp"\n#line 7 "Elsewhere.cpp"', ""),
]


def read(path: str, text: str, walls: Walls, library: str = "") -> list:
    data = (text + "\n").encode("latin-1")
    return written.judge(walls, path, library, directives.read_directives(data))


class WrittenTest(unittest.TestCase):
    def test_spellings_under_the_project_rules(self):
        rules = project_rules()
        for path, text, expected in SPELLINGS:
            with self.subTest(path=path, text=text):
                messages = read(path, text, rules)
                if not expected:
                    self.assertEqual(messages, [])
                else:
                    self.assertTrue(any(expected in message and path in message for message in messages), messages)

    def test_walls_as_written(self):
        walls = small()
        # file | library given | text | the whole message, or none
        cases = [
            ("engine/core/Core.cpp", "", '#include "engine/math/Limits.h"', None),
            ("engine/core/Core.cpp", "", '#include "engine/scene/Scene.h"',
             "engine/core/Core.cpp:1: engine/core may not include engine/scene/Scene.h: "
             "mw_core links only mw_math, mwplatform, not mw_scene"),
            # A file added since the walls were written is its folder's library's.
            ("engine/core/New.cpp", "", '#include "engine/scene/Scene.h"',
             "engine/core/New.cpp:1: engine/core may not include engine/scene/Scene.h: "
             "mw_core links only mw_math, mwplatform, not mw_scene"),
            ("/b/probe.cpp", "mw_math", '#include "engine/core/Core.h"',
             "/b/probe.cpp:1: engine/math may not include engine/core/Core.h: mw_math links no other library, not mw_core"),
            ("engine/input/Pad_pf.cpp", "", '#include "platform/DeviceDriver.h"',
             "engine/input/Pad_pf.cpp:1: engine/input may not include platform/DeviceDriver.h: "
             "it is in the private half of mwplatform, which only its own sources see"),
            ("engine/core/Core.cpp", "", '#include "tools/Gen.h"',
             "engine/core/Core.cpp:1: engine/core may not include tools/Gen.h: no library publishes it"),
            ("/b/probe.cpp", "mw_nothing", '#include "engine/core/Core.h"',
             "/b/probe.cpp:1: no library mw_nothing in the walls file"),
            ("engine/input/Pad.cpp", "", "#include <linux/input.h>", None),
            ("engine/input/Pad.cpp", "", "#include <linux/uinput.h>",
             "window-system or device header: engine/input/Pad.cpp:1:#include <linux/uinput.h>"),
            ("engine/core/Core.cpp", "", "#include <linux/input.h>",
             "window-system or device header: engine/core/Core.cpp:1:#include <linux/input.h>"),
        ]
        for path, library, text, expected in cases:
            with self.subTest(path=path, text=text):
                self.assertEqual(read(path, text, walls, library), [expected] if expected else [])

    def test_directives_keep_their_lines_and_text(self):
        data = (b'\xef\xbb\xbfint x;\n#include \\\n  "a.h"\n#define H <b.h>\n#  include H\n'
                b'# 9 "c.cpp" 1\r#line 4\n')
        found = [(d.first, d.last, d.kind, d.bracket, d.name, d.text) for d in directives.read_directives(data)]
        self.assertEqual(found, [
            (2, 3, "include", '"', "a.h", '#include   "a.h"'),
            (5, 5, "computed", "", "", "#  include H"),
            (6, 6, "line", "", "", '# 9 "c.cpp" 1'),
            (7, 7, "line", "", "", "#line 4"),
        ])


class CommandTest(unittest.TestCase):
    def run_checker(self, *args: str) -> subprocess.CompletedProcess:
        return subprocess.run([sys.executable, "-B", os.path.join(CHECKER, "check_layers.py"), *args],
                              capture_output=True, text=True)

    def small_tree(self, tree: str) -> str:
        """The folders SMALL names, and its walls file, whole; the file's path."""
        for folder in ("engine/core", "platform", "tools"):
            os.makedirs(os.path.join(tree, folder))
        walls = os.path.join(tree, "walls.txt")
        with open(walls, "w") as f:
            f.write(whole(SMALL))
        return walls

    def test_the_tree_reading_refuses_in_words_and_passes_a_clean_tree(self):
        with tempfile.TemporaryDirectory() as tree:
            rules = self.small_tree(tree)
            source = os.path.join(tree, "engine", "core", "Core.cpp")
            with open(source, "w") as f:
                f.write('#include "engine/core/Core.h"\n')
            self.assertEqual(self.run_checker("tree", tree, rules).returncode, 0)
            with open(source, "a") as f:
                f.write('#include "engine/scene/Scene.h"\n#include "../scene/Scene.h"\n')
            done = self.run_checker("tree", tree, rules)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stdout.splitlines(), [
                "engine/core/Core.cpp:2: engine/core may not include engine/scene/Scene.h: "
                "mw_core links only mw_math, mwplatform, not mw_scene",
                "relative or absolute include path (name it from the project root): "
                'engine/core/Core.cpp:3:#include "../scene/Scene.h"',
            ])
            self.assertEqual(self.run_checker("tree", tree, rules + ".missing").returncode, 2)

    def test_a_file_behind_the_walls_that_no_library_holds_is_refused(self):
        with tempfile.TemporaryDirectory() as tree:
            rules = self.small_tree(tree)
            os.makedirs(os.path.join(tree, "engine", "extra"))
            with open(os.path.join(tree, "engine", "extra", "Extra.cpp"), "w") as f:
                f.write("int kExtra = 0;\n")
            done = self.run_checker("tree", tree, rules)
            self.assertEqual((done.returncode, done.stdout.splitlines()), (1, [
                "engine/extra/Extra.cpp: no library lists it and no library's folder holds it: every file behind "
                "the walls is a library's"]))
            # Listed as a source of a library (the objects of an object library that go into
            # it), it is that library's.
            with open(rules, "w") as f:
                f.write(whole(SMALL + "source mw_core engine/extra/Extra.cpp\n"))
            self.assertEqual(self.run_checker("tree", tree, rules).returncode, 0)

    def test_the_readings_refuse_a_walls_file_they_cannot_read_whole(self):
        # A walls file cut short (its device rows lost, or its end row), a row of it not
        # understood, a link up the layers: the tree reading and the reading of given files
        # refuse each in words, whatever the files hold.
        data = whole(SMALL)
        cases = [
            (data[:data.index("device")], "walls.txt: the walls file is cut short: it has no end row"),
            (data[:-3] + "\n", "the walls file is cut short or changed: its end row counts"),
            (data.replace("layer engine", "Layer engine"), "a row not understood"),
            (whole(SMALL + "target mw_core engine/core mw_tool\ntarget mw_tool tools/gen\n"),
             "walls.txt: mw_core (engine/core, layer engine) links mw_tool (tools/gen, layer tools)"),
        ]
        with tempfile.TemporaryDirectory() as tree:
            rules = self.small_tree(tree)
            source = os.path.join(tree, "engine", "core", "Core.cpp")
            with open(source, "w") as f:
                f.write('#include "engine/core/Core.h"\n')
            for text, expected in cases:
                with open(rules, "w") as f:
                    f.write(text)
                for command in (["tree", tree, rules], ["files", tree, rules, "mw_core", source],
                                ["walls", tree, rules]):
                    with self.subTest(expected=expected, command=command[0]):
                        done = self.run_checker(*command)
                        self.assertEqual(done.returncode, 1)
                        self.assertIn(expected, done.stdout)

    def test_the_table_is_read_row_by_row_before_the_configure(self):
        with tempfile.TemporaryDirectory() as tree:
            self.small_tree(tree)
            table = os.path.join(tree, "rules.txt")
            with open(table, "w") as f:
                f.write(RULES)
            self.assertEqual(self.run_checker("table", tree, table).stdout, "")
            with open(table, "w") as f:
                f.write(RULES.replace("device SDL*", " device SDL*").replace("walled engine", "walled engne") +
                        "header mw_core engine/core/Core.h\n")
            done = self.run_checker("table", tree, table)
            lines = RULES.splitlines()
            self.assertEqual((done.returncode, done.stdout.splitlines()), (1, [
                "%s:%d: walled names engne, which is no folder of the project"
                % (table, lines.index("walled engine") + 1),
                "%s:%d: a row not understood (a row is a keyword in lower case at the start of its line, then "
                "words): ' device SDL* linux/ termios.h'" % (table, lines.index("device SDL* linux/ termios.h") + 1),
                "%s:%d: a row of the walls file, which CMake writes: 'header mw_core engine/core/Core.h'"
                % (table, len(lines) + 1),
            ]))
        done = self.run_checker("table", ROOT, os.path.join(ROOT, "cmake", "layer-rules.txt"))
        self.assertEqual((done.returncode, done.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
