#!/usr/bin/env python3
"""Checks the layers of the tree from its #include lines.

    platform <- game <- content <- app

- platform/ includes only platform/;
- game/ includes platform/ and game/; its folders form no cycle, except through the event channel
  (game/flow/Event.h and game/flow/Events.h, which every folder may use);
- content/ includes platform/, game/, content/ and render/model/ only;
- render/ keeps its headers in two parts: model/ (GL-free) and gl/ (the GLES renderer);
- render/model/ includes platform/ and render/model/ only, and no GL or EGL header;
- render/gl/ includes platform/ and render/; it is included only by the picture and web front ends
  (and by render/gl/ itself, tests and benchmarks);
- app/: every front end plays on app/session/, which includes no other part of app/; the headless
  front end (app/headless/) includes neither the picture nor the web front end, and its folders form
  no cycle;
- the scene core (platform/scene/) names no render component outside the component's own header.

Prints every breach with its file and line and exits 1 when there is one.
Usage: tools/check-layers.py [ROOT]
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>")
GL_HEADER = re.compile(r"^(GL|GLES[0-9]*|EGL|KHR)/")
SOURCES = ("*.h", "*.cpp")

# The front ends that draw with GL; the rest of app/ stays free of it.
GL_FRONT_ENDS = ("app/picture/", "app/web/")
EVENT_CHANNEL = {"game/flow/Event.h", "game/flow/Events.h"}
SCENE_CORE_RENDER_NAMES = re.compile(r"\b(MeshRenderer|Material)\b")
SCENE_CORE_RENDER_HOMES = {"platform/scene/MeshRenderer.h", "platform/scene/Material.h"}


def files(folder):
    base = ROOT / folder
    if not base.exists():
        return []
    found = []
    for pattern in SOURCES:
        found += base.rglob(pattern)
    return sorted(found)


def lines(path):
    return enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1)


def includes(path):
    for number, line in lines(path):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def gl_headers(path):
    for number, line in lines(path):
        match = SYSTEM_INCLUDE.match(line)
        if match and GL_HEADER.match(match.group(1)):
            yield number, match.group(1)


def rel(path):
    return path.relative_to(ROOT).as_posix()


def allowed(source, target):
    """None when the include is within the layers, else why not."""
    top = target.split("/", 1)[0]
    if top not in ("platform", "game", "content", "render", "app"):
        return None  # the system's and the libraries' headers, tests' own headers
    model = target.startswith("render/model/")
    gl = target.startswith("render/gl/")
    if top == "render" and not (model or gl):
        return "render/ keeps its headers in render/model/ and render/gl/"
    if source.startswith("platform/"):
        return None if top == "platform" else "the engine layer includes only platform/"
    if source.startswith("game/"):
        return None if top in ("platform", "game") else "the game includes only platform/ and game/"
    if source.startswith("content/"):
        if top == "app":
            return "content never includes a front end"
        if gl:
            return "content reaches render/ only through render/model/"
        return None
    if source.startswith("render/model/"):
        if top == "platform" or model:
            return None
        return "render/model/ includes only platform/ and render/model/"
    if source.startswith("render/"):
        return None if top in ("platform", "render") else "render/ includes only platform/ and render/"
    if source.startswith("app/"):
        return front_end_allowed(source, target, gl)
    return None


def front_end_allowed(source, target, gl):
    """None when an include of app/ keeps to the front ends' layers, else why not."""
    in_session = target.startswith("app/session/")
    if source.startswith("app/session/") and target.startswith("app/") and not in_session:
        return "the session library includes no front end"
    if source.startswith("app/headless/") and target.startswith(GL_FRONT_ENDS):
        return "the headless front end includes neither the picture nor the web front end"
    if gl and not source.startswith(GL_FRONT_ENDS):
        return "only the picture and web front ends include render/gl/"
    return None


def folder_cycles(edges):
    """Folder cycles of a layer (game/, app/headless/), as lists of folders."""
    cycles, seen = [], set()

    def walk(node, path):
        for nxt in sorted(edges.get(node, ())):
            if nxt in path:
                cycle = path[path.index(nxt):]
                key = frozenset(cycle)
                if key not in seen:
                    seen.add(key)
                    cycles.append(cycle + [nxt])
            else:
                walk(nxt, path + [nxt])

    for start in sorted(edges):
        walk(start, [start])
    return cycles


def folder_edge(layer, source, target):
    """The folders of layer (as "game/") that an include joins, or None when it stays in one."""
    if not source.startswith(layer) or not target.startswith(layer):
        return None
    a, b = source[len(layer):].split("/")[0], target[len(layer):].split("/")[0]
    if a == b or "." in a or "." in b:
        return None
    return a, b


def main():
    breaches = []
    layers = {"game/": ({}, {}), "app/headless/": ({}, {})}
    for folder in ("platform", "game", "content", "render", "app"):
        for path in files(folder):
            source = rel(path)
            for number, target in includes(path):
                reason = allowed(source, target)
                if reason:
                    breaches.append(f"{source}:{number}: includes {target}: {reason}")
                if source in EVENT_CHANNEL or target in EVENT_CHANNEL:
                    continue
                for layer, (edges, why) in layers.items():
                    edge = folder_edge(layer, source, target)
                    if edge:
                        edges.setdefault(edge[0], set()).add(edge[1])
                        why.setdefault(edge, f"{source}:{number}")
            if source.startswith("render/model/"):
                for number, header in gl_headers(path):
                    breaches.append(f"{source}:{number}: includes <{header}>: render/model/ stays free of GL")
    for layer, (edges, why) in layers.items():
        for cycle in folder_cycles(edges):
            steps = ", ".join(f"{a} -> {b} ({why[(a, b)]})" for a, b in zip(cycle, cycle[1:]))
            breaches.append(f"{layer}: a folder cycle {' -> '.join(cycle)}: {steps}")
    for path in files("platform/scene"):
        source = rel(path)
        if source in SCENE_CORE_RENDER_HOMES:
            continue
        for number, line in lines(path):
            if SCENE_CORE_RENDER_NAMES.search(line):
                breaches.append(f"{source}:{number}: the scene core names a render component: {line.strip()}")
    for breach in breaches:
        print(breach)
    print(f"layers: {len(breaches)} breach{'es' if len(breaches) != 1 else ''}")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
