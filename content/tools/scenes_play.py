"""The play scene "GamePlay" (all ten courses, the HUD, the six vehicles, the
free-drive area), the free-drive scene "FreeMode" and the kart practice track."""

import math

import vehicles
from brk import (obj, comp, color, visual, box, trigger, canvas, panel, label, button, binding, rect, write_json)
from scenes_front import sun, dialog, loading_panel, ads_trigger

FREE_AREA = (0.0, 0.0, -3000.0)  # where the vehicles wait, and where free-drive mode drives
BALLOONS = [(-30, 22, 60), (-15, 26, 110), (0, 30, 160), (15, 26, 210), (30, 22, 260)]
# How the player's body dents: a hard hit bends it in a hand's breadth at most, so a
# battered car still clears the road on its wheels.
DENTS = dict(maxMoveDelta=0.15, demolutionRange=0.9, maxCollisionStrength=60)


def templates():
    """Templates the props copy: a burst of sparks, a broken crate, a broken sign, trees."""
    sparks = [obj("Spark %d" % i, pos=[(i - 2) * 0.5, 1.0 + 0.3 * (i % 2), 0], scale=0.35,
                  comps=visual("box", "#ffd84d", emission="#ffb000", shadows=False)) for i in range(5)]
    write_json("templates/burst.json",
               obj("Burst", *sparks, comps=[comp("RotateObject", axisSpeed=[0, 240, 0])]),
               header="Sparks left where a target was hit. Written by content/tools/generate.py.")
    planks = [obj("Plank %d" % i, pos=[(i % 2 - 0.5) * 0.6, 0.3 + 0.4 * (i // 2), 0], scale=[1.1, 0.18, 0.5],
                  comps=visual("box", "#a4713f") + [comp("BoxCollider"), comp("Rigidbody", mass=8)])
              for i in range(4)]
    write_json("templates/crate_broken.json", obj("Broken Crate", *planks),
               header="A crate after a car went through it. Written by content/tools/generate.py.")
    write_json("templates/sign_broken.json",
               obj("Broken Sign", obj("Post", pos=[0, 0.5, 0], scale=[0.2, 1, 0.2], comps=visual("box", "#6d6d6d")),
                   obj("Board", pos=[0.6, 0.2, 0], rot=[0, 0, 80], scale=[1.6, 0.9, 0.1],
                       comps=visual("box", "#f2c230") + [comp("BoxCollider"), comp("Rigidbody", mass=5)])),
               header="A sign the player tapped down. Written by content/tools/generate.py.")
    trees = []
    for i in range(8):
        x, z = (-60 + 17 * i), (40 + (i % 3) * 35)
        trees.append(obj("Tree %d" % i, obj("Crown", pos=[0, 4.5, 0], scale=[3, 3, 3],
                                            comps=visual("sphere", "#2f6b2f")),
                         pos=[x, 1.5, z], scale=[0.5, 3, 0.5],
                         comps=visual("cylinder", "#6b4a2b") + [comp("CapsuleCollider", radius=0.5, height=3)]))
    write_json("templates/grove.json", obj("Grove", *trees),
               header="Trees the free-drive area plants when it starts. Written by content/tools/generate.py.")


def hud(first_car_id="car1"):
    """The HUD of the play scene; ids match the level controller's fields."""
    pedals = driving_pedals()
    controls = obj("Controls", *pedals, id="controls", comps=[rect((0, 0), anchor_max=(1, 1), size=(0, 0))])
    time_bg = obj("Time Panel", label("Time Caption", "TIME", pos=(0, 24), size=(180, 24), font=16, col="#dfe6ef"),
                  label("Time", "--", id="timeLabel", pos=(0, -8), size=(200, 44), font=36),
                  id="timeBg", comps=[rect((0, 1), pos=(130, -60), size=(220, 90)),
                                      comp("Image", color=color("#10141c", 0.7))])
    coin_bg = obj("Score Panel", label("Score Caption", "SCORE", pos=(0, 24), size=(180, 24), font=16,
                                       col="#ffd866"),
                  label("Score", "0", id="scoreLabel", pos=(0, -8), size=(200, 44), font=36, col="#ffd866"),
                  id="coinBg", comps=[rect((1, 1), pos=(-130, -60), size=(220, 90)),
                                      comp("Image", color=color("#10141c", 0.7))])
    counter = obj("Countdown", label("Go", "3", id="goText", size=(400, 200), font=150, col="#ffffff"), id="counter",
                  comps=[rect(size=(400, 200))])
    feedback = [label(name, text, id=fid, pos=(0, 180), size=(400, 60), font=46, col=col, active=False)
                for name, text, fid, col in (("Football Hit", "+10", "fbFoot", "#7be38f"),
                                             ("Prop Hit", "+20", "fbTri", "#ffd866"),
                                             ("Cone Hit", "+20 CONE", "fbVlc", "#ff9f43"))]
    effects = [label("Hit Effect %d" % i, text, id="effect%d" % i, pos=(0, 120), size=(400, 60), font=40,
                     col="#8fe3ff", active=False) for i, text in enumerate(("NICE!", "GREAT!", "WOW!"))]
    side_buttons = [
        button("Pause", "II", [binding("hud", "HudCameraScript", "pauseFunction")], pos=(0, -60), size=(80, 70),
               font=30, anchor=(0.5, 1), col="#10141c"),
        button("Lift", "LIFT", [binding("hud", "HudCameraScript", "ResetCar1")], pos=(-320, -60), size=(120, 60),
               font=22, anchor=(1, 1), col="#5a6577"),
        button("Info", "?", [binding("hud", "HudCameraScript", "OnclickInfo")], pos=(290, -60), size=(60, 60),
               font=28, anchor=(0, 1), col="#5a6577"),
    ]
    side_buttons[0]["components"].append(comp("KeyShortcut", key="P"))
    pause = dialog("Pause Menu", "pause", "Paused", "The clock stands still.",
                   [button("Resume", "Resume", [binding("hud", "HudCameraScript", "resumeFunction")],
                           pos=(-200, -90), size=(170, 56), col="#2e9e4f"),
                    button("Restart", "Restart", [binding("hud", "HudCameraScript", "restart")], pos=(0, -90),
                           size=(170, 56)),
                    button("Menu", "Menu", [binding("hud", "HudCameraScript", "Menu")], pos=(200, -90),
                           size=(170, 56), col="#5a6577")])
    return canvas("HUD", time_bg, coin_bg, controls, counter, *feedback, *effects, *side_buttons, pause,
                  loading_panel())


def finish_marker():
    """A vehicle's first child: a crown of light shown when it stops at the finish."""
    return obj("Finish Marker", pos=[0, 3.2, 0], active=False,
               comps=visual("ring", "#ffd84d", emission="#ffb000", shadows=False, radius=1.2, thickness=0.25) +
               [comp("RotateObject", axisSpeed=[0, 90, 0])])


def play_vehicle(n, pos, yaw=0.0):
    # The controller is on in the scene: free-drive mode drives it as placed, and
    # level mode switches it on anyway.
    car = vehicles.vehicle(
        n, id="car%d" % n, pos=pos, rot=[0, yaw, 0], controller_on=True,
        first_child=finish_marker(),
        extra_components=[
            comp("LookAtCheckPoint"),
            comp("checkp", particls=["effect0", "effect1", "effect2"], ballhit="car%dBallSound" % n,
                 checkpoint="car%dCheckpointSound" % n),
            comp("GetPoints", foot="fbFoot", tri="fbTri", vlc="fbVlc", prefab="burst"),
            comp("MeshDamage", **DENTS),
            comp("AudioSource", clip="engine_hum", loop=True, playOnAwake=True, volume=0.5),
        ])
    car["children"].append(obj("Ball Sound", id="car%dBallSound" % n, comps=[comp("AudioSource", clip="ball_hit")]))
    car["children"].append(obj("Checkpoint Sound", id="car%dCheckpointSound" % n,
                               comps=[comp("AudioSource", clip="checkpoint")]))
    return car


def free_drive_area():
    """Where free-drive mode drives: a yard of ramps with two gates out."""
    x0, y0, z0 = FREE_AREA
    gate = obj("Free Drive Gate", trigger("To Free Mode", (0, 3, 0), (14, 6, 3),
                                          extra=[comp("LevelJump", levelName="FreeMode")]),
               box("Gate Post L", (-8, 4, 0), (1, 8, 1), "#e07b20"), box("Gate Post R", (8, 4, 0), (1, 8, 1), "#e07b20"),
               box("Gate Top", (0, 8.5, 0), (17, 1, 1), "#e07b20"),
               tag="EndPoint", pos=[0, 0, 140])
    kart_gate = obj("Kart Gate", trigger("To Kart Track", (0, 3, 0), (10, 6, 3),
                                         extra=[comp("LevelJump", levelName="Kart Track")]),
                    box("Kart Post L", (-6, 3, 0), (1, 6, 1), "#7b2cbf"),
                    box("Kart Post R", (6, 3, 0), (1, 6, 1), "#7b2cbf"),
                    pos=[-70, 0, 90], rot=[0, -60, 0])
    pointer = obj("Signpost", box("Signpost Pole", (0, 1.5, 0), (0.3, 3, 0.3), "#6d6d6d"),
                  obj("Arrow", pos=[0, 3.2, 0], scale=[0.6, 0.6, 2.2],
                      comps=visual("box", "#ffd84d", emission="#664c00")),
                  pos=[6, 0, 20], comps=[comp("FollowTarget")])
    pieces = [
        box("Yard", (0, -0.5, 60), (260, 1, 260), "#5a6b4a"),
        obj("Ramp A", pos=[0, 1.25, 60], comps=visual("ramp", "#c98a3a", size=[10, 2.5, 18]) +
            [comp("MeshCollider")]),
        obj("Ramp B", pos=[50, 1.0, 40], rot=[0, 90, 0],
            comps=visual("ramp", "#c98a3a", size=[8, 2.0, 14]) + [comp("MeshCollider")]),
        box("Crate", (30, 0.8, 80), (1.6, 1.6, 1.6), "#a4713f", id="freeCrate",
            extra=[comp("CarteDestructible", destroyedVersion="crate_broken", Crate="freeCrate")]),
        obj("Sign", pos=[-20, 0, 30], comps=[comp("MeshFilter", mesh="box"), comp("MeshRenderer",
                                                                                 color=color("#f2c230")),
                                              comp("BoxCollider"), comp("Destructible", destroyedVersion="sign_broken")],
            scale=[1.6, 1.8, 0.2]),
        obj("Grove Planter", comps=[comp("envInstantiate", env="grove")]),
        gate, kart_gate, pointer,
    ]
    return obj("Free Drive Area", *pieces, pos=[x0, y0, z0])


def gameplay(levels):
    templates()
    x0, _, z0 = FREE_AREA
    cars = [play_vehicle(n, [x0, 0.6, z0]) for n in range(1, 7)]
    spawns = obj("Spawn Points", *[
        obj("Spawn %d" % c.n, obj("Start %d" % c.n, pos=[c.spawn[0], 0.7, c.spawn[1]], rot=[0, c.spawn[2], 0]))
        for c in levels], id="spawns")
    balloons = [obj("Balloon %d" % (i + 1), id="balloon%d" % (i + 1), active=False, pos=list(p), scale=[2.2, 2.8, 2.2],
                    comps=visual("sphere", col) + [comp("Balloon", speed=45)])
                for i, (p, col) in enumerate(zip(BALLOONS, ("#e63946", "#f4a261", "#2a9d8f", "#457b9d", "#9b5de5")))]
    controller = comp(
        "HudCameraScript", pauseMenu="pause", timeRemaning="timeLabel", scoreshow="scoreLabel", click="click",
        Loading="loading", loaderspawnobj="spawns", Cars=["car%d" % n for n in range(1, 7)], controls="controls",
        counter="counter", GoText="goText", timebg="timeBg", coinbg="coinBg", OutSideCamera="chaseCamera",
        levels=[c.level_info() for c in levels])
    return {
        "render": {"fog": True, "fogColor": color("#a9c8e8"), "fogMode": "Linear", "fogStart": 60, "fogEnd": 320,
                   "ambientColor": color("#5c6672")},
        "objects": [
            obj("Chase Camera", id="chaseCamera", tag="MainCamera", pos=[x0, 4, z0 - 8],
                comps=[comp("Camera", fieldOfView=62, farClipPlane=700, clearColor=color("#a9c8e8")),
                       comp("AudioListener"),
                       comp("SmoothFollowCSharp", target="car1", distance=7.5, height=3.2, heightDamping=3,
                            rotationDamping=3.5, vehicles=["car%d" % n for n in range(1, 7)]),
                       comp("DistanceCameraCulling", layers=[{"layerIndex": 8, "distance": 160}])]),
            sun(),
            obj("HUD Camera", id="hud", comps=[comp("AudioSource"), controller]),
            *cars,
            spawns,
            obj("Balloons", *balloons, comps=[comp("ballonmovement", ballons=["balloon%d" % i for i in range(1, 6)])]),
            *[c.root((0, 0, 0)) for c in levels],
            free_drive_area(),
            ads_trigger(),
            hud(),
        ],
    }


def traffic_loop(prefix, centre, radius, count=2, truck=True, signals=True):
    """Waypoint vehicles going round a loop of waypoints, with "signal" volumes that
    move them on; the first is a truck, so the ones behind slow for it."""
    cx, cz = centre
    points = []
    n = 8
    for i in range(n):
        a = 2 * math.pi * i / n
        points.append(obj("%s Waypoint %d" % (prefix, i + 1), id="%sWp%d" % (prefix, i + 1),
                          pos=[cx + radius * math.sin(a), 0.5, cz + radius * math.cos(a)]))
    holder = obj(prefix + " Waypoints", *points, id=prefix + "Waypoints")
    vehicles_ = []
    for k in range(count):
        start = (k * n) // count
        a = 2 * math.pi * (start - 0.5) / n
        pos = [cx + radius * math.sin(a), 0.0, cz + radius * math.cos(a)]
        is_truck = truck and k == 0
        size = [2.4, 2.6, 6.0] if is_truck else [1.8, 1.4, 4.0]
        col = "#d98c1f" if is_truck else "#4f6d7a"
        vehicles_.append(obj(
            "%s %s %d" % (prefix, "Truck" if is_truck else "Car", k + 1),
            obj("Shell", pos=[0, size[1] / 2 + 0.3, 0], scale=size, comps=visual("box", col)),
            id="%sTraffic%d" % (prefix, k + 1), tag="Truck" if is_truck else None, pos=pos,
            rot=[0, (math.degrees(a) + 90) % 360, 0],
            comps=[comp("BoxCollider", center=[0, size[1] / 2 + 0.3, 0], size=size),
                   comp("BoxCollider", center=[0, 1.0, 0], size=[size[0] + 1, 2, size[2] + 1], isTrigger=True),
                   comp("WayPointsCSharp", targetPoints=prefix + "Waypoints",
                        waypoints=["%sWp%d" % (prefix, i + 1) for i in range(n)], WPindexPointer=start,
                        waypoint="%sWp%d" % (prefix, start + 1), speedLimit=8 if is_truck else 11)]))
    sig = []
    if signals:
        for i in range(n):
            a = 2 * math.pi * (i + 0.5) / n
            sig.append(trigger("%s Signal %d" % (prefix, i + 1),
                               (cx + radius * math.sin(a), 1.0, cz + radius * math.cos(a)), (3, 2, 3), tag="signal",
                               rot=[0, math.degrees(a), 0]))
    return [holder] + vehicles_ + sig


def free_mode():
    cars = []
    for n in range(1, 7):
        car = vehicles.vehicle(n, id="car%d" % n, pos=[0, 0.6, 0], controller_on=True,
                               first_child=obj("Marker", active=False),
                               extra_components=[comp("MeshDamage", **DENTS),
                                                 comp("AudioSource", clip="engine_hum", loop=True, playOnAwake=True,
                                                      volume=0.5)])
        cars.append(car)
    park = [
        box("Park", (0, -0.5, 0), (600, 1, 600), "#6b7b52"),
        *[box("Wall %d" % i, p, sz, "#3b3f45") for i, (p, sz) in enumerate((
            ((-300, 2, 0), (2, 4, 600)), ((300, 2, 0), (2, 4, 600)), ((0, 2, -300), (600, 4, 2)),
            ((0, 2, 300), (600, 4, 2))))],
        obj("Big Ramp", pos=[0, 2.0, 80], comps=visual("ramp", "#c98a3a", size=[12, 4, 26]) + [comp("MeshCollider")]),
        obj("Landing", pos=[0, 2.0, 130], rot=[0, 180, 0],
            comps=visual("ramp", "#c98a3a", size=[12, 4, 26]) + [comp("MeshCollider")]),
        obj("Side Ramp", pos=[-80, 1.2, 40], rot=[0, -90, 0],
            comps=visual("ramp", "#b5793a", size=[10, 2.4, 16]) + [comp("MeshCollider")]),
        box("Table Top", (80, 1.5, 60), (20, 3, 30), "#8a8f99"),
        obj("Table Ramp", pos=[80, 1.5, 30], comps=visual("ramp", "#b5793a", size=[20, 3, 16]) +
            [comp("MeshCollider")]),
        obj("Windmill", obj("Blades", pos=[0, 8, -0.6], scale=[10, 0.8, 0.3], comps=visual("box", "#f2f2f2") +
                            [comp("RotateObject", axisSpeed=[0, 0, 40])]),
            box("Mill Tower", (0, 4, 0), (1.5, 8, 1.5), "#a23b2a"), pos=[-120, 0, 160]),
        obj("Spinner", pos=[120, 6, -120], scale=[3, 3, 3],
            comps=visual("ring", "#39d0ff", emission="#075a80", radius=1.5, thickness=0.3) +
            [comp("Rotator", curve=[[0, 0.5], [5, 2.0], [10, 0.5]], speed=1.5)]),
        obj("Barrel", pos=[40, 0.8, -60],
            comps=visual("cylinder", "#c0392b", radius=0.6, height=1.6) +
            [comp("CapsuleCollider", radius=0.6, height=1.6), comp("ExplosionForce", explosionForce=90000,
                                                                    explosionRadius=8)]),
        obj("Bouncy Ball", pos=[-40, 3, -60],
            comps=visual("sphere", "#f4d35e", radius=1.0) + [comp("SphereCollider", radius=1.0),
                                                              comp("Rigidbody", mass=30),
                                                              comp("Spawner", startPosition=[-40, 3, -60],
                                                                   underY=-20)]),
        *traffic_loop("Free", (0, -160), 60),
        obj("Hurdle Arm", obj("Hurdle", tag="Hardle", pos=[0, 1.2, 7], scale=[1, 1.6, 14],
                             comps=visual("box", "#ff4444") + [comp("BoxCollider")]),
            pos=[60, 0, -160], comps=[comp("RotateObject", axisSpeed=[0, 20, 0])]),
    ]
    pedals_hud = hud_free()
    return {
        "render": {"fog": True, "fogColor": color("#bcd3e6"), "fogMode": "Linear", "fogStart": 80, "fogEnd": 420,
                   "ambientColor": color("#5c6672")},
        "objects": [
            obj("Chase Camera", id="chaseCamera", tag="MainCamera", pos=[0, 4, -8],
                comps=[comp("Camera", fieldOfView=62, farClipPlane=800, clearColor=color("#bcd3e6")),
                       comp("AudioListener"),
                       comp("SmoothFollowCSharp", target="car1", distance=8.18, height=4.62,
                            vehicles=["car%d" % n for n in range(1, 7)])]),
            obj("Dash Camera", id="dashCamera", tag="MainCamera", active=False, pos=[0, 1.4, 0],
                comps=[comp("Camera", fieldOfView=70, nearClipPlane=0.1, farClipPlane=800,
                            clearColor=color("#bcd3e6")),
                       comp("SmoothFollowCSharp", target="car1", distance=0.6, height=1.5, heightDamping=30,
                            rotationDamping=30, vehicles=["car%d" % n for n in range(1, 7)])]),
            sun(),
            obj("Start", id="start", pos=[0, 0.7, -20]),
            obj("Free Mode", id="manager",
                comps=[comp("FreeModeGameManager", pauseMenu="pause", OutSideCamera="chaseCamera",
                            settingtoggle="controlToggle", cameradash="dashCamera", maincamea="chaseCamera",
                            greencam="dashSpeedo", blackcam="dashFrame", click="click", Loading="loading",
                            BicycleList=["car%d" % n for n in range(1, 7)],
                            vehicles=["car%d" % n for n in range(1, 7)], levelstart="start"),
                       comp("AudioSource")]),
            *cars,
            *park,
            ads_trigger(),
            pedals_hud,
        ],
    }


def driving_pedals():
    return [
        obj("Gas", label("Gas Label", "GAS", size=(140, 40), font=26),
            comps=[rect((1, 0), pos=(-110, 110), size=(150, 150)), comp("Image", color=color("#2e9e4f", 0.75)),
                   comp("AxisButton", axis="Vertical", value=1.0)]),
        obj("Brake", label("Brake Label", "BRAKE", size=(140, 40), font=22),
            comps=[rect((1, 0), pos=(-280, 90), size=(140, 110)), comp("Image", color=color("#c0392b", 0.75)),
                   comp("AxisButton", axis="Vertical", value=-1.0)]),
        obj("Steer Left", label("Left Label", "<", size=(120, 60), font=60),
            comps=[rect((0, 0), pos=(110, 100), size=(150, 150)), comp("Image", color=color("#2b3440", 0.45)),
                   comp("AxisButton", axis="Horizontal", value=-1.0)]),
        obj("Steer Right", label("Right Label", ">", size=(120, 60), font=60),
            comps=[rect((0, 0), pos=(290, 100), size=(150, 150)), comp("Image", color=color("#2b3440", 0.45)),
                   comp("AxisButton", axis="Horizontal", value=1.0)]),
    ]


def hud_free():
    m = "manager"
    top = [
        button("Camera", "VIEW", [binding(m, "FreeModeGameManager", "switchCameraFunction")], pos=(-260, -60),
               size=(120, 60), font=22, anchor=(1, 1), col="#5a6577"),
        button("Pause", "II", [binding(m, "FreeModeGameManager", "PauseButton")], pos=(0, -60), size=(80, 70), font=30,
               anchor=(0.5, 1), col="#10141c"),
        button("Lift", "LIFT", [binding(m, "FreeModeGameManager", "ResetCar1")], pos=(-120, -60), size=(120, 60),
               font=22, anchor=(1, 1), col="#5a6577"),
        button("Done", "FINISH DRIVE", [binding(m, "FreeModeGameManager", "LevelComplete")], pos=(160, -60),
               size=(220, 60), font=22, anchor=(0, 1), col="#2e9e4f"),
        button("Skip", "SKIP", [binding(m, "FreeModeGameManager", "skipLevelButtonClick")], id="skipButton",
               pos=(360, -60),
               size=(120, 60), font=22, anchor=(0, 1), col="#5a6577"),
    ]
    top[1]["components"].append(comp("KeyShortcut", key="P"))
    toggle = obj("Control Toggle", obj("Check", id="controlCheck", pos=[0, 0, 0],
                                       comps=[rect(size=(30, 30)), comp("Image", color=color("#7be38f"))]),
                 label("Toggle Label", "pedals", pos=(70, 0), size=(120, 30), font=18),
                 id="controlToggle",
                 comps=[rect((0, 1), pos=(60, -140), size=(40, 40)), comp("Image", color=color("#10141c", 0.8)),
                        comp("Toggle", isOn=True, graphic="controlCheck",
                             onValueChanged=[binding(m, "FreeModeGameManager", "SettingTootgle")])])
    dash_frame = obj("Dash Frame", obj("Dash Top", comps=[rect((0, 1), anchor_max=(1, 1), pos=(0, -40), size=(0, 80)),
                                                          comp("Image", color=color("#000000", 0.85),
                                                               raycastTarget=False)]),
                     obj("Dash Bottom", comps=[rect((0, 0), anchor_max=(1, 0), pos=(0, 60), size=(0, 120)),
                                               comp("Image", color=color("#000000", 0.85), raycastTarget=False)]),
                     id="dashFrame", active=False, comps=[rect((0, 0), anchor_max=(1, 1), size=(0, 0))])
    speedo = label("Dash Speedo", "DASHBOARD VIEW", id="dashSpeedo", pos=(0, 60), anchor=(0.5, 0), size=(500, 40),
                   font=24, col="#7be38f", active=False)
    pause = dialog("Pause Menu", "pause", "Paused", "Free drive: no clock, no hurry.",
                   [button("Resume", "Resume", [binding(m, "FreeModeGameManager", "resumeFunction")],
                           pos=(-200, -90), size=(170, 56), col="#2e9e4f"),
                    button("Restart", "Restart", [binding(m, "FreeModeGameManager", "restart")], pos=(0, -90),
                           size=(170, 56)),
                    button("Menu", "Menu", [binding(m, "FreeModeGameManager", "Menu")], pos=(200, -90),
                           size=(170, 56), col="#5a6577")])
    skip = dialog("Skip Question", "skipQuestion", "Skip the free drive?", "You earn no coins when you skip.",
                  [button("Skip Yes", "Skip", [binding(m, "FreeModeGameManager", "skipLevelyesButton")],
                          pos=(-140, -90), col="#c0392b"),
                   button("Skip No", "Keep driving", [binding(m, "FreeModeGameManager", "skipLevelNoButton")],
                          pos=(140, -90), col="#2e9e4f")])
    return canvas("HUD", obj("Controls", *driving_pedals(), comps=[rect((0, 0), anchor_max=(1, 1), size=(0, 0))]),
                  *top, toggle, dash_frame, speedo, pause, skip, loading_panel())


def kart_track():
    def wheel(name, x, z):
        model = obj(name + " Model", obj("Tyre", rot=[0, 0, 90], comps=visual("cylinder", "#1b1b1b", radius=0.3,
                                                                                height=0.25)),
                    id="kart" + name + "Model")
        return obj(name, model, id="kart" + name, pos=[x, 0.3, z],
                   comps=[comp("WheelCollider", radius=0.3, suspensionDistance=0.15, spring=9000, damper=900)])

    kart = obj("Kart",
               obj("Kart Body", pos=[0, 0.35, 0], scale=[1.2, 0.3, 2.0], comps=visual("box", "#e63946")),
               obj("Seat", pos=[0, 0.65, -0.3], scale=[0.6, 0.5, 0.5], comps=visual("box", "#222222")),
               obj("Steering Wheel", id="volant", pos=[0, 0.85, 0.3], rot=[-60, 0, 0], scale=[0.4, 0.4, 0.05],
                   comps=visual("cylinder", "#333333")),
               wheel("WheelFL", -0.65, 0.75), wheel("WheelFR", 0.65, 0.75),
               wheel("WheelRL", -0.65, -0.75), wheel("WheelRR", 0.65, -0.75),
               id="kart", pos=[0, 0.5, 0],
               comps=[comp("BoxCollider", center=[0, 0.4, 0], size=[1.2, 0.5, 2.0]), comp("Rigidbody", mass=180),
                      comp("AudioSource", clip="engine_hum", loop=True, playOnAwake=True, volume=0.4),
                      comp("Kart", Fleft="kartWheelFL", Fright="kartWheelFR", Rleft="kartWheelRL",
                           Rright="kartWheelRR", fLeftModel="kartWheelFLModel", fRightModel="kartWheelFRModel",
                           rLeftModel="kartWheelRLModel", rRightModel="kartWheelRRModel", volant="volant",
                           AntiRoll=4000)])
    track = [box("Track", (0, -0.5, 60), (240, 1, 240), "#55595f")]
    for i in range(16):
        a = 2 * math.pi * i / 16
        track.append(obj("Tyre Wall %d" % i, pos=[38 * math.sin(a), 0.5, 60 + 38 * math.cos(a)], scale=[1.6, 1, 1.6],
                         comps=visual("cylinder", "#1b1b1b") + [comp("CapsuleCollider", radius=0.8, height=2)]))
    return {
        "render": {"fog": True, "fogColor": color("#c9d6e3"), "fogMode": "Linear", "fogStart": 40, "fogEnd": 200,
                   "ambientColor": color("#5c6672")},
        "objects": [
            obj("Kart Camera", tag="MainCamera", pos=[0, 3, -6],
                comps=[comp("Camera", fieldOfView=55, clearColor=color("#c9d6e3")), comp("AudioListener"),
                       comp("CarCamera", target="kart", height=1.2)]),
            sun(),
            kart,
            obj("Kart Arrow", pos=[0, 3, 0], scale=[0.4, 0.4, 1.2],
                comps=visual("box", "#ffd84d", emission="#664c00", shadows=False) +
                [comp("SmoothFollowArrow", cameraTargets=["kart"], distance=0.0, height=2.2, rotationDamping=8,
                      heightDamping=8)]),
            obj("Traffic Marker", id="trafficMarker", pos=[0, 5, 0], scale=0.8,
                comps=visual("sphere", "#39d0ff", emission="#075a80", shadows=False) +
                [comp("SmoothFollowCSharpVehicles", cameraTaget=["KartTraffic1", "KartTraffic2"], distance=0.0,
                      height=4.0, rotationDamping=6, heightDamping=6)]),
            *track,
            *traffic_loop("Kart", (0, 160), 45),
            obj("Back To Menu", id="backToMenu", comps=[comp("SceneSwitch", sceneName="Main Menu")]),
            canvas("HUD",
                   # Bottom left: the kart's own labels fill the top left corner.
                   button("Back", "Back to menu", [binding("backToMenu", "SceneSwitch", "Load")], pos=(130, 50),
                          size=(220, 56), anchor=(0, 0), col="#5a6577"),
                   button("Mark Truck", "Mark the truck",
                          [binding("trafficMarker", "SmoothFollowCSharpVehicles", "SwitchCameraTarget", 1)],
                          pos=(-130, -50), size=(220, 50), font=20, anchor=(1, 1)),
                   button("Mark Car", "Mark the car",
                          [binding("trafficMarker", "SmoothFollowCSharpVehicles", "SwitchCameraTarget", 2)],
                          pos=(-130, -110), size=(220, 50), font=20, anchor=(1, 1)),
                   label("Kart Hint", "practice track: the kart drives on the arrow keys", pos=(0, 40),
                         anchor=(0.5, 0), size=(700, 30), font=18)),
        ],
    }
