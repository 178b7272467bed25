#!/usr/bin/env python3
"""Writes the layouts of courses 2-4 (assets/courses/courseN.json).

Authoring aid only: the game reads the JSON. After a run, fill in the hexagon neighbour
lists with build/tools/hex_neighbours/hex_neighbours assets/courses/course4.json.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "courses")


def r(v):
    return round(v, 3)


def vec(*v):
    return [r(x) for x in v]


class Course:
    def __init__(self, cid, name):
        self.j = {"id": cid, "name": name, "blocks": [], "spawnGroups": [], "respawnPoints": [],
                  "controlPoints": [], "initialControlPoints": [], "triggers": [], "links": []}

    def box(self, name, center, size, color, **extra):
        self.j["blocks"].append(dict(name=name, shape="box", center=vec(*center), size=vec(*size), color=color,
                                     **extra))

    def ramp(self, name, a, b, width, color):
        self.j["blocks"].append(dict(name=name, shape="ramp", **{"from": vec(*a)}, to=vec(*b), width=width,
                                     thickness=1.0, color=color))

    def cp(self, cid, a, b, nxt, finish=False, only_enabled=False):
        e = {"id": cid, "a": vec(*a), "b": vec(*b), "next": nxt, "finish": finish}
        if only_enabled:
            e["onlyEnabled"] = True
        self.j["controlPoints"].append(e)

    def trigger(self, kind, center, size, **extra):
        self.j["triggers"].append(dict(kind=kind, center=vec(*center), size=vec(*size), **extra))

    def respawn(self, pos, cps, only_enabled=False):
        e = {"position": vec(*pos), "yaw": 0, "controlPoints": cps}
        if only_enabled:
            e["onlyEnabled"] = True
        self.j["respawnPoints"].append(e)

    def plaza(self, y, first_cp):
        """A 20 x 20 start plaza with low walls, two spawn groups of 8 and their first control points."""
        self.box("StartPlaza", (0, y - 0.5, 10), (20, 1, 20), "pink")
        self.box("PlazaWallL", (-10.4, y + 0.5, 10), (0.8, 1, 20), "white")
        self.box("PlazaWallR", (10.4, y + 0.5, 10), (0.8, 1, 20), "white")
        self.box("PlazaWallBack", (0, y + 0.5, -0.4), (21.6, 1, 0.8), "white")
        for g, side in enumerate((-1, 1)):
            pts = []
            for row in range(3):
                for col in range(3):
                    if len(pts) < 8:
                        pts.append(vec(side * (1.5 + col * 2.5), y, 3 + row * 3, 0))
            self.j["spawnGroups"].append({"name": str(g), "points": pts})
            cid = "CP0L" if side < 0 else "CP0R"
            xs = (-8, -1) if side < 0 else (1, 8)
            self.cp(cid, (xs[0], y, 17), (xs[1], y, 17), [first_cp])
            self.j["initialControlPoints"].append([cid])
        self.respawn((0, y, 14), [first_cp])

    def finish(self, y, z, width):
        self.trigger("finish", (0, y + 1.5, z), (width, 3, 1))
        self.j["finishArch"] = {"position": vec(0, y, z), "width": width, "height": 5}

    def write(self, name):
        with open(os.path.join(OUT, name), "w") as f:
            json.dump(self.j, f, indent=1)
            f.write("\n")


def door_dash():
    """Course 2: five door walls of five doors (two hard at every stage), ball volleys in
    three lanes between them, sweepers in the fourth, speed pads on the approach."""
    c = Course(2, "Door Dash")
    c.plaza(0, "A1")
    width, post = 17.0, 0.6
    door_w = (width - 6 * post) / 5
    walls = [52, 98, 144, 190, 236]
    sections = [20] + walls + [276]
    colours = ["lilac", "mint", "butter", "lavender", "mint", "pink"]
    gap0, gap1 = 151.0, 153.0  # a jump across the sweepers' lane
    for i in range(len(sections) - 1):
        z0, z1 = sections[i], sections[i + 1]
        if z0 < gap0 < z1:
            c.box("Lane%da" % i, (0, -0.5, (z0 + gap0) / 2), (width, 1, gap0 - z0), colours[i])
            c.box("Lane%db" % i, (0, -0.5, (gap1 + z1) / 2), (width, 1, z1 - gap1), colours[i])
        else:
            c.box("Lane%d" % i, (0, -0.5, (z0 + z1) / 2), (width, 1, z1 - z0), colours[i])
    c.trigger("jump", (0, 1, gap0 - 1.2), (width, 2, 2.4))
    for x in (-6, -3, 0, 3, 6):
        c.j["links"].append({"from": vec(x, 0, gap0 - 0.6), "to": vec(x, 0, gap1 + 0.6)})
    c.trigger("speed", (-3.5, 0.75, 28), (5, 1.5, 3), multiplier=1.6)
    c.trigger("speed", (3.5, 0.75, 36), (5, 1.5, 3), multiplier=1.6)
    c.j["doorWalls"] = []
    for k, zw in enumerate(walls, start=1):
        doors, cps = [], []
        for i in range(6):
            x = -width / 2 + post / 2 + i * (post + door_w)
            c.box("Post%d_%d" % (k, i), (x, 1.7, zw), (post, 3.4, 0.8), "white")
        for i in range(5):
            x = -width / 2 + post + door_w / 2 + i * (post + door_w)
            doors.append({"center": vec(x, 1.5, zw), "size": vec(door_w - 0.1, 3.0, 0.3)})
            cid = "W%d_%d" % (k, i)
            nxt = "A%d" % (k + 1) if k < len(walls) else "R1"
            c.cp(cid, (x - 0.4, 0, zw + 0.9), (x + 0.4, 0, zw + 0.9), [nxt])
            cps.append(cid)
        c.j["doorWalls"].append({"name": "DoorWall%d" % k, "hardDoors": 2, "doors": doors, "controlPoints": cps,
                                 "color": "sky"})
        c.cp("A%d" % k, (-5, 0, zw - 7), (5, 0, zw - 7), cps, only_enabled=True)
        c.respawn((0, 0, zw + 4), ["A%d" % (k + 1)] if k < len(walls) else ["R1"])
    # Volleys: balls wait on a ledge along the left and are launched across the lane.
    c.j["volleys"] = []
    for k in (0, 1, 3):
        z0, z1 = walls[k], walls[k + 1]
        c.box("Ledge%d" % k, (-width / 2 - 1.25, -0.5, (z0 + z1) / 2), (2.5, 1, z1 - z0 - 1), "coral")
        c.box("LedgeRail%d" % k, (-width / 2 - 2.7, 0.3, (z0 + z1) / 2), (0.4, 0.6, z1 - z0 - 1), "white")
        balls = [vec(-width / 2 - 1.3, 0.6, z0 + 7 + i * 4.5) for i in range(8)]
        name = "Volley%d" % (k + 1)
        c.j["volleys"].append({"name": name, "aim": vec(-width / 2 - 1.3, 0.6, (z0 + z1) / 2), "aimYaw": -90,
                               "balls": balls, "radius": 0.6, "mass": 4, "speed": 10, "force": 18, "unpin": 8,
                               "intervalMin": 0.3, "intervalMax": 1.2, "color": "coral"})
        c.trigger("interaction", (0, 1.5, z0 + 2.5), (width, 3, 1), starts=[name])
        # No ragdoll zone over the lane: a ball's hit turns the body it strikes active by itself,
        # and a lane-long zone would keep every runner's ragdoll simulated for 40 m.
    c.j["sweepers"] = [
        {"center": vec(-4.2, 0, 158), "length": 7.4, "speed": 110, "force": 16, "unpin": 8},
        {"center": vec(4.2, 0, 173), "length": 7.4, "speed": -110, "force": 16, "unpin": 8},
    ]
    c.cp("R1", (-5, 0, 254), (5, 0, 254), ["F"])
    c.cp("F", (-5, 0, 271), (5, 0, 271), [], finish=True)
    c.finish(0, 269, width)
    c.trigger("knockout", (0, -14, 135), (140, 4, 340))
    c.write("course2.json")


def platform_hop():
    """Course 3: a chain of platforms over a void; sizes and colours drawn at every reset,
    speed pads by chance; jumps and narrow bridges in turn; two sweepers."""
    c = Course(3, "Platform Hop")
    c.plaza(0, "P0")
    c.box("EntryBridge", (0, -0.5, 24.5), (5, 1, 9), "white")
    count, first, step = 18, 33.0, 12.0
    plats = []
    colours = ["mint", "butter", "lilac", "pink"]
    for i in range(count):
        z = first + i * step
        plats.append({"center": vec(0, -0.5, z), "scale": vec(10, 1, 10), "color": colours[i % 4]})
        nxt = "P%d" % (i + 1) if i + 1 < count else "R1"
        c.cp("P%d" % i, (-2, 0, z), (2, 0, z), [nxt])
        if i + 1 < count:
            gap_mid = z + step / 2
            if i % 3 != 1:
                c.box("Bridge%d" % i, (0, -0.5, gap_mid), (2.6, 1, step - 6), "white")
            else:
                c.trigger("jump", (0, 1, z + 4.3), (8, 2, 2.6))
                for x in (-2.5, 0, 2.5):
                    c.j["links"].append({"from": vec(x, 0, z + 4), "to": vec(x, 0, z + step - 4)})
        if i in (3, 6, 9, 12, 15):
            c.respawn((0, 0, z), ["P%d" % (i + 1)] if i + 1 < count else ["R1"])
    c.j["randomPlatforms"] = {
        "chance": 0.35,
        "variants": [
            # Widths and thicknesses vary; the length stays, so every gap keeps the length
            # its jump zone and links were laid out for.
            {"scale": vec(10, 1, 10), "color": "mint"},
            {"scale": vec(8.5, 1.4, 10), "color": "butter"},
            {"scale": vec(12, 0.8, 10), "color": "lilac"},
            {"scale": vec(9.5, 1.2, 10), "color": "pink"},
        ],
        "pad": {"size": vec(3, 1.2, 3), "multiplier": 1.25},
        "platforms": plats,
    }
    c.j["sweepers"] = [
        {"center": vec(0, 0, first + 3 * step), "length": 6, "speed": 100, "force": 12, "unpin": 8},
        {"center": vec(0, 0, first + 8 * step), "length": 6, "speed": -120, "force": 12, "unpin": 8},
        {"center": vec(0, 0, first + 12 * step), "length": 6, "speed": 130, "force": 12, "unpin": 8},
    ]
    end = first + (count - 1) * step
    c.box("FinishBridge", (0, -0.5, end + 7), (2.6, 1, 8), "white")
    c.box("FinishPlatform", (0, -0.5, end + 18), (16, 1, 16), "mint")
    c.cp("R1", (-4, 0, end + 16), (4, 0, end + 16), ["F"])
    c.cp("F", (-4, 0, end + 24), (4, 0, end + 24), [], finish=True)
    c.finish(0, end + 22, 16)
    c.trigger("knockout", (0, -14, 130), (120, 4, 320))
    c.write("course3.json")


def hex_floor(name, mode, y, z0, columns, rows, radius, colour, down=False, starts=()):
    """Flat-topped hexagons (corners along x): columns 1.5 r apart, odd columns half a row on."""
    tiles = []
    row_step = math.sqrt(3) * radius
    x0 = -(columns - 1) * 1.5 * radius / 2
    index = {}
    for row in range(rows):
        for col in range(columns):
            index[(col, row)] = len(tiles)
            tiles.append(vec(x0 + col * 1.5 * radius, y, z0 + row * row_step + (col % 2) * row_step / 2))
    end = [index[(col, rows - 1)] for col in range(columns)]
    return {"name": name, "mode": mode, "downLevel": down, "radius": radius, "height": 0.6, "color": colour,
            "tiles": tiles, "neighbours": [[] for _ in tiles], "start": [index[(s, 0)] for s in starts],
            "end": end}


def hex_drop():
    """Course 4: two hexagon sections, each an upper floor above a lower one; the first upper
    floor hides its path, the floor under it grows a path from each competitor's first touch;
    the second upper floor falls wherever it is touched, the one under it hides a safe path."""
    c = Course(4, "Hex Drop")
    # Coarser voxels: a lower floor's path is rebuilt mid-race, and it must not stall a frame.
    c.j["navigation"] = {"voxelSize": 0.35, "tileSize": 32}
    top, low, r = 12.0, 5.0, 1.8
    row = math.sqrt(3) * r
    c.plaza(top, "R0")
    # A runway with two sweepers before the first hexagon floor.
    run = 54.0
    c.box("Runway", (0, top - 0.5, 20 + run / 2), (14, 1, run), "mint")
    c.cp("R0", (-4, top, 30), (4, top, 30), ["H1"])
    c.j["sweepers"] = [
        {"center": vec(-3, top, 30), "length": 6.5, "speed": 100, "force": 16, "unpin": 8},
        {"center": vec(3, top, 45), "length": 6.5, "speed": -100, "force": 16, "unpin": 8},
        {"center": vec(-2, top, 60), "length": 6.5, "speed": 120, "force": 16, "unpin": 8},
    ]
    c.respawn((0, top, 70), ["H1"])
    c.j["hexFloors"] = [
        hex_floor("FloorA", "hidden", top, 18 + run + row / 2, 7, 16, r, "lilac", starts=(2, 4)),
        hex_floor("FloorB", "hidden", low, 18 + run + row / 2, 7, 17, r, "butter", down=True),
    ]
    a_end = 18 + run + row / 2 + 15.5 * row
    b_end = 18 + run + row / 2 + 16.5 * row
    # Off the first upper floor: a slide down onto the checkpoint that the lower floor leads to.
    c.ramp("SlideA", (0, top, a_end), (0, low, a_end + 17), 7, "pink")
    mid0, mid1 = b_end, a_end + 50
    c.box("Checkpoint", (0, low - 0.5, (mid0 + mid1) / 2), (12, 1, mid1 - mid0), "mint")
    # Aim points beyond each hexagon section: reachable over the upper floor's path and from
    # the floor below alike, so a bot that drops keeps a target it can reach.
    c.cp("H1", (-3, top, 19 + run), (3, top, 19 + run), ["M1"])
    c.cp("LB1", (-5, low, b_end - 4), (5, low, b_end - 4), ["M1"])
    c.cp("M1", (-3, low, mid1 - 3), (3, low, mid1 - 3), ["H3"])
    c.j["sweepers"] += [
        {"center": vec(-2.5, low, mid1 - 20), "length": 6, "speed": 110, "force": 16, "unpin": 8},
        {"center": vec(2.5, low, mid1 - 10), "length": 6, "speed": -110, "force": 16, "unpin": 8},
    ]
    c.trigger("fellToLower", (0, low + 1.5, (18 + run + b_end) / 2), (14, 1.5, b_end - 18 - run),
              controlPoints=["LB1"])
    c.respawn((0, low, mid0 + 4), ["M1"])

    z2 = mid1 + row / 2
    c.j["hexFloors"] += [
        hex_floor("FloorC", "normal", low, z2, 7, 15, r, "pink", starts=(0, 2, 4, 6)),
        hex_floor("FloorD", "hidden", low - 7, z2, 7, 16, r, "mint", starts=(2, 4)),
    ]
    # A checkpoint on the safe floor's start: whoever drops through the emptied falling floor
    # and out comes back where a way on always stands, not before a floor that is gone.
    c.respawn((-2.7, low - 7 + 0.4, z2), ["LD1"])
    c_end = z2 + 14.5 * row
    d_end = z2 + 15.5 * row
    c.ramp("SlideC", (0, low, c_end), (0, low - 7, c_end + 17), 7, "lilac")
    f0, f1 = d_end, c_end + 30
    c.box("FinishPlatform", (0, low - 7.5, (f0 + f1) / 2), (14, 1, f1 - f0), "butter")
    c.cp("H3", (-3, low, z2), (3, low, z2), ["F"])
    c.cp("LD1", (-2, low - 7, d_end - 3), (2, low - 7, d_end - 3), ["F"])
    c.cp("F", (-4, low - 7, f1 - 3), (4, low - 7, f1 - 3), [], finish=True)
    c.trigger("fellToLower", (0, low - 5.5, (z2 + d_end) / 2), (14, 1.5, d_end - z2), controlPoints=["LD1"])
    c.finish(low - 7, f1 - 5, 14)
    c.trigger("knockout", (0, -12, 160), (120, 4, 400))
    c.write("course4.json")


if __name__ == "__main__":
    door_dash()
    platform_hop()
    hex_drop()
