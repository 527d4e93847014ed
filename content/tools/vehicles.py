"""The six vehicles of the garage: models built from primitives, and handling.

vehicle(n) is the drivable vehicle for the play scenes (rigid body, wheels,
controller, trigger handlers come from the scene that places it); model(n) is
the same look without physics, for the garage's turntable.
"""

from brk import obj, comp, color, visual, write_json

# Prices rise from 0; a good run of level 1 pays about 80 coins, so vehicle 2
# comes after about three of them.
PRICES = [0, 250, 600, 1100, 1800, 3000]

LINEUP = [
    # name, paint, trim, body (w, h, l), wheel radius, wheel track, wheelbase, handling
    dict(name="Rookie", paint="#2f7de1", trim="#d9e6f5", body=(1.7, 0.55, 3.8), cabin=(1.5, 0.5, 1.9),
         wheel=0.34, track=1.55, base=2.5, mass=1100, power=120, topSpeed=150, grip=1.0, torque=260,
         steer=(34, 7), drive="Front"),
    dict(name="Dune Buggy", paint="#f08a24", trim="#2b2b2b", body=(1.6, 0.35, 3.3), cabin=None,
         wheel=0.42, track=1.7, base=2.3, mass=850, power=140, topSpeed=160, grip=1.2, torque=280,
         steer=(38, 8), drive="Rear"),
    dict(name="Street Racer", paint="#d7263d", trim="#1a1a1a", body=(1.85, 0.45, 4.3), cabin=(1.45, 0.38, 1.7),
         wheel=0.33, track=1.65, base=2.7, mass=1250, power=210, topSpeed=205, grip=1.15, torque=420,
         steer=(32, 5), drive="Rear"),
    dict(name="Monster", paint="#3f9b3a", trim="#e8e8e8", body=(2.1, 0.8, 4.2), cabin=(1.8, 0.7, 1.8),
         wheel=0.62, track=2.1, base=2.8, mass=1900, power=250, topSpeed=165, grip=1.25, torque=700,
         steer=(32, 7), drive="All"),
    dict(name="Rally", paint="#f2f2f2", trim="#f2c230", body=(1.8, 0.55, 4.0), cabin=(1.5, 0.5, 2.0),
         wheel=0.36, track=1.6, base=2.55, mass=1200, power=270, topSpeed=215, grip=1.3, torque=480,
         steer=(35, 6), drive="All"),
    dict(name="Hyper", paint="#7b2cbf", trim="#15e0c9", body=(1.95, 0.4, 4.5), cabin=(1.4, 0.32, 1.6),
         wheel=0.35, track=1.7, base=2.8, mass=1350, power=400, topSpeed=255, grip=1.4, torque=650,
         steer=(31, 4), drive="All"),
]


def _wheel_model(s):
    r = s["wheel"]
    # A cylinder along x: the primitive's axis is y, so roll it onto its side.
    return obj("Tyre", rot=[0, 0, 90],
               comps=visual("cylinder", "#1b1b1b", radius=r, height=r * 0.7))


def chassis_mesh(n, cells=(6, 3, 10)):
    """Vehicle n's chassis as a mesh file: a box lifted to ride on its wheels, its
    faces cut into a grid so that dents have vertices to move."""
    s = LINEUP[n - 1]
    w, h, l = s["body"]
    y0 = s["wheel"] * 0.6
    verts, norms, idx = [], [], []

    def face(origin, du, dv, nu, nv, normal):
        base = len(verts)
        for j in range(nv + 1):
            for i in range(nu + 1):
                p = [origin[k] + du[k] * i / nu + dv[k] * j / nv for k in range(3)]
                verts.append([round(p[0], 4), round(p[1], 4), round(p[2], 4)])
                norms.append(list(normal))
        for j in range(nv):
            for i in range(nu):
                a = base + j * (nu + 1) + i
                b, c, d = a + 1, a + nu + 2, a + nu + 1
                idx.extend([a, d, c, a, c, b])

    cx, cy, cz = cells
    x, y, z = w / 2, h, l / 2
    face([-x, y0, -z], [2 * x, 0, 0], [0, 0, 2 * z], cx, cz, (0, -1, 0))       # bottom
    face([-x, y0 + y, z], [2 * x, 0, 0], [0, 0, -2 * z], cx, cz, (0, 1, 0))    # top
    face([-x, y0, z], [2 * x, 0, 0], [0, y, 0], cx, cy, (0, 0, 1))             # front
    face([x, y0, -z], [-2 * x, 0, 0], [0, y, 0], cx, cy, (0, 0, -1))           # back
    face([x, y0, z], [0, 0, -2 * z], [0, y, 0], cz, cy, (1, 0, 0))             # right
    face([-x, y0, -z], [0, 0, 2 * z], [0, y, 0], cz, cy, (-1, 0, 0))           # left
    write_json("meshes/chassis%d.json" % n, {"vertices": verts, "normals": norms, "indices": idx},
               header="Chassis of vehicle %d (%s). Written by content/tools/generate.py." % (n, s["name"]))
    return "chassis%d" % n


def _body(s, prefix="", with_chassis=True):
    w, h, l = s["body"]
    parts = []
    if with_chassis:
        parts.append(obj(prefix + "Chassis", pos=[0, h / 2 + s["wheel"] * 0.6, 0], scale=[w, h, l],
                         comps=visual("box", s["paint"])))
    if s["cabin"]:
        cw, ch, cl = s["cabin"]
        parts.append(obj(prefix + "Cabin", pos=[0, h + s["wheel"] * 0.6 + ch / 2, -l * 0.08], scale=[cw, ch, cl],
                         comps=visual("box", s["trim"])))
    else:  # the buggy: a roll cage of bars
        for x in (-0.6, 0.6):
            parts.append(obj(prefix + "Bar", pos=[x, h + s["wheel"] * 0.6 + 0.45, -0.3], scale=[0.08, 0.9, 0.08],
                             comps=visual("box", s["trim"])))
        parts.append(obj(prefix + "Roof Bar", pos=[0, h + s["wheel"] * 0.6 + 0.9, -0.3], scale=[1.3, 0.08, 0.08],
                         comps=visual("box", s["trim"])))
    # Lights: front white, rear red, glowing.
    for x in (-w * 0.35, w * 0.35):
        parts.append(obj(prefix + "Headlight", pos=[x, h * 0.7 + s["wheel"] * 0.6, l / 2], scale=[0.3, 0.12, 0.05],
                         comps=visual("box", "#fff6d5", emission="#fff0b0", shadows=False)))
        parts.append(obj(prefix + "Taillight", pos=[x, h * 0.7 + s["wheel"] * 0.6, -l / 2], scale=[0.3, 0.12, 0.05],
                         comps=visual("box", "#ff2a2a", emission="#a00000", shadows=False)))
    return parts


def _wheel_positions(s):
    # Tyres stand just outside the body so they show.
    t, b = max(s["track"] / 2, s["body"][0] / 2 + s["wheel"] * 0.4), s["base"] / 2
    return [("WheelFL", -t, b), ("WheelFR", t, b), ("WheelRL", -t, -b), ("WheelRR", t, -b)]


def model(n, name_prefix=""):
    """The look of vehicle n (1-based), no physics."""
    s = LINEUP[n - 1]
    kids = _body(s)
    for wname, x, z in _wheel_positions(s):
        kids.append(obj(wname, _wheel_model(s), pos=[x, s["wheel"], z]))
    return obj(name_prefix + s["name"], *kids)


def handling(n, enabled=False, engine_sound=None):
    s = LINEUP[n - 1]
    extra = {"engineSound": engine_sound} if engine_sound else {}
    return comp("VehicleController", mass=s["mass"], power=s["power"], topSpeed=s["topSpeed"], grip=s["grip"],
                maxTorque=s["torque"], maxSteerAngle=s["steer"][0], minSteerAngle=s["steer"][1], drive=s["drive"],
                enabled=enabled, **extra)


def vehicle(n, extra_components=(), first_child=None, id=None, pos=None, rot=None, active=False, controller_on=False):
    """Drivable vehicle n: rigid body, collider, four wheels, a controller that the
    play scene switches on (or that is on from the start). Every object carrying one of its colliders is tagged
    "Player"; its first child is `first_child` (shown at the finish)."""
    s = LINEUP[n - 1]
    w, h, l = s["body"]
    kids = []
    if first_child is not None:
        kids.append(first_child)
    # From the floor of the chassis to the roof: a box lower than that scrapes every ramp.
    tall = h + (s["cabin"][1] if s["cabin"] else 0.4)
    kids.append(obj("Body Collider", tag="Player", pos=[0, s["wheel"] * 0.6 + tall / 2, 0],
                    comps=[comp("BoxCollider", size=[w, tall, l])]))
    kids.extend(_body(s, with_chassis=False))  # the chassis is the vehicle's own mesh, which dents
    for wname, x, z in _wheel_positions(s):
        kids.append(obj(wname, _wheel_model(s), tag="Player", pos=[x, s["wheel"] + 0.05, z],
                        comps=[comp("WheelCollider", radius=s["wheel"], suspensionDistance=0.25,
                                    spring=s["mass"] * 30, damper=s["mass"] * 3.0)]))
    comps = [comp("MeshFilter", mesh=chassis_mesh(n)), comp("MeshRenderer", color=color(s["paint"])),
             comp("Rigidbody", mass=s["mass"], centerOfMass=[0, 0.15, 0], angularDrag=0.1)]
    # The engine hum, when the vehicle carries one, follows the engine's rpm.
    hums = [c for c in extra_components if c.get("type") == "AudioSource" and c.get("clip") == "engine_hum"]
    comps.append(handling(n, controller_on, engine_sound=id if hums and id else None))
    comps.extend(extra_components)
    return obj(s["name"], *kids, id=id, tag="Player", active=active, pos=pos, rot=rot, comps=comps)
