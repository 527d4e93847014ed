"""Building blocks for writing Brakenridge scenes and templates as JSON.

Every helper returns plain dicts in the scene format the engine loads (see the
README's Content section); generate.py assembles them into content/scenes/*.json.
The output is deterministic: the same script writes the same files.
"""

import json
import math
import os

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def obj(name, *children, id=None, tag=None, layer=None, active=None, pos=None, rot=None, scale=None,
        comps=None):
    o = {}
    if id is not None:
        o["id"] = id
    o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 4) for v in rot]
    if scale is not None:
        o["scale"] = scale if isinstance(scale, (int, float)) else [round(float(v), 4) for v in scale]
    if comps:
        o["components"] = list(comps)
    kids = [c for c in children if c is not None]
    if kids:
        o["children"] = kids
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update(fields)
    return c


def color(hex_or_rgb, a=1.0):
    if isinstance(hex_or_rgb, str):
        h = hex_or_rgb.lstrip("#")
        r, g, b = (int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
        return [round(r, 4), round(g, 4), round(b, 4), a]
    r, g, b = hex_or_rgb
    return [r, g, b, a]


# --- 3D -----------------------------------------------------------------------------

def mesh(primitive, **sizes):
    if not sizes:
        return primitive
    d = {"primitive": primitive}
    d.update(sizes)
    return d


def visual(primitive, col, emission=None, shadows=True, **sizes):
    """A mesh filter and renderer pair."""
    r = comp("MeshRenderer", color=color(col))
    if emission is not None:
        r["emission"] = color(emission)
    if not shadows:
        r["castShadows"] = False
    return [comp("MeshFilter", mesh=mesh(primitive, **sizes)), r]


def box(name, pos, size, col, solid=True, rot=None, tag=None, id=None, layer=None, active=None, extra=None,
        children=()):
    """A coloured box, by default with a box collider of its size."""
    comps = [comp("MeshFilter", mesh="box"), comp("MeshRenderer", color=color(col))]
    if solid:
        comps.append(comp("BoxCollider"))
    if extra:
        comps.extend(extra)
    return obj(name, *children, id=id, tag=tag, layer=layer, active=active, pos=pos, rot=rot, scale=size,
               comps=comps)


def trigger(name, pos, size, tag=None, id=None, active=None, rot=None, extra=None, children=()):
    comps = [comp("BoxCollider", size=list(size), isTrigger=True)]
    if extra:
        comps.extend(extra)
    return obj(name, *children, id=id, tag=tag, active=active, pos=pos, rot=rot, comps=comps)


def yaw_towards(frm, to):
    dx, dz = to[0] - frm[0], to[2] - frm[2]
    return math.degrees(math.atan2(dx, dz)) % 360.0


# --- UI -------------------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 40), pivot=(0.5, 0.5), anchor_max=None):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor_max or anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def canvas(name, *children, id=None, sort=0, reference=(1280, 720), active=None, scale=0.01):
    """A screen canvas. Scaled so one world unit is 100 canvas units: distances that
    components measure in world units (a button row's bands) then fit the layout."""
    return obj(name, *children, id=id, active=active, scale=scale,
               comps=[comp("Canvas", referenceResolution=list(reference), matchWidthOrHeight=0.5, sortOrder=sort)])


def panel(name, *children, id=None, col="#10141c", alpha=0.85, anchor=(0, 0), anchor_max=(1, 1), size=(0, 0),
          pos=(0, 0), active=None, blocks=True):
    """A full-screen (by default) backdrop that takes the taps on it."""
    return obj(name, *children, id=id, active=active,
               comps=[rect(anchor, pos, size, anchor_max=anchor_max),
                      comp("Image", color=color(col, alpha), raycastTarget=blocks)])


def label(name, text, pos=(0, 0), size=(300, 40), font=24, col="#ffffff", anchor=(0.5, 0.5), align="MiddleCenter",
          id=None, active=None):
    return obj(name, id=id, active=active,
               comps=[rect(anchor, pos, size), comp("Text", text=text, fontSize=font, color=color(col),
                                                     alignment=align, raycastTarget=False)])


def binding(target, type_, op, arg=None):
    b = {"target": target, "type": type_, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, text, clicks, pos=(0, 0), size=(220, 56), col="#2f7de1", font=24, anchor=(0.5, 0.5), id=None,
           active=None, text_col="#ffffff", children=()):
    kids = [label(name + " Label", text, size=size, font=font, col=text_col)] if text else []
    kids.extend(children)
    return obj(name, *kids, id=id, active=active,
               comps=[rect(anchor, pos, size), comp("Image", color=color(col)),
                      comp("Button", onClick=list(clicks))])


# --- Files ------------------------------------------------------------------------------

def write_json(relative, data, header=None):
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        if header:
            for line in header.strip().splitlines():
                f.write("// " + line + "\n")
        f.write(text + "\n")
    return path
