"""The ten stunt courses of "GamePlay".

A course is written as a drive. A cursor starts at the spawn and each piece is
laid down ahead of it along its heading (road, ramps, jumps, bridges, ledges),
moving it on. The road turns only at checkpoints, so every leg from one
checkpoint to the next is a straight line: the line a driver takes, and the one
the autopilot follows. Dressing (props, balls, crates, barrels, decorations) is
placed in the cursor's frame: `right` metres to the side, `ahead` metres on.

Every course is laid out in its own root's coordinates; all roots sit at the same
origin and only the played one is active. Only the next checkpoint is active; the
end point (tagged "EndPoint") and its "Finish" volume show after the last one.

Time limits come from measured autopilot runs of vehicle 1 (tests/scenarios/
level_NN.scenario): the autopilot finishes with at most half of the time
available left, and with less on the later levels.
"""

import math
import os
import random

from brk import CONTENT, obj, comp, color, visual, box, trigger, write_json

CHECKPOINT_BONUS = 30  # seconds each checkpoint adds
PROP_LAYER = 8         # small props: the chase camera culls them beyond 160 m

# Failure zones: how each kind looks and how it ends the run. "LevelFail" is the
# zone's own component; "Fail" goes through the vehicle's trigger handler and
# "GameOver" through its checkpoint route.
HAZARDS = {
    "water": ("#2a6fb0", "LevelFail"),
    "icewater": ("#3d7fa8", "LevelFail"),
    "lava": ("#ff5a1a", "GameOver"),
    "void": ("#101218", "GameOver"),
    "acid": ("#8be03c", "Fail"),
    "tar": ("#1d1a18", "Fail"),
}
GLOWING = ("lava", "acid")


def swing_curve(period, hold, rate, until=900.0):
    """Keys for a Rotator that swings a gate open and shut: `rate` for a quarter
    of the period, still for `hold`, back again, still again."""
    keys, t = [], 0.0
    while t < until:
        for value in (rate, 0.0, -rate, 0.0):
            keys += [[round(t, 3), value], [round(t + period - 0.001, 3), value]]
            t += period if value else hold
    return keys


RAMP_BEND = 0.5  # degrees a ramp may bend per metre: sharper and a car at speed strikes it or takes off


def _lip_angle(length, height):
    """The end angle, in radians, of a ramp of constant bend rising `height` over `length`."""
    lo, hi = 1e-6, math.radians(60)
    for _ in range(80):
        a = (lo + hi) / 2
        rise = -(length / a) * math.log(math.cos(a))
        lo, hi = (a, hi) if rise < height else (lo, a)
    return a


def ramp_profile(length, height, crest=False, step=1.0):
    """Heights of a ramp's surface every `step` metres from its foot: bending up
    evenly to its lip (a launch), or with `crest` rising in an S that meets a level
    deck without a kink."""
    n = max(2, int(round(length / step)))
    xs = [length * i / n for i in range(n + 1)]
    if crest:
        return xs, [height * (1 - math.cos(math.pi * x / length)) / 2 for x in xs]
    a = _lip_angle(length, height)
    return xs, [-(length / a) * math.log(math.cos(a * x / length)) for x in xs]


def ramp_bend(length, height, crest=False):
    """The sharpest bend of such a ramp, in degrees per metre."""
    if crest:
        return math.degrees(math.pi ** 2 * height / (2 * length ** 2))
    return math.degrees(_lip_angle(length, height) / length)


def ramp_length(height, at_least=0.0, crest=False):
    """The shortest ramp up `height` metres (in whole pairs of metres) that a car
    takes at speed."""
    length = max(2.0, at_least)
    while ramp_bend(length, height, crest) > RAMP_BEND + 1e-9:
        length += 2.0
    return length


_RAMP_MESHES = {}


def remove_stale_meshes():
    """Ramp meshes that no course uses any more."""
    folder = os.path.join(CONTENT, "meshes")
    for f in sorted(os.listdir(folder)):
        if f.startswith("ramp_") and f[:-len(".json")] not in _RAMP_MESHES:
            os.remove(os.path.join(folder, f))


def ramp_mesh(length, width, height, base=0.0, crest=False):
    """A ramp as a mesh file: its foot at the origin, rising along +z to `height`
    at z = `length`, standing on a block `base` metres deep. Shared by every ramp
    of the same shape."""
    key = "ramp_%s_l%g_w%g_h%g_b%g" % ("s" if crest else "c", round(length, 2), round(width, 2), round(height, 3),
                                       round(base, 3))
    name = key.replace(".", "p")
    if name in _RAMP_MESHES:
        return name
    zs, hs = ramp_profile(length, height, crest)
    verts, norms, idx = [], [], []

    def quad(p0, p1, p2, p3):
        # (p1 - p0) x (p3 - p0) is the outward side, as in the chassis meshes.
        u = [p1[i] - p0[i] for i in range(3)]
        v = [p3[i] - p0[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        ln = math.sqrt(sum(c * c for c in n)) or 1.0
        base_i = len(verts)
        for p in (p0, p1, p2, p3):
            verts.append([round(c, 4) for c in p])
            norms.append([round(c / ln, 4) for c in n])
        idx.extend([base_i, base_i + 3, base_i + 2, base_i, base_i + 2, base_i + 1])

    w = width / 2
    for i in range(len(zs) - 1):
        z0, z1, h0, h1 = zs[i], zs[i + 1], hs[i], hs[i + 1]
        quad([-w, h0, z0], [w, h0, z0], [w, h1, z1], [-w, h1, z1])            # top
        quad([w, -base, z0], [w, -base, z1], [w, h1, z1], [w, h0, z0])        # right
        quad([-w, -base, z1], [-w, -base, z0], [-w, h0, z0], [-w, h1, z1])    # left
    quad([-w, -base, length], [w, -base, length], [w, -base, 0], [-w, -base, 0])  # bottom
    quad([w, -base, length], [-w, -base, length], [-w, hs[-1], length], [w, hs[-1], length])  # high end
    if base > 0:
        quad([-w, -base, 0], [w, -base, 0], [w, 0, 0], [-w, 0, 0])               # foot
    write_json("meshes/%s.json" % name, {"vertices": verts, "normals": norms, "indices": idx},
               header="A ramp of the stunt courses. Written by content/tools/generate.py.")
    _RAMP_MESHES[name] = (length, width, height, base, crest)
    return name


def _heading(seg):
    (ax, az), (bx, bz) = seg
    return math.atan2(bx - ax, bz - az)


def _point_segment(p, seg):
    (ax, az), (bx, bz) = seg
    dx, dz = bx - ax, bz - az
    L2 = dx * dx + dz * dz
    t = 0.0 if L2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - az) * dz) / L2))
    return math.hypot(p[0] - ax - t * dx, p[1] - az - t * dz)


def _segment_distance(a, b):
    def cross(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    if (cross(a[0], a[1], b[0]) * cross(a[0], a[1], b[1]) < 0 and
            cross(b[0], b[1], a[0]) * cross(b[0], b[1], a[1]) < 0):
        return 0.0
    return min(_point_segment(a[0], b), _point_segment(a[1], b), _point_segment(b[0], a), _point_segment(b[1], a))


class Course:
    def __init__(self, n, name, time, ground="#4d7a3a", fog="#a9c8e8", road="#5b5f66", edge="#3b3f45",
                 heading=0.0, start=(0.0, 0.0)):
        self.n = n
        self.name = name
        self.time = time
        self.fog = fog
        self.ground_col = ground
        self.road_col = road
        self.edge_col = edge
        self.objects = []
        self.checkpoints = []  # ids, in driving order
        self.end = None
        self.count = 0
        self.rng = random.Random(1000 + n)
        # The cursor: where the next piece goes, which way the road runs and how high it is.
        self.x, self.z = float(start[0]), float(start[1])
        self.h = float(heading)
        self.y = 0.0
        self.spawn = (self.x, self.z, self.h)  # x, z, yaw
        self.points = [(self.x, self.z)]  # everything the ground must reach
        self.segments = []  # the route, for keeping decorations off it
        self.gates = []     # checkpoints and the finish: the turns need room
        self.zones = []     # failure zones: (x, z, width, length, yaw)
        self.lanes = []     # traffic loops
        self.apart = []     # lanes that must keep off the route
        self.scatters = []  # decorations placed once the whole route is known
        self.templates = {}

    # --- Geometry ----------------------------------------------------------------------
    def uid(self, kind):
        self.count += 1
        return "l%d_%s%d" % (self.n, kind, self.count)

    def add(self, o):
        self.objects.append(o)
        return o

    def at(self, right=0.0, ahead=0.0):
        """Course x, z of a point in the cursor's frame."""
        r = math.radians(self.h)
        x = self.x + right * math.cos(r) + ahead * math.sin(r)
        z = self.z - right * math.sin(r) + ahead * math.cos(r)
        self.points.append((x, z))
        return x, z

    def move(self, d):
        x, z = self.at(0, d)
        self.segments.append(((self.x, self.z), (x, z)))
        self.x, self.z = x, z

    def turn(self, deg):
        self.h = (self.h + deg) % 360.0

    def piece(self, name, right, ahead, size, col, y=0.0, yaw=0.0, solid=True, tag=None, extra=None, layer=None,
              emission=None):
        """A box in the cursor's frame from `ahead` to `ahead + size[2]`; y is its bottom."""
        x, z = self.at(right, ahead + size[2] / 2)
        o = box(name, (x, y + size[1] / 2, z), size, col, solid=solid, rot=[0, self.h + yaw, 0], tag=tag,
                extra=extra, layer=layer)
        if emission:
            o["components"][1]["emission"] = color(emission)
        return self.add(o)

    def wedge(self, name, ahead, length, width, height, col, y=0.0, down=False, right=0.0, crest=False):
        """A ramp in the cursor's frame from `ahead` to `ahead + length`, rising along
        the heading (or falling, with down) from its foot at height y, on a block
        down to the ground. It bends evenly to its lip or, with `crest`, levels out
        at the top (see ramp_profile); a ramp that bends too sharply for its length
        is refused."""
        if ramp_bend(length, height, crest) > RAMP_BEND + 1e-9:
            raise ValueError("course %d: a %s of %.1f m over %.1f m bends too sharply: make it at least %.0f m long"
                             % (self.n, name, height, length, ramp_length(height, 0, crest)))
        x, z = self.at(right, ahead + (length if down else 0.0))
        return self.add(obj(name, pos=[x, y, z], rot=[0, self.h + (180 if down else 0), 0],
                            comps=[comp("MeshFilter", mesh=ramp_mesh(length, width, height, y, crest)),
                                   comp("MeshRenderer", color=color(col)), comp("MeshCollider")]))

    def hazard(self, kind, right, ahead, width, length, yaw=0.0):
        """A failure zone on the ground in the cursor's frame, from `ahead` on for
        `length`: driving into it ends the run as a crash."""
        col, how = HAZARDS[kind]
        x, z = self.at(right, ahead + length / 2)
        self.zones.append((x, z, width, length, self.h + yaw))
        for dx, dz in ((-width / 2, -length / 2), (width / 2, length / 2)):
            self.at(right + dx, ahead + length / 2 + dz)
        self.add(obj(kind.capitalize(), pos=[x, 0.02, z], rot=[0, self.h + yaw, 0], scale=[width, 0.04, length],
                     comps=visual("box", col, emission=col if kind in GLOWING else None, shadows=False)))
        if how == "LevelFail":
            return self.add(trigger("Failure Zone", (x, 0.45, z), (width, 0.9, length), rot=[0, self.h + yaw, 0],
                                    extra=[comp("LevelFail")]))
        return self.add(trigger("%s Volume" % how, (x, 0.45, z), (width, 0.9, length), tag=how,
                                rot=[0, self.h + yaw, 0]))

    # --- Route -------------------------------------------------------------------------
    def road(self, length, width=10.0, under=None):
        """Road ahead: marked ground, or off the ground a deck on pillars with
        `under` (a failure zone kind) below it."""
        if self.y > 0:
            self.piece("Deck", 0, 0, (width, 0.6, length), self.road_col, y=self.y - 0.6)
            for i in range(int(length // 16) + 1):
                a = min(i * 16.0, length - 1.0)
                self.piece("Pillar", 0, a, (1.2, self.y - 0.6, 1.0), "#5a5f66")
            if under:
                self.hazard(under, 0, 0, width + 30, length)
        else:
            x, z = self.at(0, length / 2)
            self.add(obj("Road", pos=[x, 0.012, z], rot=[0, self.h, 0], scale=[width, 0.02, length],
                         comps=visual("box", self.road_col, shadows=False)))
        self.move(length)

    def climb(self, height, length=None, width=10.0, col="#8a8f99"):
        """A ramp up to a road `height` metres higher."""
        length = ramp_length(height, length or 0.0, crest=True)
        self.wedge("Climb", 0, length, width, height, col, y=self.y, crest=True)
        self.y += height
        self.move(length)

    def descend(self, height=None, length=None, width=10.0, col="#8a8f99"):
        height = self.y if height is None else height
        length = ramp_length(height, length or 0.0, crest=True)
        self.y -= height
        self.wedge("Descent", 0, length, width, height, col, y=self.y, down=True, crest=True)
        self.move(length)

    def pad(self, size=40.0, col=None):
        """A wide square of deck around the cursor, off the ground: room to turn."""
        self.piece("Pad", 0, -size / 2, (size, 0.6, size), col or self.road_col, y=self.y - 0.6)
        for dx in (-1, 1):
            for dz in (-1, 1):
                self.piece("Pad Pillar", dx * size / 3, dz * size / 3 - 0.5, (1.4, self.y - 0.6, 1.4), "#5a5f66")

    def checkpoint(self, width=12.0, turn=0.0):
        """A gate across the road at the cursor; then the road turns by `turn`."""
        cid = self.uid("cp")
        first = not self.checkpoints
        gate = obj("Checkpoint Gate", pos=[0, 4.2, 0],
                   comps=visual("ring", "#39d0ff", emission="#0aa6e8", shadows=False, radius=width / 2,
                                thickness=0.5))
        self.add(trigger("Checkpoint %d" % (len(self.checkpoints) + 1), (self.x, self.y + 2.5, self.z),
                         (width, 5, 2.5), tag="CheckPoint", id=cid, active=first, rot=[0, self.h, 0],
                         children=[gate]))
        self.checkpoints.append(cid)
        self.gates.append((self.x, self.z))
        self.turn(turn)
        return cid

    def finish(self, ahead=8.0, runout=70.0):
        """The end point across the road `ahead`, with `runout` metres to stop in."""
        eid = self.uid("end")
        x, z = self.at(0, ahead)
        if self.y > 0:
            self.road(ahead + runout, width=16)
        else:
            self.road(ahead + runout)
        beacon = obj("Beacon", pos=[0, 12, 0], scale=[0.8, 24, 0.8],
                     comps=visual("cylinder", "#ffe066", emission="#ffc400", shadows=False))
        arch = [box("Finish Post L", (-7.5, 3, 0), (0.8, 6, 0.8), "#f5f5f5"),
                box("Finish Post R", (7.5, 3, 0), (0.8, 6, 0.8), "#f5f5f5"),
                box("Finish Banner", (0, 6.4, 0), (15.8, 1.2, 0.4), "#222222", solid=False)]
        fin = trigger("Finish", (0, 2.5, 0), (14, 5, 3), tag="Finish")
        self.end = self.add(obj("End Point", fin, beacon, *arch, id=eid, tag="EndPoint", active=False,
                                pos=[x, self.y, z], rot=[0, self.h, 0]))
        self.gates.append((x, z))
        return eid

    # --- Stunts ------------------------------------------------------------------------
    def kicker(self, height=1.0, length=None, width=8.0, col="#c98a3a"):
        """A small ramp on the road: a hop, landing on the road beyond."""
        length = ramp_length(height, length or 0.0)
        self.wedge("Kicker", 0, length, width, height, col, y=self.y)
        self.move(length)

    def hump(self, height=1.6, length=None, top=6.0, width=10.0, col="#c98a3a"):
        """Up, a short flat top and down again: the car floats over the crest."""
        length = ramp_length(height, length or 0.0)
        self.wedge("Hump", 0, length, width, height, col, y=self.y)
        self.piece("Hump Top", 0, length, (width, height, top), col, y=self.y)
        self.wedge("Hump", length + top, length, width, height, col, y=self.y, down=True)
        self.move(2 * length + top)

    def jump(self, gap, height=2.5, ramp=None, width=8.0, landing=26.0, land_width=12.0, drop=0.3,
             hazard="lava", hazard_width=40.0, col="#c98a3a", deck_col="#8a8f99"):
        """A takeoff ramp, a gap over a failure zone, a landing deck a little lower
        than the lip and a ramp down to the road again."""
        y0 = self.y
        ramp = ramp_length(height, ramp or 0.0)
        self.wedge("Takeoff", 0, ramp, width, height, col, y=y0)
        if hazard:
            self.hazard(hazard, 0, ramp, hazard_width, gap)
        deck = height - drop
        self.piece("Landing Deck", 0, ramp + gap, (land_width, deck, landing), deck_col, y=y0)
        down = ramp_length(deck, crest=True)
        self.wedge("Landing Ramp", ramp + gap + landing, down, land_width, deck, col, y=y0, down=True, crest=True)
        self.move(ramp + gap + landing + down)

    def gap(self, length, lip=0.9, lip_length=None, landing=24.0, width=10.0, under="void"):
        """Off the ground: a lip at the end of the deck, a gap over `under` and a
        deck on the far side to land on."""
        lip_length = ramp_length(lip, lip_length or 0.0)
        self.wedge("Lip", 0, lip_length, width, lip, "#c98a3a", y=self.y)
        if under:
            self.hazard(under, 0, lip_length, width + 30, length)
        self.move(lip_length + length)
        self.road(landing, width=width + 4)

    def bridge(self, length, width=6.0, height=1.6, ramp=None, hazard="water", hazard_width=60.0,
               col="#8d6e4f", rails=False):
        """A deck on piers over a failure zone, with ramps up and down on the banks."""
        ramp = ramp_length(height, ramp or 0.0, crest=True)
        self.wedge("Bridge Ramp", 0, ramp, width, height, col, y=self.y, crest=True)
        if hazard:
            self.hazard(hazard, 0, ramp, hazard_width, length)
        self.piece("Bridge Deck", 0, ramp, (width, 0.5, length), col, y=self.y + height - 0.5)
        piers = max(1, int(length // 12))
        for i in range(piers + 1):
            a = ramp + length * i / piers - (0.6 if i == piers else 0.0)
            for side in (-1, 1):
                self.piece("Pier", side * (width / 2 - 0.4), a, (0.6, height - 0.5, 0.6), "#5a5f66", y=self.y)
        if rails:
            for side in (-1, 1):
                self.piece("Rail", side * (width / 2 + 0.1), ramp, (0.2, 0.5, length), "#d0d4da",
                           y=self.y + height, solid=False)
        self.wedge("Bridge Ramp", ramp + length, ramp, width, height, col, y=self.y, down=True, crest=True)
        self.move(ramp + length + ramp)

    def overpass(self, height=5.5, span=26.0, width=9.0, col="#8a8f99"):
        """Up an embankment, over a span with nothing under it but what passes
        beneath (a road) and down again. Returns the span's start and end, ahead
        of where the piece began."""
        up = ramp_length(height, crest=True)
        self.wedge("Overpass Ramp", 0, up, width, height, col, crest=True)
        self.piece("Overpass Deck", 0, up, (width, 0.6, span), self.road_col, y=height - 0.6)
        for side in (-1, 1):
            self.piece("Parapet", side * (width / 2 + 0.15), up, (0.3, 0.8, span), "#c9ced6", y=height)
        self.wedge("Overpass Ramp", up + span, up, width, height, col, down=True, crest=True)
        self.move(up + span + up)
        return up, up + span

    def ledge(self, length, width=5.0, height=2.0, side=-1, ramp=None, hazard="void", hazard_width=30.0,
              col="#9c8a6e", wall_col="#6e5f4b", wall=8.0):
        """A narrow shelf along a cliff wall (on `side`: -1 left, +1 right) with a
        failure zone along the open side."""
        ramp = ramp_length(height, ramp or 0.0, crest=True)
        self.wedge("Ledge Ramp", 0, ramp, width, height, col, y=self.y, crest=True)
        self.piece("Ledge", 0, ramp, (width, height, length), col, y=self.y)
        self.piece("Cliff", side * (width / 2 + 3), ramp - 4, (6, height + wall, length + 8), wall_col, y=self.y)
        self.hazard(hazard, -side * (width / 2 + hazard_width / 2), ramp - 4, hazard_width, length + 8)
        self.wedge("Ledge Ramp", ramp + length, ramp, width, height, col, y=self.y, down=True, crest=True)
        self.move(ramp + length + ramp)

    # --- Scoring and volumes ---------------------------------------------------------------
    def ball(self, right=0.0, ahead=0.0, y=1.2):
        x, z = self.at(right, ahead)
        return self.add(obj("Ball", tag="ball", pos=[x, self.y + y, z],
                            comps=visual("sphere", "#ffffff", emission="#3a3a3a", radius=0.8) +
                            [comp("SphereCollider", radius=0.8, isTrigger=True)]))

    def prop(self, kind, right, ahead):
        """A scoring prop that the car knocks away: bottle, box, vlc (a cone),
        target (hangs in the air until hit), pipe or football."""
        x, z = self.at(right, ahead)
        y = self.y
        rot = [0, self.h, 0]
        if kind == "bottle":
            o = obj("Bottle", tag="bottle", pos=[x, y + 0.6, z], rot=rot,
                    comps=visual("cylinder", "#3fbf5f", radius=0.2, height=1.2) +
                    [comp("CapsuleCollider", radius=0.22, height=1.2), comp("Rigidbody", mass=2)])
        elif kind == "box":
            o = box("Box", (x, y + 0.6, z), (1.2, 1.2, 1.2), "#d9a441", tag="box", rot=rot,
                    extra=[comp("Rigidbody", mass=6)])
        elif kind == "vlc":
            o = obj("Cone", tag="vlc", pos=[x, y + 0.5, z], rot=rot,
                    comps=visual("cylinder", "#ff7a1a", radius=0.35, height=1.0) +
                    [comp("BoxCollider", size=[0.7, 1.0, 0.7]), comp("Rigidbody", mass=3)])
        elif kind == "target":
            o = obj("Target", tag="target", pos=[x, y + 1.6, z], rot=[90, self.h, 0],
                    comps=visual("cylinder", "#e63946", emission="#5a0d12", radius=1.1, height=0.2) +
                    [comp("BoxCollider", size=[2.2, 0.2, 2.2]), comp("Rigidbody", mass=4, useGravity=False)])
        elif kind == "pipe":
            o = obj("Pipe", tag="pipe", pos=[x, y + 0.6, z], rot=[0, self.h, 90],
                    comps=visual("cylinder", "#9aa3ad", radius=0.6, height=3.0) +
                    [comp("CapsuleCollider", radius=0.6, height=3.0), comp("Rigidbody", mass=15)])
        elif kind == "football":
            # Held until the car comes within its wider trigger; then it flies off the bumper.
            o = obj("Football", tag="football", pos=[x, y + 0.7, z],
                    comps=visual("sphere", "#f2f2f2", radius=0.7) +
                    [comp("SphereCollider", radius=0.7), comp("SphereCollider", radius=1.8, isTrigger=True),
                     comp("Rigidbody", mass=8, isKinematic=True)])
        else:
            raise ValueError(kind)
        o["layer"] = PROP_LAYER
        return self.add(o)

    def props(self, kind, spots):
        for right, ahead in spots:
            self.prop(kind, right, ahead)

    def slalom(self, kind, ahead, length, count, offset=6.0):
        """Props alternating on both sides of the road."""
        for i in range(count):
            self.prop(kind, offset * (1 if i % 2 else -1), ahead + length * i / max(count - 1, 1))

    def crate(self, right, ahead, size=1.4):
        """A crate that breaks into planks when the car hits it."""
        cid = self.uid("crate")
        x, z = self.at(right, ahead)
        return self.add(box("Crate", (x, self.y + size / 2, z), (size, size, size), "#a4713f", id=cid,
                            rot=[0, self.h, 0], layer=PROP_LAYER,
                            extra=[comp("Rigidbody", mass=30),
                                   comp("CarteDestructible", destroyedVersion="crate_broken", Crate=cid)]))

    def barrel(self, right, ahead, force=120000.0, radius=8.0):
        """A blast barrel: touching it throws the car away."""
        x, z = self.at(right, ahead)
        return self.add(obj("Blast Barrel", pos=[x, self.y + 0.8, z], layer=PROP_LAYER,
                            comps=visual("cylinder", "#c0392b", emission="#4a0f08", radius=0.6, height=1.6) +
                            [comp("CapsuleCollider", radius=0.6, height=1.6),
                             comp("ExplosionForce", explosionForce=force, explosionRadius=radius)]))

    def cards(self, ahead, length, right=9.0, stack=4):
        """A giant card over the road (tag "card": touching it releases every card
        of the course) and houses of cards (tag "cards", held until then) beside
        the road ahead of it."""
        x, z = self.at(0, ahead)
        self.add(obj("Giant Card", tag="card", pos=[x, self.y + 5.5, z], rot=[0, self.h, 0],
                     comps=visual("box", "#f7f3e8", emission="#3a3630") +
                     [comp("BoxCollider", size=[1, 1, 1], isTrigger=True)], scale=[9, 5, 0.2]))
        self.add(obj("Card Trigger", tag="card", pos=[x, self.y + 1.5, z], rot=[0, self.h, 0],
                     comps=[comp("BoxCollider", size=[10, 3, 1.5], isTrigger=True)]))
        for k in range(stack):
            a = ahead + 12 + (length - 12) * k / max(stack - 1, 1)
            for side in (-1, 1):
                for level in range(3):
                    for lean in (-1, 1):
                        cx, cz = self.at(side * right + lean * (0.55 - 0.1 * level), a)
                        col = "#c8102e" if (k + level) % 2 else "#1d1d1f"
                        self.add(obj("Card", tag="cards", pos=[cx, self.y + 1.0 + 1.9 * level, cz],
                                     rot=[0, self.h + 90, lean * 14], layer=PROP_LAYER,
                                     comps=visual("box", col) +
                                     [comp("BoxCollider"), comp("BoxCollider", size=[2, 1.3, 1.3], isTrigger=True),
                                      comp("Rigidbody", mass=2, isKinematic=True)],
                                     scale=[0.08, 2.0, 1.4]))

    def balloon(self, i, right=0.0, ahead=0.0):
        """The trigger that shows balloon i (1 to 5) of the scene's balloon register."""
        x, z = self.at(right, ahead)
        return self.add(trigger("c%db%d" % (i, i), (x, self.y + 2.5, z), (14, 5, 2), tag="ballon",
                                rot=[0, self.h, 0]))

    def counter(self, right=0.0, ahead=0.0):
        """A waypoint marker that counts itself when passed (and then goes)."""
        x, z = self.at(right, ahead)
        flag = [obj("Flag Pole L", pos=[-5.5, 2, 0], scale=[0.2, 4, 0.2], comps=visual("cylinder", "#f2f2f2")),
                obj("Flag Pole R", pos=[5.5, 2, 0], scale=[0.2, 4, 0.2], comps=visual("cylinder", "#f2f2f2")),
                obj("Flag", pos=[0, 3.8, 0], scale=[11, 0.5, 0.1],
                    comps=visual("box", "#ffd84d", emission="#5a4a00", shadows=False))]
        return self.add(obj("Waypoint", *flag, pos=[x, self.y, z], rot=[0, self.h, 0],
                            comps=[comp("BoxCollider", center=[0, 2, 0], size=[11, 4, 1.5], isTrigger=True),
                                   comp("NextPosition")]))

    def respawning(self, right, ahead, y=None, under=1.0, radius=0.9, col="#f4d35e"):
        """A heavy ball that comes back to where it stood whenever it falls off."""
        x, z = self.at(right, ahead)
        y = self.y + radius if y is None else y
        return self.add(obj("Rolling Ball", pos=[x, y, z], layer=PROP_LAYER,
                            comps=visual("sphere", col, radius=radius) +
                            [comp("SphereCollider", radius=radius), comp("Rigidbody", mass=25),
                             comp("Spawner", startPosition=[round(x, 4), round(y, 4), round(z, 4)],
                                  underY=under)]))

    def football_wheel(self, right, ahead, radius=7.0, balls=6, speed=30.0):
        """A turning wheel of footballs beside the road; each lets go as it swings
        through the drop zone at the bottom, and scores if the car then touches it."""
        x, z = self.at(right, ahead)
        arms = []
        for i in range(balls):
            a = 2 * math.pi * i / balls
            arms.append(obj("Wheel Football", tag="football",
                            pos=[radius * math.sin(a), radius * math.cos(a), 0], layer=PROP_LAYER,
                            comps=visual("sphere", "#f2f2f2", radius=0.7) +
                            [comp("SphereCollider", radius=0.7), comp("Rigidbody", mass=6, isKinematic=True)]))
            arms.append(obj("Spoke", pos=[radius / 2 * math.sin(a), radius / 2 * math.cos(a), 0.0],
                            rot=[0, 0, -math.degrees(a)], scale=[0.25, radius, 0.25],
                            comps=visual("box", "#44546a")))
        self.add(obj("Football Wheel", *arms, pos=[x, radius + 1.5, z], rot=[0, self.h + 90, 0],
                     comps=[comp("RotateObject", axisSpeed=[0, 0, speed])]))
        self.add(box("Wheel Stand", (x, (radius + 1.5) / 2, z), (0.6, radius + 1.5, 0.6), "#44546a",
                     rot=[0, self.h, 0]))
        self.add(trigger("Drop Zone", (x, 1.8, z), (3.5, 2.4, 3.5), extra=[comp("items")]))

    # --- Traffic -------------------------------------------------------------------------
    def traffic(self, name, loop, trucks=1, cars=2, speed=10.0, hurdles=(), beneath=False):
        """Waypoint vehicles going round a closed loop of course points, in driving
        order; a "signal" volume on each waypoint moves them on to the next. Trucks
        (tag "Truck") go first and slower: the cars behind slow down for them.
        Hurdles (tag "Hardle"): (x, z, arm length, degrees per second) turning arms
        that the traffic waits for. A loop `beneath` the route (under an overpass
        or a gap) may cross it; any other keeps its distance."""
        n = len(loop)
        key = "l%d%s" % (self.n, name.replace(" ", ""))
        points = [obj("%s Waypoint %d" % (name, i + 1), id="%sWp%d" % (key, i + 1), pos=[p[0], 0.0, p[1]])
                  for i, p in enumerate(loop)]
        self.add(obj(name + " Waypoints", *points, id=key + "Waypoints"))
        for i, p in enumerate(loop):
            self.add(trigger("%s Signal %d" % (name, i + 1), (p[0], 1.0, p[1]), (4, 2, 4), tag="signal"))
            self.lanes.append((p, loop[(i + 1) % n]))
            if not beneath:
                self.apart.append((p, loop[(i + 1) % n]))
            self.points.append(p)
        lengths = [math.dist(loop[i], loop[(i + 1) % n]) for i in range(n)]
        total = sum(lengths)
        fleet = ["truck"] * trucks + ["car"] * cars
        for k, kind in enumerate(fleet):
            s = total * k / len(fleet) + lengths[0] * 0.3
            i = 0
            while s > lengths[i]:
                s -= lengths[i]
                i = (i + 1) % n
            a, b = loop[i], loop[(i + 1) % n]
            f = s / lengths[i]
            pos = [a[0] + (b[0] - a[0]) * f, 0.0, a[1] + (b[1] - a[1]) * f]
            yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
            truck = kind == "truck"
            size = [2.4, 2.6, 6.5] if truck else [1.8, 1.3, 4.0]
            paint = ["#d98c1f", "#3d6fb6", "#c2372f", "#e6e6e6", "#2f8f5b"][k % 5] if not truck else "#d98c1f"
            shell = obj("Shell", pos=[0, size[1] / 2 + 0.35, 0], scale=size, comps=visual("box", paint))
            cab = obj("Cab" if truck else "Roof", pos=[0, size[1] + 0.35 + 0.3, size[2] * (0.3 if truck else -0.05)],
                      scale=[size[0] * 0.95, 0.6 if not truck else 1.0, size[2] * (0.3 if truck else 0.5)],
                      comps=visual("box", "#222831" if truck else "#dfe6ef"))
            lights = obj("Lights", pos=[0, 0.9, size[2] / 2 + 0.02], scale=[size[0] * 0.8, 0.2, 0.05],
                         comps=visual("box", "#fff6d5", emission="#fff0b0", shadows=False))
            self.add(obj("%s %s %d" % (name, "Truck" if truck else "Car", k + 1), shell, cab, lights,
                         id="%sV%d" % (key, k + 1), tag="Truck" if truck else None, pos=pos, rot=[0, yaw, 0],
                         comps=[comp("BoxCollider", center=[0, size[1] / 2 + 0.35, 0], size=size),
                                comp("WayPointsCSharp", targetPoints=key + "Waypoints",
                                     waypoints=["%sWp%d" % (key, j + 1) for j in range(n)],
                                     WPindexPointer=(i + 1) % n, waypoint="%sWp%d" % (key, (i + 1) % n + 1),
                                     speedLimit=speed * (0.8 if truck else 1.0))]))
        for hx, hz, arm, rate in hurdles:
            self.add(obj("Hurdle", obj("Hurdle Arm", tag="Hardle", pos=[0, 1.1, arm / 2], scale=[0.5, 1.0, arm],
                                       comps=visual("box", "#ff4444", emission="#550000") + [comp("BoxCollider")]),
                         box("Hurdle Post", (0, 1, 0), (0.8, 2, 0.8), "#f2f2f2", solid=False),
                         pos=[hx, 0, hz], comps=[comp("RotateObject", axisSpeed=[0, rate, 0])]))
            self.points.append((hx, hz))

    # --- Decoration ------------------------------------------------------------------------
    def decor(self, kind, x, z, scale=1.0, yaw=0.0):
        """One piece of scenery at course x, z."""
        s = scale
        if kind == "tree":
            return obj("Tree", obj("Crown", pos=[0, 1.3, 0], scale=[6, 1.2, 6], comps=visual("sphere", "#2f6b2f")),
                       pos=[x, 2.2 * s, z], scale=[0.5 * s, 2.2 * s, 0.5 * s],
                       comps=visual("cylinder", "#6b4a2b") + [comp("CapsuleCollider", radius=0.5, height=2)])
        if kind == "pine":
            return obj("Pine", obj("Needles", pos=[0, 0.9, 0], scale=[5, 0.9, 5], comps=visual("capsule", "#1f4d2e")),
                       pos=[x, 3 * s, z], scale=[0.4 * s, 3 * s, 0.4 * s],
                       comps=visual("cylinder", "#5b3b22") + [comp("CapsuleCollider", radius=0.5, height=2)])
        if kind == "cactus":
            return obj("Cactus", obj("Arm", pos=[0.9, 0.2, 0], scale=[0.5, 0.4, 0.5], comps=visual("capsule", "#3e7d3a")),
                       pos=[x, 2 * s, z], scale=[0.7 * s, 2 * s, 0.7 * s], rot=[0, yaw, 0],
                       comps=visual("capsule", "#4f8f45") + [comp("CapsuleCollider", radius=0.5, height=2)])
        if kind == "rock":
            return obj("Rock", pos=[x, 0.8 * s, z], scale=[3 * s, 1.8 * s, 2.4 * s], rot=[0, yaw, 0],
                       comps=visual("sphere", "#8a6f5a") + [comp("SphereCollider", radius=0.5)])
        if kind == "redrock":
            return obj("Butte", pos=[x, 9 * s, z], scale=[12 * s, 18 * s, 10 * s], rot=[0, yaw, 0],
                       comps=visual("box", "#a5532e") + [comp("BoxCollider")])
        if kind == "snowpine":
            return obj("Snowy Pine", obj("Snow", pos=[0, 0.9, 0], scale=[5, 0.9, 5], comps=visual("capsule", "#e9f1f7")),
                       pos=[x, 3 * s, z], scale=[0.4 * s, 3 * s, 0.4 * s],
                       comps=visual("cylinder", "#5b3b22") + [comp("CapsuleCollider", radius=0.5, height=2)])
        if kind == "building":
            h = 10 + 4 * (int(abs(x * 7 + z * 3)) % 6)
            return obj("Tower", obj("Windows", pos=[0, 0, 0], scale=[1.02, 0.9, 1.02],
                                    comps=visual("box", "#273049", emission="#ffcf5a" if int(x + z) % 3 else "#5ad1ff",
                                                 shadows=False)),
                       pos=[x, h / 2, z], scale=[14 * s, h, 14 * s], rot=[0, yaw, 0],
                       comps=visual("box", "#1b1f2c") + [comp("BoxCollider")])
        if kind == "lamp":
            return obj("Street Lamp", obj("Lamp Head", pos=[0, 0.52, 0], scale=[4, 0.04, 4],
                                          comps=visual("sphere", "#fff2c4", emission="#ffd27a", shadows=False)),
                       pos=[x, 3.5, z], scale=[0.25, 7, 0.25], comps=visual("cylinder", "#3a3f4a"))
        if kind == "container":
            cols = ["#b8402f", "#2f6fb8", "#2f8f5b", "#d9a441", "#6b4fa0"]
            return box("Container", (x, 1.3 * s, z), (2.5 * s, 2.6 * s, 6 * s), cols[int(abs(x + z)) % 5],
                       rot=[0, yaw, 0])
        if kind == "iceblock":
            return obj("Ice Block", pos=[x, 1.2 * s, z], scale=[3 * s, 2.4 * s, 3 * s], rot=[0, yaw, 0],
                       comps=visual("box", "#cfe9f5", emission="#1c3a48") + [comp("BoxCollider")])
        if kind == "basalt":
            return obj("Basalt", pos=[x, 2.5 * s, z], scale=[4 * s, 5 * s, 4 * s], rot=[0, yaw, 0],
                       comps=visual("cylinder", "#2b2523") + [comp("CapsuleCollider", radius=0.5, height=2)])
        if kind == "beacon":
            return obj("Sky Beacon", obj("Beacon Light", pos=[0, 6.5, 0], scale=[1.6, 1.6, 1.6],
                                         comps=visual("sphere", "#b6f0ff", emission="#39d0ff", shadows=False)),
                       pos=[x, 0, z], comps=visual("cylinder", "#3a3f55", radius=0.3, height=12) +
                       [comp("CapsuleCollider", radius=0.3, height=12)])
        raise ValueError(kind)

    def windmill(self, right, ahead, rate=40.0):
        x, z = self.at(right, ahead)
        self.add(obj("Windmill", obj("Blades", pos=[0, 9, -1.0], scale=[12, 0.9, 0.3],
                                     comps=visual("box", "#f2f2f2") + [comp("RotateObject", axisSpeed=[0, 0, rate])]),
                     obj("Blades 2", pos=[0, 9, -1.0], rot=[0, 0, 90], scale=[12, 0.9, 0.3],
                         comps=visual("box", "#f2f2f2") + [comp("RotateObject", axisSpeed=[0, 0, rate])]),
                     box("Mill Tower", (0, 4.5, 0), (2, 9, 2), "#a23b2a"),
                     pos=[x, 0, z], rot=[0, self.h + 180 + (90 if right > 0 else -90) * 0.3, 0]))

    def spinner(self, right, ahead, y=7.0, size=3.0, col="#39d0ff"):
        """A ring that spins about the vertical at a rate its curve sets."""
        x, z = self.at(right, ahead)
        self.add(obj("Spinner", pos=[x, self.y + y, z], scale=[size, size, size],
                     comps=visual("ring", col, emission="#075a80", shadows=False, radius=1.5, thickness=0.3) +
                     [comp("Rotator", curve=[[0, 0.5], [20, 2.5], [40, 0.5], [60, 2.5], [900, 2.5]], speed=1.5)]))

    def scatter(self, kinds, count, near=14.0, far=60.0, into=None, scale=(0.8, 1.4)):
        """Scenery on both sides of the road, kept off the route, its turns and its
        failure zones; with `into`, gathered in a template that the course plants
        when it starts."""
        self.scatters.append((kinds, count, near, far, into, scale))

    def _clear(self, x, z, near, placed):
        if any(_point_segment((x, z), seg) < near for seg in self.segments + self.lanes):
            return False
        if any(math.hypot(x - gx, z - gz) < 45 for gx, gz in self.gates):
            return False
        for zx, zz, w, l, yaw in self.zones:
            r = math.radians(yaw)
            lx = (x - zx) * math.cos(r) - (z - zz) * math.sin(r)
            lz = (x - zx) * math.sin(r) + (z - zz) * math.cos(r)
            if abs(lx) < w / 2 + 4 and abs(lz) < l / 2 + 4:
                return False
        return all(math.hypot(x - px, z - pz) > 6 for px, pz in placed)

    def _place_scenery(self):
        placed = []
        route = [s for s in self.segments if math.dist(*s) > 1]
        weights = [math.dist(*s) for s in route]
        for kinds, count, near, far, into, scale in self.scatters:
            made = 0
            for _ in range(count * 20):
                if made >= count:
                    break
                (ax, az), (bx, bz) = self.rng.choices(route, weights)[0]
                t = self.rng.random()
                L = math.dist((ax, az), (bx, bz))
                nx, nz = (bz - az) / L, -(bx - ax) / L
                off = self.rng.uniform(near, far) * self.rng.choice((-1, 1))
                x, z = ax + (bx - ax) * t + nx * off, az + (bz - az) * t + nz * off
                if not self._clear(x, z, near, placed):
                    continue
                kind = self.rng.choice(kinds)
                o = self.decor(kind, round(x, 2), round(z, 2), round(self.rng.uniform(*scale), 2),
                               round(self.rng.uniform(0, 360), 1))
                placed.append((x, z))
                made += 1
                if into:
                    self.templates.setdefault(into, []).append(o)
                else:
                    self.objects.append(o)
        for name in self.templates:
            self.objects.append(obj("Planter " + name, comps=[comp("envInstantiate", env=name)]))

    # --- Checks --------------------------------------------------------------------------
    def check(self, spacing=50.0, lane_gap=20.0):
        """The route never comes back near itself (only neighbouring legs meet, at
        their checkpoint) and traffic keeps off it."""
        legs = []
        for seg in self.segments:  # pieces in a row on one heading make one leg
            if legs and abs(_heading(legs[-1]) - _heading(seg)) < 1e-3 and legs[-1][1] == seg[0]:
                legs[-1] = (legs[-1][0], seg[1])
            else:
                legs.append(seg)
        for i in range(len(legs)):
            for j in range(i + 2, len(legs)):
                d = _segment_distance(legs[i], legs[j])
                if d < spacing:
                    raise ValueError("course %d: legs %d and %d come within %.0f m" % (self.n, i + 1, j + 1, d))
        for lane in self.apart:
            for leg in legs:
                d = _segment_distance(lane, leg)
                if d < lane_gap:
                    raise ValueError("course %d: traffic comes within %.0f m of the route" % (self.n, d))

    # --- The course root ------------------------------------------------------------------
    def root(self, origin):
        self.check()
        self._place_scenery()
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        margin = 90.0
        x0, x1, z0, z1 = min(xs) - margin, max(xs) + margin, min(zs) - margin, max(zs) + margin
        cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        ground = box("Ground", (cx, -0.5, cz), (sx, 1, sz), self.ground_col)
        fog = obj("Course Fog", comps=[comp("Fog", fogColor=color(self.fog))])
        edges = [box("Edge %s" % side, pos, size, self.edge_col) for side, pos, size in (
            ("W", (x0, 1.5, cz), (2, 3, sz)), ("E", (x1, 1.5, cz), (2, 3, sz)),
            ("S", (cx, 1.5, z0), (sx, 3, 2)), ("N", (cx, 1.5, z1), (sx, 3, 2)))]
        return obj("Course %d" % self.n, ground, fog, *edges, *self.objects, id="course%d" % self.n,
                   active=False, pos=list(origin))

    def level_info(self):
        return {"levelno": "Level %d" % self.n, "checkPoints": list(self.checkpoints), "EndPoint": self.end["id"],
                "levelTime": float(self.time)}

    def write_templates(self):
        for name, objects in self.templates.items():
            write_json("templates/%s.json" % name, obj(name, *objects),
                       header="Scenery that course %d plants when it starts. Written by content/tools/generate.py."
                              % self.n)


# --- The ten courses ---------------------------------------------------------------------
# Each leg opens with plain road: a car that has just turned needs a hundred
# metres or more to settle on the new line before anything narrow or deadly.

def level1():
    """Green Valley: a gentle first drive over meadows with wide turns, hops and
    one small jump with nothing under it; a pond and windmills off the road."""
    c = Course(1, "Green Valley", time=26, ground="#5c9a45", fog="#c4dcef", road="#7a756b")
    c.slalom("vlc", 20, 100, 8)
    c.ball(0, 80)
    c.road(140)
    c.kicker()
    c.props("bottle", [(-7, 20), (-7.4, 21), (7, 40), (7.4, 41)])
    c.ball(0, 60)
    c.road(90)
    c.hump()
    c.windmill(-30, 40)
    c.road(120)
    c.checkpoint(turn=30)
    c.windmill(28, 60)
    c.windmill(-32, 160)
    c.ball(0, 90)
    c.road(160)
    c.jump(5, height=1.8, hazard=None, landing=22)
    c.props("box", [(-6, 30), (-6, 31.3), (6, 60)])
    c.ball(0, 90)
    c.road(180)
    c.checkpoint(turn=-35)
    c.hazard("water", -45, 60, 40, 110)
    c.ball(0, 60)
    c.road(120)
    c.kicker()
    c.props("football", [(0, 40), (-2, 70), (2, 100)])
    c.road(170)
    c.ball(0, 50)
    c.road(110)
    c.checkpoint(turn=25)
    c.ball(0, 80)
    c.windmill(30, 120)
    c.road(170)
    c.finish()
    c.scatter(["tree"], 80, near=16, far=80)
    return c


def level2():
    """Dust Bowl: desert tracks, crates to smash, the first gaps over tar pits and
    a corridor between pits."""
    c = Course(2, "Dust Bowl", time=37, ground="#c49a5c", fog="#ead2a8", road="#8a6a43", edge="#7a5a3a")
    for k in range(3):
        c.crate(0, 60 + 20 * k)
    c.road(150)
    c.ball(0, 40)
    c.road(70)
    c.jump(6, height=2.2, hazard="tar")
    c.road(130)
    c.checkpoint(turn=-50)
    c.props("bottle", [(-9, 40 + 0.6 * i) for i in range(4)] + [(9, 80 + 0.6 * i) for i in range(4)])
    c.ball(0, 60)
    c.road(150)
    c.hump(height=1.8)
    c.crate(0, 30)
    c.crate(0, 50)
    c.road(90)
    c.jump(8, height=2.4, hazard="tar")
    c.ball(0, 40)
    c.road(130)
    c.checkpoint(turn=60)
    c.road(150)
    for k in range(4):
        c.hazard("tar", -14, 20 + 45 * k, 12, 30)
        c.hazard("tar", 14, 40 + 45 * k, 12, 30)
    c.ball(0, 80)
    c.crate(0, 130)
    c.road(230)
    c.checkpoint(turn=-30)
    c.road(90)
    c.kicker(height=1.2)
    c.ball(0, 30)
    c.road(90)
    c.finish()
    c.scatter(["cactus", "rock"], 90, near=14, far=70)
    return c


def level3():
    """Pine Ridge: a forest with rivers to cross on bridges and to jump, targets
    to hit and trail markers that count themselves."""
    c = Course(3, "Pine Ridge", time=28, ground="#3c6b3a", fog="#9fb6a8", road="#6b5a44")
    c.road(80)
    c.counter(0, 0)
    c.road(90)
    c.bridge(40, width=7, hazard_width=160)
    c.road(70)
    c.counter(0, 0)
    c.road(100)
    c.checkpoint(turn=70)
    c.props("target", [(0, 70), (1.5, 100), (-1.5, 130)])
    c.road(170)
    c.jump(8, height=2.4, hazard="water", hazard_width=120)
    c.counter(0, 20)
    c.ball(0, 60)
    c.road(140)
    c.checkpoint(turn=-80)
    c.road(160)
    c.bridge(50, width=6.5, hazard_width=160)
    c.counter(0, 40)
    c.ball(0, 80)
    c.road(140)
    c.checkpoint(turn=-60)
    c.props("target", [(0, 80), (0, 110)])
    c.road(160)
    c.jump(10, height=2.6, hazard="water", hazard_width=100)
    c.counter(0, 30)
    c.road(130)
    c.checkpoint(turn=40)
    c.ball(0, 60)
    c.road(150)
    c.finish()
    c.scatter(["pine"], 130, near=14, far=90, into="pine_ridge_forest")
    return c


def level4():
    """Salt Flats: fast and wide open; the five balloons rise over the first
    straight, a wheel drops footballs, spinners turn, and acid pools wait to
    either side of a long corridor."""
    c = Course(4, "Salt Flats", time=27, ground="#e3ddcf", fog="#f3efe6", road="#b9b2a2", edge="#a49d8c")
    for i in range(5):
        c.balloon(i + 1, 0, 50 + 50 * i)
    c.ball(0, 75)
    c.ball(0, 175)
    c.hazard("acid", -28, 80, 20, 60)
    c.hazard("acid", 28, 180, 20, 60)
    c.road(290)
    c.jump(9, height=2.5, hazard="acid", hazard_width=50)
    c.road(90)
    c.checkpoint(turn=90)
    c.props("football", [(0, 150), (-2, 170), (2, 190), (0, 210), (-1, 240)])
    c.football_wheel(-18, 200)
    c.spinner(20, 100)
    c.spinner(-20, 260)
    c.road(320)
    c.checkpoint(turn=90)
    for k in range(5):
        c.hazard("acid", -12, 150 + 60 * k, 10, 40)
        c.hazard("acid", 12, 180 + 60 * k, 10, 40)
    c.ball(0, 260)
    c.road(480)
    c.jump(10, height=2.6, hazard="acid", hazard_width=50)
    c.road(80)
    c.checkpoint(turn=-100)
    c.spinner(18, 120)
    c.ball(0, 150)
    c.road(300)
    c.checkpoint(turn=-45)
    c.road(170)
    c.finish()
    c.scatter(["rock"], 30, near=20, far=90, scale=(0.4, 0.8))
    return c


def level5():
    """Red Canyon: ledges along cliff walls over the chasm, blast barrels lining
    the road, jumps across the void and a hairpin."""
    c = Course(5, "Red Canyon", time=42, ground="#b5643a", fog="#d9a27c", road="#7d4a2f", edge="#5e3320")
    c.road(90)
    for k in range(6):
        c.barrel(-7.5, 10 + 14 * k)
        c.barrel(7.5, 17 + 14 * k)
    c.ball(0, 60)
    c.road(100)
    c.ledge(60, side=-1)
    c.road(90)
    c.checkpoint(turn=60)
    c.road(150)
    c.jump(10, height=2.6, hazard="void", hazard_width=70)
    for k in range(5):
        c.barrel(-7.5, 20 + 16 * k)
        c.barrel(7.5, 28 + 16 * k)
    c.ball(0, 70)
    c.road(140)
    c.ledge(70, side=1)
    c.road(90)
    c.checkpoint(turn=-125)
    c.road(150)
    for k in range(3):
        c.crate(0, 20 + 15 * k)
    c.ball(0, 90)
    c.road(130)
    c.jump(11, height=2.8, hazard="void", hazard_width=70)
    c.road(100)
    c.checkpoint(turn=115)
    c.road(160)
    c.ledge(80, width=4.8, side=-1)
    c.road(70)
    for k in range(4):
        c.barrel(-7, 10 + 18 * k)
        c.barrel(7, 19 + 18 * k)
    c.ball(0, 50)
    c.road(150)
    c.checkpoint(turn=-30)
    c.road(110)
    c.jump(12, height=3.0, hazard="void", hazard_width=70)
    c.ball(0, 50)
    c.road(100)
    c.finish()
    c.scatter(["redrock"], 40, near=30, far=120, scale=(0.6, 1.5))
    c.scatter(["rock"], 40, near=14, far=50)
    return c


def level6():
    """Harbour: narrow piers over the water, trucks going round the container
    yard with a turning barrier to wait for, boxes, pipes and crates on the quay."""
    c = Course(6, "Harbour", time=50, ground="#6f7780", fog="#b6c2cc", road="#4a4f57", edge="#2f3338")
    c.props("box", [(-6, 40), (-6, 41.3), (-6, 42.6), (6, 70), (6, 71.3)])
    c.road(130)
    c.bridge(60, width=6, height=1.6, hazard_width=200, col="#6b5b4a", rails=True)
    c.ball(0, 50)
    c.road(130)
    c.checkpoint(turn=90)
    # The container yard, on the left of this quay: trucks go round it.
    loop = [c.at(-45, 40), c.at(-45, 400), c.at(-115, 400), c.at(-115, 40)]
    c.traffic("Yard", loop, trucks=2, cars=2, speed=11, hurdles=[(*c.at(-52, 220), 9, 25)])
    c.props("pipe", [(-7, 140), (7, 200), (-7, 260)])
    for k in range(4):
        c.crate(0, 170 + 40 * k)
    c.ball(0, 360)
    c.road(450)
    c.checkpoint(turn=-80)
    c.road(200)
    c.bridge(70, width=5.5, height=1.8, hazard_width=200, col="#6b5b4a")
    c.ball(0, 40)
    c.road(110)
    c.jump(9, height=2.5, hazard="water", hazard_width=80)
    c.props("box", [(-6, 40), (6, 70)])
    c.road(160)
    c.checkpoint(turn=-85)
    c.props("box", [(-6, 140), (6, 160), (-6, 180), (6, 200)])
    c.ball(0, 220)
    c.road(280)
    c.bridge(60, width=5.5, height=1.8, hazard_width=200, col="#6b5b4a", rails=True)
    c.crate(0, 60)
    c.road(140)
    c.checkpoint(turn=70)
    c.props("pipe", [(0, 150), (0, 190)])
    c.crate(0, 230)
    c.road(260)
    c.jump(10, height=2.6, hazard="water", hazard_width=80)
    c.road(120)
    c.checkpoint(turn=-30)
    c.ball(0, 90)
    c.road(190)
    c.finish()
    c.scatter(["container"], 110, near=14, far=70, scale=(1.0, 1.0))
    c.scatter(["lamp"], 40, near=9, far=12)
    return c


def level7():
    """Frost Lake: round and across a lake that drowns a car, narrow ice bridges,
    snowballs that roll off their chute and come back, targets, long jumps."""
    c = Course(7, "Frost Lake", time=41, ground="#e4edf3", fog="#eef4f8", road="#9fb3c2", edge="#7e95a6")
    c.road(130)
    c.bridge(60, width=6.5, height=1.6, hazard="icewater", hazard_width=120, col="#b9d3e3")
    c.props("target", [(0, 40), (-1.5, 70)])
    c.road(160)
    c.checkpoint(turn=-70)
    c.road(170)
    c.jump(10, height=2.6, hazard="icewater", hazard_width=80)
    for k in range(3):
        c.respawning(-16, 30 + 20 * k, y=6.0 + k, under=1.4)
    c.piece("Snow Chute", -16, 20, (4, 5.0, 60), "#d8e6ef")
    c.ball(0, 60)
    c.road(200)
    c.checkpoint(turn=110)
    c.road(230)
    c.bridge(80, width=6.5, height=1.8, hazard="icewater", hazard_width=160, col="#b9d3e3")
    c.props("target", [(0, 50), (0, 80)])
    c.road(150)
    c.checkpoint(turn=-120)
    c.props("target", [(0, 90), (1.5, 120), (-1.5, 150)])
    c.road(190)
    c.jump(10, height=2.6, hazard="icewater", hazard_width=80)
    c.ball(-3.5, 70)
    c.road(100)
    c.bridge(60, width=6.5, height=1.8, hazard="icewater", hazard_width=120, col="#b9d3e3")
    c.road(120)
    c.checkpoint(turn=100)
    c.road(230)
    c.bridge(70, width=6.5, height=1.8, hazard="icewater", hazard_width=140, col="#b9d3e3")
    c.ball(0, 50)
    c.road(120)
    c.jump(12, height=3.0, hazard="icewater", hazard_width=80)
    c.road(130)
    c.checkpoint(turn=-60)
    c.ball(0, 100)
    c.road(200)
    c.finish()
    c.scatter(["snowpine", "iceblock"], 110, near=14, far=80)
    return c


def level8():
    """Night City: streets full of traffic, an overpass over the highway, a card
    casino, footballs in the plaza, roadworks pits and waypoint markers."""
    c = Course(8, "Night City", time=40, ground="#262a35", fog="#2c3150", road="#3b3f4d", edge="#14161d")
    c.road(120)
    c.counter(0, 0)
    # The highway passes under the overpass, a lane each way.
    start = (c.x, c.z, c.h)
    c.overpass()
    span = (c.x, c.z)
    c.x, c.z, c.h = start
    hw = [c.at(-340, 48), c.at(340, 48), c.at(340, 59), c.at(-340, 59)]
    c.x, c.z = span
    c.traffic("Highway", hw, trucks=2, cars=4, speed=13, beneath=True)
    c.ball(0, 40)
    c.road(120)
    c.counter(0, 0)
    c.road(120)
    c.checkpoint(turn=-90)
    c.road(170)
    c.cards(0, 110)
    c.road(150)
    c.ball(0, 30)
    c.road(60)
    c.kicker(height=1.2)
    c.road(100)
    c.counter(0, 0)
    c.road(60)
    c.checkpoint(turn=90)
    block = [c.at(30, 30), c.at(30, 460), c.at(95, 460), c.at(95, 30)]
    c.traffic("Block", block, trucks=1, cars=3, speed=11, hurdles=[(*c.at(37, 250), 8, 30)])
    for k in range(4):
        c.hazard("tar", -14, 170 + 60 * k, 12, 30)
    c.slalom("vlc", 160, 240, 12, offset=6.5)
    c.props("football", [(0, 190), (-1, 250), (1, 310)])
    c.ball(0, 400)
    c.road(500)
    c.checkpoint(turn=90)
    c.road(180)
    c.jump(10, height=2.6, hazard="tar", hazard_width=60)
    c.counter(0, 30)
    c.road(130)
    c.hump(height=1.6)
    c.road(110)
    c.checkpoint(turn=-100)
    plaza = [c.at(-40, 60), c.at(-40, 420), c.at(-100, 420), c.at(-100, 60)]
    c.traffic("Plaza", plaza, trucks=1, cars=2, speed=10)
    c.ball(0, 150)
    c.football_wheel(17, 190)
    c.road(380)
    c.jump(11, height=2.8, hazard="tar", hazard_width=60)
    c.road(130)
    c.checkpoint(turn=-80)
    c.road(160)
    c.jump(9, height=2.4, hazard="tar", hazard_width=60)
    c.counter(0, 30)
    c.road(120)
    c.finish()
    c.scatter(["building"], 110, near=18, far=70, scale=(1.0, 1.3))
    c.scatter(["lamp"], 70, near=8, far=10)
    return c


def level9():
    """Volcano: lava on every side, narrow bridges and ledges over it, the
    longest jumps yet, blast barrels and pipes, and boulders that roll again."""
    c = Course(9, "Volcano", time=68, ground="#3a2a26", fog="#6b3b2a", road="#2a2220", edge="#1b1311")
    c.road(130)
    c.bridge(60, width=5.0, height=1.8, hazard="lava", hazard_width=120, col="#4a3a33")
    c.ball(0, 40)
    c.road(110)
    c.jump(10, height=2.6, hazard="lava", hazard_width=80)
    c.road(110)
    c.checkpoint(turn=75)
    c.road(200)
    c.jump(12, height=3.0, hazard="lava", hazard_width=80)
    for k in range(4):
        c.barrel(-6.5, 15 + 16 * k)
        c.barrel(6.5, 23 + 16 * k)
    c.road(140)
    c.bridge(60, width=5.0, height=1.8, hazard="lava", hazard_width=120, col="#4a3a33")
    c.road(120)
    c.checkpoint(turn=-120)
    c.road(240)
    c.ledge(80, width=4.6, side=1, hazard="lava")
    c.props("pipe", [(0, 50), (0, 80)])
    c.ball(0, 110)
    c.road(150)
    c.jump(12, height=3.0, hazard="lava", hazard_width=80)
    c.road(120)
    c.checkpoint(turn=110)
    c.road(240)
    c.bridge(70, width=4.8, height=2.0, hazard="lava", hazard_width=140, col="#4a3a33")
    c.road(110)
    c.jump(13, height=3.2, hazard="lava", hazard_width=80)
    c.road(130)
    c.checkpoint(turn=-100)
    for k in range(3):
        c.respawning(16, 40 + 25 * k, y=7.0, under=1.4, col="#5a4036")
    c.piece("Boulder Chute", 16, 30, (4, 6.0, 70), "#4a3a33")
    c.road(240)
    c.ledge(90, width=4.4, side=-1, hazard="lava")
    c.road(120)
    c.jump(14, height=3.4, hazard="lava", hazard_width=80)
    c.ball(0, 40)
    c.road(130)
    c.checkpoint(turn=35)
    c.props("pipe", [(-1, 60), (1, 100)])
    c.road(180)
    c.bridge(80, width=4.6, height=2.0, hazard="lava", hazard_width=160, col="#4a3a33")
    c.road(90)
    c.finish()
    c.scatter(["basalt"], 110, near=14, far=80)
    return c


def level10():
    """Sky Ring: a road in the sky over the void, from pad to pad, with gaps to
    jump (one over the ring road and its traffic), narrow decks, spinning rings
    and balls that come back when knocked off."""
    c = Course(10, "Sky Ring", time=33, ground="#2a3148", fog="#8ea2c8", road="#5b6a8a", edge="#1a1f2e")
    c.road(60)
    c.climb(5.0)
    c.road(180, under="void")
    c.gap(12)
    c.road(120, under="void", width=8)
    c.gap(13)
    c.road(120, under="void")
    c.pad(70)
    c.checkpoint(turn=80)
    c.road(160, width=14, under="void")
    c.spinner(0, 40, y=10, size=4)
    c.gap(13)
    for k in range(3):
        c.respawning(3.5, 20 + 20 * k, under=2.5, radius=0.7)
    c.road(140, width=7, under="void")
    c.gap(14)
    c.road(120, under="void")
    c.pad(70)
    c.checkpoint(turn=-110)
    c.road(180, width=14, under="void")
    # The ring road runs under the next gap.
    ring = [c.at(-280, 34), c.at(280, 34), c.at(280, 46), c.at(-280, 46)]
    c.traffic("Ring", ring, trucks=2, cars=3, speed=13, beneath=True,
              hurdles=[(*c.at(-230, 30), 7, 28), (*c.at(230, 50), 7, 28)])
    c.gap(26, lip=1.4)
    c.road(120, under="void")
    c.spinner(10, 60, y=9)
    c.road(60, width=7, under="void")
    c.gap(14)
    c.road(110, under="void")
    c.pad(70)
    c.checkpoint(turn=120)
    c.road(180, width=14, under="void")
    c.spinner(-12, 40, y=9)
    c.road(60, width=6, under="void")
    c.gap(14)
    c.road(120, width=6, under="void")
    c.gap(15, lip=1.2)
    c.road(110, under="void")
    c.pad(70)
    c.checkpoint(turn=-100)
    c.road(180, width=14, under="void")
    c.gap(15, lip=1.2)
    for k in range(3):
        c.respawning(-3.0, 30 + 25 * k, under=2.5, radius=0.7, col="#9be7ff")
    c.road(140, width=7, under="void")
    c.gap(15, lip=1.2)
    c.road(110, under="void")
    c.pad(70)
    c.checkpoint(turn=90)
    c.road(180, width=14, under="void")
    c.road(50, width=6, under="void")
    c.gap(14)
    c.road(130, width=6, under="void")
    c.gap(16, lip=1.3)
    c.road(110, under="void")
    c.pad(70)
    c.checkpoint(turn=-60)
    c.road(170, under="void")
    c.gap(16, lip=1.3)
    c.road(120, under="void")
    c.finish()
    c.scatter(["beacon"], 50, near=30, far=100)
    return c


LEVELS = [level1(), level2(), level3(), level4(), level5(), level6(), level7(), level8(), level9(), level10()]
