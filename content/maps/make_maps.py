#!/usr/bin/env python3
"""Writes map1.tmj and map2.tmj, the two cities, as Tiled editor maps.

The .tmj files are the source of truth: open them in the editor to move things, or change the
layout here and run `python3 content/maps/make_maps.py` to write both files again. The game's
loader checks every rule the layout must keep (houses off the streets, spawn points outside
houses, the police loop on the streets, ...); `horde --check-map FILE` runs the same checks.
"""
import json
import os
import random

PPU = 8        # editor pixels per world unit
TILE = 16      # pixels per tile: one tile is two units
STREET = 8     # street width in units
WALK = 3       # pavement between a street and the houses of a block

HEIGHT_BY_LEVEL = {1: 4.0, 2: 6.0, 3: 8.0, 4: 11.0, 5: 14.0}


class MapWriter:
    def __init__(self, title, size):
        self.title = title
        self.size = size
        self.next_id = 1
        self.layers = {name: [] for name in (
            "culling", "streets", "houses", "scenery", "humans", "soldiers", "cars", "police",
            "missions", "barriers", "leader")}

    def px(self, x):
        return round((x + self.size / 2) * PPU, 3)

    def py(self, z):
        return round((self.size / 2 - z) * PPU, 3)

    def _obj(self, layer, cls, name, **fields):
        o = {"id": self.next_id, "name": name, "type": cls, "visible": True, "rotation": 0}
        o.update(fields)
        self.next_id += 1
        self.layers[layer].append(o)
        return o

    @staticmethod
    def props(**values):
        out = []
        for k, v in values.items():
            if isinstance(v, bool):
                out.append({"name": k, "type": "bool", "value": v})
            elif isinstance(v, int):
                out.append({"name": k, "type": "int", "value": v})
            elif isinstance(v, float):
                out.append({"name": k, "type": "float", "value": v})
            elif isinstance(v, tuple):  # ("object", id)
                out.append({"name": k, "type": "object", "value": v[1]})
            else:
                out.append({"name": k, "type": "string", "value": v})
        return out

    def rect(self, layer, cls, name, x0, z0, x1, z1, **props):
        o = self._obj(layer, cls, name, x=self.px(x0), y=self.py(z1),
                      width=round((x1 - x0) * PPU, 3), height=round((z1 - z0) * PPU, 3))
        if props:
            o["properties"] = self.props(**props)
        return o

    def point(self, layer, cls, name, x, z, rotation=0, **props):
        o = self._obj(layer, cls, name, point=True, x=self.px(x), y=self.py(z), width=0, height=0)
        o["rotation"] = rotation
        if props:
            o["properties"] = self.props(**props)
        return o

    def line(self, layer, cls, name, pts, closed=False):
        x0, z0 = pts[0]
        key = "polygon" if closed else "polyline"
        rel = [{"x": round((x - x0) * PPU, 3), "y": round(-(z - z0) * PPU, 3)} for x, z in pts]
        return self._obj(layer, cls, name, x=self.px(x0), y=self.py(z0), width=0, height=0,
                         **{key: rel})

    def write(self, path):
        tiles = int(self.size * PPU / TILE)
        layers = []
        for i, (name, objs) in enumerate(self.layers.items()):
            layers.append({"id": i + 1, "name": name, "type": "objectgroup", "visible": True,
                           "opacity": 1, "x": 0, "y": 0, "draworder": "topdown",
                           "objects": objs})
        doc = {
            "type": "map", "version": "1.10", "tiledversion": "1.10.2",
            "orientation": "orthogonal", "renderorder": "right-down", "infinite": False,
            "width": tiles, "height": tiles, "tilewidth": TILE, "tileheight": TILE,
            "nextlayerid": len(layers) + 1, "nextobjectid": self.next_id,
            "properties": self.props(hordeMapVersion=1, pixelsPerUnit=float(PPU),
                                     title=self.title),
            "tilesets": [], "layers": layers,
        }
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


def intervals(lines, half):
    """The blocks between street lines, as (lo, hi) of the ground between the streets."""
    out = [(-half, lines[0] - STREET / 2)]
    for a, b in zip(lines, lines[1:]):
        out.append((a + STREET / 2, b - STREET / 2))
    out.append((lines[-1] + STREET / 2, half))
    return out


def build_city(title, size, xs, zs, seed, squares, leader_block, police, trucks, cannons,
               barrier_spots, soldier_streets):
    rnd = random.Random(seed)
    m = MapWriter(title, size)
    half = size / 2
    houses_parent = m.point("culling", "cullingParent", "Houses", -half + 1, half - 1,
                            canTurnOffCollider=False)
    scenery_parent = m.point("culling", "cullingParent", "Scenery", -half + 2, half - 1,
                             canTurnOffCollider=True)
    for x in xs:
        m.rect("streets", "street", "", x - STREET / 2, -half, x + STREET / 2, half)
    for z in zs:
        m.rect("streets", "street", "", -half, z - STREET / 2, half, z + STREET / 2)

    bx, bz = intervals(xs, half), intervals(zs, half)
    n_houses = 0
    for i, (x0, x1) in enumerate(bx):
        for j, (z0, z1) in enumerate(bz):
            edge = i in (0, len(bx) - 1) or j in (0, len(bz) - 1)
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            # Pavement spawn points all round the block.
            for fx in (0.0, 0.5, 1.0):
                for fz in (0.0, 0.5, 1.0):
                    if fx == 0.5 and fz == 0.5:
                        continue
                    px = x0 + 1.5 + fx * (x1 - x0 - 3)
                    pz = z0 + 1.5 + fz * (z1 - z0 - 3)
                    m.point("humans", "humanSpawn", "", round(px, 2), round(pz, 2))
            if edge:
                # The outskirts: a row of trees along the map's edge, open ground for the horde.
                for k in range(3):
                    tx = x0 + (x1 - x0) * (k + 1) / 4 + 0.25
                    tz = z0 + (z1 - z0) * ((k * 2 + 1) % 4 + 0.5) / 4.5
                    m.point("scenery", "scenery", "Tree", round(tx, 2), round(tz, 2),
                            kind="tree", height=5.0, cullingParent=("object", scenery_parent["id"]))
                continue
            if (i, j) in squares or (i, j) == leader_block:
                # An open square: trees in the corners, people all over it.
                for sx in (-1, 1):
                    for sz in (-1, 1):
                        m.point("scenery", "scenery", "Tree", cx + sx * (x1 - x0) * 0.35,
                                cz + sz * (z1 - z0) * 0.35, kind="tree", height=5.0,
                                cullingParent=("object", scenery_parent["id"]))
                for gx in (-0.25, 0.0, 0.25):
                    for gz in (-0.25, 0.0, 0.25):
                        if gx == 0 and gz == 0:
                            continue
                        m.point("humans", "humanSpawn", "", round(cx + gx * (x1 - x0), 2),
                                round(cz + gz * (z1 - z0), 2))
                m.rect("soldiers", "soldierArea", "Square patrol", x0 + 5, z0 + 5, x1 - 5, z1 - 5)
                continue
            n_houses += house_block(m, rnd, x0 + WALK, z0 + WALK, x1 - WALK, z1 - WALK,
                                    houses_parent["id"], n_houses)

    # Soldiers also patrol some street stretches between two crossings.
    for (axis, line, a, b) in soldier_streets:
        if axis == "x":
            m.rect("soldiers", "soldierArea", "Street patrol", line - 3, a, line + 3, b)
        else:
            m.rect("soldiers", "soldierArea", "Street patrol", a, line - 3, b, line + 3)

    # Parked cars on the kerb side of every street stretch, facing along the street.
    police_pts = set()
    for p in police:
        police_pts.add(p)
    for x in xs:
        for (z0, z1) in bz:
            if z1 - z0 < 12:
                continue
            for f, side in ((0.3, 1), (0.7, -1)):
                m.point("cars", "carSpawn", "", x + side * 2.5, round(z0 + f * (z1 - z0), 2),
                        rotation=0 if side > 0 else 180)
    for z in zs:
        for (x0, x1) in bx:
            if x1 - x0 < 12:
                continue
            for f, side in ((0.3, 1), (0.7, -1)):
                m.point("cars", "carSpawn", "", round(x0 + f * (x1 - x0), 2), z + side * 2.5,
                        rotation=90 if side < 0 else 270)

    m.line("police", "policeLoop", "Police loop", police, closed=True)
    for k, (park, target) in enumerate(trucks):
        m.line("missions", "escapeTruck", "Escape truck %d" % (k + 1), [park, target])
    for k, (cx, cz) in enumerate(cannons):
        m.point("missions", "cannon", "Cannon %d" % (k + 1), cx, cz)
    for k, (bx0, bz0, bx1, bz1) in enumerate(barrier_spots):
        m.rect("barriers", "barrier", "Roadblock %d" % (k + 1), bx0, bz0, bx1, bz1, height=2.5)
    lx, lz = leader_block
    cx, cz = (bx[lx][0] + bx[lx][1]) / 2, (bz[lz][0] + bz[lz][1]) / 2
    m.point("leader", "leaderStart", "Rozidor", cx, cz + 3)
    return m, n_houses


def house_block(m, rnd, x0, z0, x1, z1, parent, count):
    """Fills one block with houses in one of a few patterns; returns how many it placed."""
    w, d = x1 - x0, z1 - z0
    gap = 5.0
    pattern = rnd.choice(["grid", "grid", "long", "big", "row"])
    rects = []
    if pattern == "grid" or w < 30 or d < 30:
        nx = max(1, int((w + gap) // 17))
        nz = max(1, int((d + gap) // 17))
        sw, sd = (w - gap * (nx - 1)) / nx, (d - gap * (nz - 1)) / nz
        for a in range(nx):
            for b in range(nz):
                hx, hz = x0 + a * (sw + gap), z0 + b * (sd + gap)
                # Not every lot is built up to its edges.
                sx, sz = sw * rnd.uniform(0.7, 1.0), sd * rnd.uniform(0.7, 1.0)
                rects.append((hx, hz, hx + sx, hz + sz, rnd.choice([1, 1, 2, 2, 3])))
    elif pattern == "long":
        half = (d - gap) / 2
        rects.append((x0, z0, x1, z0 + half, rnd.choice([3, 4])))
        rects.append((x0, z0 + half + gap, x0 + (w - gap) / 2, z1, rnd.choice([1, 2])))
        rects.append((x0 + (w + gap) / 2, z0 + half + gap, x1, z1, rnd.choice([2, 3])))
    elif pattern == "big":
        inset = 4.0
        rects.append((x0 + inset, z0 + inset, x1 - inset, z1 - inset, 5))
    else:  # row
        n = max(2, int((w + gap) // 12))
        sw = (w - gap * (n - 1)) / n
        for a in range(n):
            hx = x0 + a * (sw + gap)
            rects.append((hx, z0 + d * 0.25, hx + sw, z1 - d * 0.25, rnd.choice([1, 2, 4])))
    for k, (a, b, c, e, level) in enumerate(rects):
        m.rect("houses", "house", "House %d" % (count + k + 1), round(a, 2), round(b, 2),
               round(c, 2), round(e, 2), level=level, height=HEIGHT_BY_LEVEL[level],
               cullingParent=("object", parent))
    return len(rects)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    # Maple Town: a regular grid of quiet blocks round three squares and the leader's; the escape
    # trucks wait next to his start, and roadblocks close the outer ring roads except in the
    # last level.
    xs = [-100, -50, 0, 50, 100]
    m1, n1 = build_city(
        "Maple Town", 240, xs, xs, seed=11,
        squares={(2, 3), (3, 2), (4, 4)}, leader_block=(2, 2),
        police=[(-50, -50), (50, -50), (50, 50), (-50, 50)],
        trucks=[((-25, 30), (-25, 44)), ((25, -30), (25, -44)), ((-38, -32), (-38, -44))],
        cannons=[],
        barrier_spots=[(-104, 104.5, -96, 106), (96, 104.5, 104, 106), (-104, -106, -96, -104.5),
                       (96, -106, 104, -104.5)],
        soldier_streets=[("x", 0, 4, 46), ("z", 0, 4, 46), ("x", -100, -96, -54),
                         ("z", 100, 54, 96), ("x", 100, -46, -4), ("z", -100, -46, -4),
                         ("x", -50, 54, 96), ("z", 50, -96, -54)])
    m1.write(os.path.join(here, "map1.tmj"))
    # Iron Harbor: uneven blocks of depots and barracks, cannons on three squares round the
    # leader's start; the police drive a longer loop with a dog-leg.
    xs2 = [-120, -70, -10, 50, 110]
    zs2 = [-115, -60, 0, 55, 115]
    m2, n2 = build_city(
        "Iron Harbor", 320, xs2, zs2, seed=23,
        squares={(1, 4), (3, 2), (4, 1), (2, 3)}, leader_block=(2, 2),
        police=[(-70, -60), (50, -60), (50, 0), (110, 0), (110, 55), (-70, 55)],
        trucks=[],
        cannons=[(-40, 28), (80, -88), (20, -30)],
        barrier_spots=[(-124, 150.5, -116, 152), (106, 150.5, 114, 152),
                       (-124, -152, -116, -150.5), (106, -152, 114, -150.5)],
        soldier_streets=[("x", -10, 4, 51), ("z", 0, -66, -14), ("x", 50, -111, -64),
                         ("z", 55, 54, 106), ("x", -120, -56, -4), ("z", -115, -6, 46),
                         ("x", 110, 59, 111), ("z", 115, -66, -14), ("x", -70, 59, 111),
                         ("z", -60, 54, 106)])
    m2.write(os.path.join(here, "map2.tmj"))
    print("map1.tmj: %d houses; map2.tmj: %d houses" % (n1, n2))


if __name__ == "__main__":
    main()
