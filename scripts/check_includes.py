#!/usr/bin/env python3
"""Checks the layering of the program's own includes: no two modules include each other, directly
or around a circle; a module includes only modules of its own library or of the libraries that
library stands on, as the folders' CMakeLists.txt state them in target_link_libraries; and the
game's platform modules (its platform/ and web/ folders) include nothing of the game above them.
A module is a header with its source file (name.h and name.cpp); a folder with a CMakeLists.txt of
its own is one library, and the family's helpers at the root another. The game's own folder makes
several, one a layer: each holds the modules its sources name, and the folder's other files belong
to the one that stands on the rest. The web host and the presenter stand on the ground alone: SDL,
geometry, the pixel primitives, UTF-8 paths, the page's host objects and the voice's and sounds'
interfaces. A free function a header declares is defined in a source of the same library, so a
declaration never stands in a library beneath its definition. Only libraries whose links reach SDL
include SDL's headers, and the words and sizes and the ground never reach it. The text catalogue
stands beneath the platform. Prints each fault and exits 1 on any."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
GAME = ROOT / "time_orientation"
# Folders of the program's own code; the tests, the fuzz targets, the tools and the build sit
# outside the layers.
OUTSIDE = {"build", "tests", "fuzz", "tools", "scripts", "cmake", "packaging", "docs", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ADD_LIBRARY = re.compile(r"add_library\(\s*(tavlo_\w+)\s+STATIC([^)]*)\)")
SOURCES = re.compile(r"target_sources\(\s*(tavlo_\w+)\s+PRIVATE([^)]*)\)")
LINKS = re.compile(r"target_link_libraries\(\s*(tavlo_\w+)([^)]*)\)")
# The library of the root's own files, which CMakeLists.txt at the root defines.
ROOT_LIBRARY = "tavlo_family"

# The game's folders of platform code (each system's window, input, sounds, voice and transport,
# and the browser page's host), which must never reach the game above them.
PLATFORM_FOLDERS = {GAME / "platform", GAME / "web"}
# The text catalogue, in the game's folder but beneath the platform, whose voices and fonts read
# their texts from it.
BENEATH_PLATFORM = {"language"}
# The lowest modules, which the web host and the presenter alone may include besides SDL.
GROUND = {"geometry", "screen_ops", "page_link", "utf8", "read_aloud", "platform_speaker",
          *BENEATH_PLATFORM}
NEAR_GROUND = {"web_host", "presenter"}
# The libraries of plain values, which must link no SDL whatever stands on them.
WITHOUT_SDL = {"tavlo_base", "tavlo_calendar", "tavlo_language", "tavlo_terms"}
SDL_LINK = re.compile(r"\$\{TAVLO_SDL_LIBRARIES\}|\bSDL2::")
SDL_INCLUDE = re.compile(r"^\s*#\s*include\s+<SDL", re.MULTILINE)
# A free function declared or defined at the start of a line: its name, then its parameters (a
# default of {} among them) and a semicolon for a declaration or a brace for a definition.
_FUNCTION = r"^(?!return\b|using\b|typedef\b|friend\b|static\b)[A-Za-z_][\w:<>,\s*&]*?[\s*&]"
DECLARATION = re.compile(_FUNCTION + r"([a-z_]\w*)\((?:[^;{}]|\{\})*\)\s*(?:const\s*)?;",
                         re.MULTILINE)
DEFINITION = re.compile(_FUNCTION + r"(?:\w+::)*([a-z_]\w*)\([^;{]*\)\s*(?:const\s*)?\{",
                        re.MULTILINE)


def cmake_files():
    """Each CMakeLists.txt of the program's own code, the root's first."""
    found = [ROOT / "CMakeLists.txt"]
    for cmake in sorted(ROOT.rglob("*/CMakeLists.txt")):
        if not OUTSIDE & set(cmake.relative_to(ROOT).parts):
            found.append(cmake)
    return found


def links():
    """What each library stands on, directly, as target_link_libraries says."""
    result = {}
    for cmake in cmake_files():
        for name, rest in LINKS.findall(cmake.read_text(encoding="utf-8")):
            result.setdefault(name, set()).update(re.findall(r"\btavlo_\w+", rest))
    return result


def sdl_libraries():
    """The libraries whose own target_link_libraries name SDL."""
    result = set()
    for cmake in cmake_files():
        for name, rest in LINKS.findall(cmake.read_text(encoding="utf-8")):
            if SDL_LINK.search(rest):
                result.add(name)
    return result


def misplaced_declarations(found, library_of):
    """Functions a header declares that only another library's sources define."""
    defined = {}
    for name, paths in found.items():
        for path in paths:
            if path.suffix == ".cpp":
                for function in DEFINITION.findall(path.read_text(encoding="utf-8")):
                    defined.setdefault(function, set()).add(library_of[name])
    faults = []
    for name, paths in sorted(found.items()):
        for path in paths:
            if path.suffix != ".h":
                continue
            for function in DECLARATION.findall(path.read_text(encoding="utf-8")):
                libraries = defined.get(function, set())
                if libraries and library_of[name] not in libraries:
                    faults.append(f"{path.relative_to(ROOT)} ({library_of[name]}) declares {function}, "
                                  f"which {', '.join(sorted(libraries))} defines")
    return faults


def folders(direct):
    """Each folder of code with the library its files belong to, and the modules that a folder of
    several libraries gives to each by naming their sources."""
    result, named = {ROOT: ROOT_LIBRARY}, {}
    for cmake in cmake_files()[1:]:
        text = cmake.read_text(encoding="utf-8")
        made = ADD_LIBRARY.findall(text)
        names = [name for name, _ in made]
        if not names:
            sys.exit(f"{cmake.relative_to(ROOT)} makes no library")
        if len(names) > 1:
            for name, sources in made + SOURCES.findall(text):
                for source in sources.split():
                    named[pathlib.PurePosixPath(source).stem] = name
        # The library of the folder's other files: the one that stands on all the others.
        tops = [name for name in names if set(names) - {name} <= stands_on(name, direct)]
        if len(tops) != 1:
            sys.exit(f"{cmake.relative_to(ROOT)}: none of {names} stands on all the others")
        result[cmake.parent] = tops[0]
    return result, named


def stands_on(library, direct):
    """Every library beneath library, through any number of links."""
    seen, todo = set(), [library]
    while todo:
        for target in direct.get(todo.pop(), ()):
            if target not in seen:
                seen.add(target)
                todo.append(target)
    return seen


def code_folders(folder, libraries):
    """The folder and those below it without a library of their own."""
    result = [folder]
    for below in sorted(path for path in folder.iterdir() if path.is_dir()):
        if below not in libraries and below.name not in OUTSIDE and below.name != "assets":
            result.extend(code_folders(below, libraries))
    return result


def modules(libraries, named):
    """Each module's files, its library and its folder."""
    found, library_of, folder_of = {}, {}, {}
    for top, library in libraries.items():
        # The root's own files are one library; its folders are libraries of their own.
        for folder in [top] if top == ROOT else code_folders(top, libraries):
            for path in sorted(folder.glob("*.[ch]*")):
                if path.suffix in (".h", ".cpp"):
                    found.setdefault(path.stem, []).append(path)
                    library_of[path.stem] = named.get(path.stem, library) if top != ROOT else library
                    folder_of[path.stem] = folder
    return found, library_of, folder_of


def graph(found):
    edges = {name: set() for name in found}
    for name, paths in found.items():
        for path in paths:
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                stem = pathlib.PurePosixPath(target).stem
                if stem in found and stem != name:
                    edges[name].add(stem)
    return edges


def circles(edges):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on_stack, result, counter = {}, {}, [], set(), [], [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return result


def main():
    direct = links()
    libraries, named = folders(direct)
    found, library_of, folder_of = modules(libraries, named)
    edges = graph(found)
    faults = [f"circle of includes: {' -> '.join(component)}" for component in circles(edges)]
    for name in sorted(edges):
        allowed = stands_on(library_of[name], direct) | {library_of[name]}
        for target in sorted(edges[name]):
            if library_of[target] not in allowed:
                faults.append(f"{name} ({library_of[name]}) includes {target} of "
                              f"{library_of[target]}, which its library does not stand on")
    engine = {name for name in edges
              if GAME in [folder_of[name], *folder_of[name].parents]
              and folder_of[name] not in PLATFORM_FOLDERS and name not in BENEATH_PLATFORM}
    for name in sorted(name for name in edges if folder_of[name] in PLATFORM_FOLDERS):
        for target in sorted(edges[name] & engine):
            faults.append(f"platform module {name} includes engine module {target}")
    for name in sorted(NEAR_GROUND & edges.keys()):
        for target in sorted(edges[name] - GROUND):
            faults.append(f"{name} includes {target}, above the ground it may stand on")
    faults.extend(misplaced_declarations(found, library_of))
    with_sdl = sdl_libraries()
    for library in sorted(WITHOUT_SDL):
        if library == ROOT_LIBRARY or library in with_sdl or stands_on(library, direct) & with_sdl:
            faults.append(f"{library} links SDL, and it must not")
    for name, paths in sorted(found.items()):
        library = library_of[name]
        if not ({library} | stands_on(library, direct)) & with_sdl:
            for path in paths:
                if SDL_INCLUDE.search(path.read_text(encoding="utf-8")):
                    faults.append(f"{path.relative_to(ROOT)} includes SDL, which {library} does not link")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"includes: {len(edges)} modules in {len(set(library_of.values()))} libraries, no circle, every arrow "
          "along the libraries' links, platform below the engine, each function declared in its own library, "
          "SDL only where it is linked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
