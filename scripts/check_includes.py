#!/usr/bin/env python3
"""Checks the layering of the program's own includes: no two modules include each other, directly
or around a circle, and the platform modules include nothing of the engine above them. A module is
a header with its source file (name.h and name.cpp). The web host and the presenter stand on the
ground alone: SDL, geometry, the pixel primitives, UTF-8 paths, the page's host objects and the
voice's and sounds' interfaces. Prints each fault and exits 1 on any."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = [ROOT, ROOT / "time_orientation"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# The engine: what the platform code beneath it must never reach.
ENGINE = {"rule_book", "choice_engine", "frame_record", "ui", "web_dom_overlay", "main_program",
          "game", "levels", "records_view", "command_line"}
PLATFORM = {"web_host", "game_window", "presenter", "platform", "resource_paths", "ui_fonts",
            "pointer_input", "screen_ops", "font", "utf8", "geometry", "local_clock", "page_link",
            "overloaded", "csv", "durable_file", "speech_dispatcher", "sapi_speaker", "game_sounds",
            "centre_outbox", "platform_transport", "curl_transport", "winhttp_transport",
            "page_fetch_transport"}
# The lowest modules, which the web host and the presenter alone may include besides SDL.
GROUND = {"geometry", "screen_ops", "page_link", "utf8", "read_aloud"}
NEAR_GROUND = {"web_host", "presenter"}


def modules():
    found = {}
    for folder in FOLDERS:
        for path in sorted(folder.glob("*.[ch]*")):
            if path.suffix in (".h", ".cpp"):
                found.setdefault(path.stem, []).append(path)
    return found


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
    edges = graph(modules())
    faults = [f"circle of includes: {' -> '.join(component)}" for component in circles(edges)]
    for name in sorted(PLATFORM & edges.keys()):
        for target in sorted(edges[name] & ENGINE):
            faults.append(f"platform module {name} includes engine module {target}")
    for name in sorted(NEAR_GROUND & edges.keys()):
        for target in sorted(edges[name] - GROUND):
            faults.append(f"{name} includes {target}, above the ground it may stand on")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"includes: {len(edges)} modules, no circle, platform below the engine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
