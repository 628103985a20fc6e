#!/usr/bin/env python3
"""The layering check finds each kind of breach in a small tree, and passes a sound one."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check-layers.py"

SOUND = {
    "platform/scene/World.cpp": '#include "platform/scene/World.h"\n',
    "game/stack/Stacker.cpp": '#include "game/flow/Events.h"\n#include "platform/scene/World.h"\n',
    "game/flow/Events.h": '#include "game/stack/IStackable.h"\n',
    "game/finish/FinishRun.cpp": '#include "game/stack/Stacker.h"\n',
    "content/Looks.cpp": '#include "render/model/MeshNames.h"\n#include "game/stack/Stacker.h"\n',
    "render/model/MeshData.cpp": '#include "render/model/MeshData.h"\n#include <glm/glm.hpp>\n',
    "render/gl/Renderer.cpp": '#include "render/gl/Gl.h"\n#include "render/model/MeshData.h"\n',
    "render/gl/Gl.h": "#include <GLES3/gl3.h>\n",
    "app/session/GameSession.cpp": '#include "content/MainScene.h"\n#include "app/session/SceneQuery.h"\n',
    "app/headless/bot/Autoplay.cpp": '#include "app/headless/recording/Recording.h"\n'
                                     '#include "app/session/GameSession.h"\n',
    "app/headless/recording/Recording.cpp": '#include "app/session/GameSession.h"\n',
    "app/headless/cli/Sim.cpp": '#include "app/headless/bot/Autoplay.h"\n#include "render/model/PixelBuffer.h"\n',
    "app/levelmaps/Map.cpp": '#include "render/model/PixelBuffer.h"\n',
    "app/picture/Play.cpp": '#include "render/gl/Renderer.h"\n#include "app/headless/cli/Commands.h"\n',
    "app/web/Page.cpp": '#include "render/gl/Renderer.h"\n#include "app/session/GameSession.h"\n',
}

BREACHES = [
    ("the engine reaching into the game", {"platform/ui/Button.cpp": '#include "game/flow/GameManager.h"\n'}),
    ("content reaching the GL part", {"content/Looks.cpp": '#include "render/gl/Renderer.h"\n'}),
    ("content reaching a front end", {"content/Looks.cpp": '#include "app/headless/driver/Driver.h"\n'}),
    ("a render header outside model/ and gl/", {"content/Looks.cpp": '#include "render/MeshNames.h"\n'}),
    ("the model reaching the GL part", {"render/model/MeshData.cpp": '#include "render/gl/Gl.h"\n'}),
    ("the model including a GL header", {"render/model/MeshData.cpp": "#include <GLES3/gl3.h>\n"}),
    ("the model including an EGL header", {"render/model/MeshData.cpp": "#  include <EGL/egl.h>\n"}),
    ("the headless front end reaching GL", {"app/headless/cli/Sim.cpp": '#include "render/gl/GlProgram.h"\n'}),
    ("the level maps reaching GL", {"app/levelmaps/Map.cpp": '#include "render/gl/OffscreenTarget.h"\n'}),
    ("the session reaching GL", {"app/session/GameSession.cpp": '#include "render/gl/Renderer.h"\n'}),
    ("the session reaching the headless front end",
     {"app/session/GameSession.cpp": '#include "app/headless/bot/Autoplay.h"\n'}),
    ("the session reaching the web front end",
     {"app/session/GameSession.cpp": '#include "app/web/WebGame.h"\n'}),
    ("the headless front end reaching the picture front end",
     {"app/headless/cli/Sim.cpp": '#include "app/picture/PictureCommands.h"\n'}),
    ("the headless front end reaching the web front end",
     {"app/headless/bot/Autoplay.cpp": '#include "app/web/BrowserPage.h"\n'}),
    ("a folder cycle in the headless front end",
     {"app/headless/recording/Recording.cpp": '#include "app/headless/bot/Autoplay.h"\n'}),
    ("a folder cycle in the game", {"game/stack/Stacker.cpp": '#include "game/finish/FinishRun.h"\n'}),
    ("the scene core naming a render component",
     {"platform/scene/World.cpp": "// keeps the MeshRenderer lists aside\n"}),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for name, text in tree.items():
            path = pathlib.Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)


def main():
    failures = 0
    sound = run(SOUND)
    if sound.returncode != 0:
        print("FAIL: a sound tree is refused:\n" + sound.stdout)
        failures += 1
    for name, change in BREACHES:
        result = run({**SOUND, **change})
        # The breach is reported, and at the file that made it.
        if result.returncode != 1 or "breach" not in result.stdout or next(iter(change)) not in result.stdout:
            print(f"FAIL: {name} passes:\n{result.stdout}")
            failures += 1
    print(f"{1 + len(BREACHES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
