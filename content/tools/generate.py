#!/usr/bin/env python3
"""Writes the game's scenes and the build list into content/.

    python3 content/tools/generate.py

The output is committed; run this after changing anything here and commit both.
"""

import os

import courses
import scenes_front
import scenes_play
from brk import CONTENT, write_json

BUILD = ["Consent", "Splash", "Main Menu", "GamePlay", "FreeMode", "Game Over", "Kart Track", "Credits",
         "Sample", "Sample Two"]

HEADER = "Written by content/tools/generate.py; change the script, not this file."


LEVEL_SCENARIO = """\
# {header}
# Level {n}, "{name}": the autopilot drives vehicle 1 from the start to the finish.
# It has {time} s on the clock and {cps} checkpoints of {bonus} s: {available} s in all.
# Finishing with more than half of that left would make the course too easy.
set pref int modeSelect 1
set pref int Level {n}
set pref int Vehicle 1
frames 2
expect scene GamePlay
autopilot on
until scene "Game Over" within {available}
frames 2
report share {available}
expect pref text GameOver == LevelComplete
expect pref int Time > 0
expect pref int Time <= {half}
"""


def write_level_scenarios():
    """tests/scenarios/level_NN.scenario: each course driven to its finish."""
    folder = os.path.join(CONTENT, os.pardir, "tests", "scenarios")
    for c in courses.LEVELS:
        available = c.time + courses.CHECKPOINT_BONUS * len(c.checkpoints)
        text = LEVEL_SCENARIO.format(header=HEADER, n=c.n, name=c.name, time=c.time, cps=len(c.checkpoints),
                                     bonus=courses.CHECKPOINT_BONUS, available=available, half=available // 2)
        with open(os.path.join(folder, "level_%02d.scenario" % c.n), "w", encoding="utf-8") as f:
            f.write(text)


def main():
    write_json("build.json", {"scenes": BUILD},
               header="The scenes in build order: 0 asks for consent and keeps the ad mediator,\n"
                      "1 is the splash the flow returns to.\n" + HEADER)
    written = {
        "Consent": scenes_front.consent(),
        "Splash": scenes_front.splash(),
        "Main Menu": scenes_front.main_menu(),
        "Game Over": scenes_front.game_over(),
        "Credits": scenes_front.credits(),
        "GamePlay": scenes_play.gameplay(courses.LEVELS),
        "FreeMode": scenes_play.free_mode(),
        "Kart Track": scenes_play.kart_track(),
    }
    for name, doc in written.items():
        write_json("scenes/" + name + ".json", doc, header=HEADER)
    for course in courses.LEVELS:
        course.write_templates()
    courses.remove_stale_meshes()
    write_level_scenarios()


if __name__ == "__main__":
    main()
