#!/usr/bin/python3
"""Draws Vexmoor's character and effect sprites into media/.

    /usr/bin/python3 tools/media/sprites.py            write into the repository
    /usr/bin/python3 tools/media/sprites.py --out DIR  write media/... under DIR
    /usr/bin/python3 tools/media/sprites.py --check    compare with the committed files

The figures are put together from text-drawn parts (sprites_art.py) and
jointed limbs posed frame by frame; left-facing rows are mirrors of the
right-facing ones.  Everything is integer work on palette letters, so the
output is the same bytes on every machine.
"""

import argparse
import os
import random
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import sprites_art as art  # noqa: E402
from sprites_draw import Canvas, ellipse_mask, limb, to_art, tone  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KEY = (255, 0, 255)

IDLE, WALK, JUMP, DIE = 0, 1, 2, 3


# ---------------------------------------------------------------------------
# Figures

def add(p, d):
    return (p[0] + d[0], p[1] + d[1])


def figure(build, pose):
    """One right-facing frame of a character in a fresh canvas."""
    w, h = build['size']
    body = pose.get('body', (0, 0))
    tx, ty = add(build['torso_at'], body)
    shoulders = [add((tx, ty), s) for s in build['shoulders']]
    hips = [add((tx, ty), s) for s in build['hips']]
    leg = build['leg']
    arm = build['arm']

    # Far-side limbs go on their own outlined layer, so they stay apart
    # from the near-side ones even where the colours match.
    back = Canvas(w, h)
    for item, dx, dy in build.get('behind', []):
        back.stamp(item, tx + dx, ty + dy)
    for pts, letter, width in pose.get('hoses', []):
        limb(back, pts, width, [letter])
    if pose.get('legs'):
        draw_leg(back, leg, 'back', [hips[0]] + pose['legs'][0])
    if pose.get('arms'):
        draw_arm(back, arm, 'back', [shoulders[0]] + pose['arms'][0])
    back.outline()

    front = Canvas(w, h)
    hx, hy = add(build['head_at'], pose.get('head', (0, 0)))

    def torso():
        front.stamp(build['torso'], tx, ty)
        front.stamp(build['head'], tx + hx, ty + hy)
        for item, dx, dy in build.get('head_items', []):
            front.stamp(item, tx + hx + dx, ty + hy + dy)

    if not build.get('coat'):
        torso()
    if pose.get('legs'):
        draw_leg(front, leg, 'front', [hips[1]] + pose['legs'][1])
    if build.get('coat'):
        torso()
    for item, x, y in pose.get('items_mid', []):
        front.stamp(item, x, y)
    if pose.get('arms'):
        draw_arm(front, arm, 'front', [shoulders[1]] + pose['arms'][1])
    for item, x, y in pose.get('items', []):
        front.stamp(item, x, y)

    back.paste(front)
    back.outline()
    for item, x, y in pose.get('after', []):
        back.stamp(item, x, y)
    return back


def draw_leg(canvas, leg, side, pts):
    """pts: hip, knee, ankle, toe."""
    hip, knee, ankle, toe = pts
    ramp = leg.get('ramp_' + side)
    limb(canvas, [hip, knee, ankle], leg['w'], leg[side], art.SHADE, ramp=ramp)
    boot = leg['boot'] if side == 'front' else leg['boot_back']
    limb(canvas, [ankle, toe], leg['boot_w'], [boot], ramp=leg.get('boot_ramp_' + side))


def draw_arm(canvas, arm, side, pts):
    """pts: shoulder, elbow, hand."""
    # A big arm in front of a body of the same skin needs its own outline
    # to be seen at all.
    layer = Canvas(canvas.w, canvas.h) if arm.get('outlined') else canvas
    limb(layer, pts, arm['w'], arm[side], art.SHADE, ramp=arm.get('ramp_' + side))
    hand = pts[-1]
    if arm.get('fist'):
        limb(layer, [hand, hand], arm['fist'], ['s'], ramp=arm.get('ramp_' + side))
    letter = arm.get('hand' if side == 'front' else 'hand_back')
    if letter:
        layer.dot(hand[0], hand[1], letter, arm['w'])
    if layer is not canvas:
        layer.outline()
        canvas.paste(layer)


# Standard poses of a 24x32 figure, right-facing.  Joints are absolute cell
# coordinates: feet stand on row 30 so the outline sits on row 31, the
# cell's bottom row, where the game puts the character's feet.
def std_legs(kind, i, stride=1):
    if kind == IDLE:
        return [[(11, 24), (10, 29), (12, 29)], [(14, 24), (14, 29), (16, 29)]]
    if kind == WALK:
        if stride == 0:   # a shuffle
            return [
                [[(11, 24), (10, 29), (12, 29)], [(14, 24), (14, 29), (16, 29)]],
                [[(12, 24), (11, 27), (13, 29)], [(13, 24), (13, 29), (15, 29)]],
                [[(13, 24), (13, 29), (15, 29)], [(12, 24), (11, 29), (13, 29)]],
                [[(12, 24), (12, 29), (14, 29)], [(14, 24), (13, 27), (15, 29)]],
            ][i]
        return [
            [[(10, 24), (8, 29), (10, 29)], [(15, 24), (16, 29), (18, 29)]],
            [[(13, 23), (11, 26), (12, 27)], [(13, 24), (12, 29), (14, 29)]],
            [[(14, 24), (16, 29), (18, 29)], [(10, 24), (8, 29), (10, 29)]],
            [[(12, 24), (12, 29), (14, 29)], [(14, 23), (12, 26), (13, 27)]],
        ][i]
    if kind == JUMP:
        return [
            [[(10, 24), (8, 27), (9, 29)], [(16, 21), (15, 25), (17, 25)]],
            [[(14, 22), (11, 25), (12, 26)], [(16, 21), (14, 25), (16, 25)]],
            [[(11, 24), (10, 29), (11, 29)], [(15, 22), (16, 26), (18, 26)]],
            [[(10, 24), (9, 29), (11, 29)], [(15, 24), (16, 29), (18, 29)]],
        ][i]
    raise ValueError(kind)


# A wide, braced stance: the enemies fire and punch from it.
BRACE_LEGS = [[(9, 24), (7, 29), (9, 29)], [(15, 24), (17, 29), (19, 29)]]

WALK_BOB = [0, -1, 0, -1]
IDLE_BOB = [0, 0, 1, 1]
# Hands (and whatever they hold) rise and fall with the breath, on top of
# the bob, so all four idle frames differ.
IDLE_BREATH = [0, -1, 0, 1]
JUMP_BOB = [-1, -1, 0, 0]


def bend(shoulder, hand, back=1):
    """An elbow for an arm reaching from shoulder to hand: below the line
    between them and towards the back, as an arm hangs."""
    sx, sy = shoulder
    hx, hy = hand
    return (sx + (hx - sx) // 4 - back, sy + ((hy - sy) * 3) // 4 + 1)


def body_offset(kind, i):
    if kind == IDLE:
        return (0, IDLE_BOB[i])
    if kind == WALK:
        return (0, WALK_BOB[i])
    if kind == JUMP:
        return (0, JUMP_BOB[i])
    return (0, 0)


def shoulder_points(build, body):
    tx, ty = add(build['torso_at'], body)
    return [add((tx, ty), s) for s in build['shoulders']]


def moved(arms, d):
    return [[add(p, d) for p in a] for a in arms]


def hero_pose(kind, i):
    b = body_offset(kind, i)
    if kind == IDLE:
        return {'body': b, 'legs': std_legs(IDLE, i),
                'arms': moved([[(10, 16), (13, 14)], [(15, 16), (17, 13)]], (0, b[1] + IDLE_BREATH[i]))}
    if kind == WALK:
        # He advances with his leading arm out: frame 0 doubles as the
        # attack pose, where the fist, tracer, blast or flame continue it
        # from the cell's edge, so the arm stays forward all the way
        # through the stride instead of jabbing once per step.
        fronts = [[(16, 15), (22, 16)], [(16, 15), (21, 15)], [(16, 16), (20, 17)], [(16, 15), (21, 15)]]
        backs = [[(10, 15), (8, 18)], [(11, 16), (11, 19)], [(12, 16), (14, 18)], [(11, 16), (11, 19)]]
        return {'body': b, 'legs': std_legs(WALK, i),
                'arms': moved([backs[i], fronts[i]], b)}
    if kind == JUMP:
        arms = [
            [[(9, 13), (7, 10)], [(16, 12), (19, 9)]],
            [[(10, 15), (12, 17)], [(15, 15), (18, 13)]],
            [[(9, 14), (8, 11)], [(16, 13), (19, 11)]],
            [[(9, 15), (7, 17)], [(16, 14), (19, 15)]],
        ]
        return {'body': b, 'legs': std_legs(JUMP, i), 'arms': arms[i]}
    return dying_pose(i)


def dying_pose(i):
    """Hit, staggering back (frames 0 and 1, which the game cycles while
    the body is thrown about), then down on the knees and flat out."""
    if i == 0:
        p = {'body': (-1, 1), 'head': (-1, 1),
             'legs': [[(10, 24), (9, 29), (11, 29)], [(14, 25), (15, 29), (17, 29)]],
             'arms': [[(7, 13), (4, 10)], [(16, 10), (18, 7)]],
             'after': [(art.SPLASH_A, 16, 13)]}
    elif i == 1:
        p = {'body': (-2, 3), 'head': (-2, 2),
             'legs': [[(11, 25), (9, 29), (11, 29)], [(15, 25), (14, 29), (16, 29)]],
             'arms': [[(6, 14), (4, 17)], [(15, 13), (18, 12)]],
             'after': [(art.SPLASH_B, 15, 14)]}
    elif i == 2:
        p = {'body': (-1, 8), 'head': (0, 1),
             'legs': [[(15, 29), (10, 29), (8, 29)], [(16, 29), (11, 29), (9, 29)]],
             'arms': [[(10, 22), (12, 27)], [(15, 22), (17, 29)]]}
    else:
        return {'lying': True}
    return p


def lying(build):
    """The last frame of the collapse: flat on the back, knees up."""
    w, h = build['size']
    up = Canvas(w, h)
    tx, ty = build['torso_at']
    for item, dx, dy in build.get('behind', []):
        up.stamp(item, tx + dx, ty + dy)
    up.stamp(build['torso'], tx, ty)
    hx, hy = build['head_at']
    up.stamp(build['head'], tx + hx, ty + hy)
    x0, y0, x1, y1 = up.bbox()
    crop = Canvas(x1 - x0 + 1, y1 - y0 + 1)
    crop.a = up.a[y0:y1 + 1, x0:x1 + 1].copy()
    flat = crop.rotated(1)           # head to the left, chest up
    out = Canvas(w, h)
    fx, fy = 0, h - 2 - flat.h
    leg = build['leg']
    s = h // 32                      # 1 for the ordinary cast, 2 for the Brute
    hip = (fx + flat.w - 2 * s, h - 4 * s)
    knee = (min(hip[0] + 3 * s, w - 4 * s), h - 9 * s)
    foot = (min(hip[0] + 5 * s, w - 2 * s - leg['boot_w']), h - 2 - leg['boot_w'] // 2)
    draw_leg(out, leg, 'back', [hip, add(knee, (-s, s)), add(foot, (-s, 0)), add(foot, (s, 0))])
    out.outline()
    out.paste(flat, fx, fy)
    draw_leg(out, leg, 'front', [hip, knee, foot, add(foot, (2 * s, 0))])
    out.outline()
    out.stamp(art.POOL, fx + 3, h - 1)
    return out


# ---------------------------------------------------------------------------
# The cast (24x32 cells)

def legs_of(trousers, boots='B'):
    return {'w': 3, 'front': [trousers, trousers], 'back': [art.SHADE[trousers]] * 2,
            'boot_w': 2, 'boot': boots, 'boot_back': art.SHADE.get(boots, boots)}


HERO = {
    'size': (24, 32),
    'torso': art.HERO_TORSO, 'torso_at': (8, 11),
    'head': art.HERO_HEAD, 'head_at': (-1, -8),
    'shoulders': [(3, 2), (5, 2)],
    'hips': [(3, 9), (5, 9)],
    'leg': legs_of('n'),
    'arm': {'w': 2, 'front': ['s', 's'], 'back': ['S', 'S']},
}

BRAWLER = {
    'size': (24, 32),
    'torso': art.BRAWLER_TORSO, 'torso_at': (7, 11),
    'head': art.BRAWLER_HEAD, 'head_at': (0, -8),
    'shoulders': [(3, 2), (6, 2)],
    'hips': [(4, 8), (6, 8)],
    'leg': legs_of('r'),
    'arm': {'w': 3, 'front': ['s', 's'], 'back': ['S', 'S']},
}

GUNNER = {
    'size': (24, 32),
    'torso': art.GUNNER_TORSO, 'torso_at': (8, 11),
    'head': art.GUNNER_HEAD, 'head_at': (0, -8),
    'shoulders': [(3, 2), (5, 2)],
    'hips': [(3, 8), (5, 8)],
    'leg': legs_of('o'),
    'arm': {'w': 2, 'front': ['o', 'o'], 'back': ['O', 'O'], 'hand': 's', 'hand_back': 'S'},
    # The gun's muzzle (its rightmost column, row 2) lies at x 23, y 18,
    # where the game starts the tracer line.
    'gun': {'art': art.MINIGUN, 'at': (8, 16), 'grips': [(3, 4), (10, 4)]},
}

SHOTGUNNER = {
    'size': (24, 32),
    'torso': art.SHOTGUNNER_TORSO, 'torso_at': (8, 11),
    'head': art.SHOTGUNNER_HEAD, 'head_at': (-1, -8),
    'shoulders': [(3, 2), (5, 2)],
    'hips': [(3, 8), (5, 8)],
    'coat': True,
    'leg': legs_of('N', 'B'),
    'arm': {'w': 2, 'front': ['n', 'n'], 'back': ['N', 'N'], 'hand': 's', 'hand_back': 'S'},
    # Muzzle at x 22, rows 18-20: the blast picture starts at x 20, y 14.
    'gun': {'art': art.SHOTGUN, 'at': (12, 18), 'grips': [(2, 2), (6, 3)]},
}

FLAMER = {
    'size': (24, 32),
    'torso': art.FLAMER_TORSO, 'torso_at': (8, 11),
    'head': art.FLAMER_HEAD, 'head_at': (0, -8),
    'shoulders': [(3, 2), (5, 2)],
    'hips': [(3, 8), (5, 8)],
    'leg': legs_of('y', 'B'),
    'arm': {'w': 2, 'front': ['y', 'y'], 'back': ['Y', 'Y'], 'hand': 'K', 'hand_back': 'K'},
    'behind': [(art.FLAMER_TANK, -3, 0)],
    # Nozzle at x 23, y 16, where the flame picture begins.
    'gun': {'art': art.FLAME_WAND, 'at': (12, 15), 'grips': [(3, 2), (7, 2)],
            'hose': [(-7, 4), (0, 1)]},
}

GRENADIER = {
    'size': (24, 32),
    'torso': art.GRENADIER_TORSO, 'torso_at': (8, 11),
    'head': art.GRENADIER_HEAD, 'head_at': (0, -8),
    'shoulders': [(3, 2), (5, 2)],
    'hips': [(3, 8), (5, 8)],
    'leg': legs_of('g', 'B'),
    'arm': {'w': 2, 'front': ['g', 'g'], 'back': ['G', 'G'], 'hand': 's', 'hand_back': 'S'},
}

CAPTIVE = {
    'size': (24, 32),
    'torso': art.CAPTIVE_TORSO, 'torso_at': (8, 11),
    'head': art.CAPTIVE_HEAD, 'head_at': (0, -7),
    'shoulders': [(3, 2), (5, 2)],
    'hips': [(3, 8), (5, 8)],
    'leg': {'w': 3, 'front': ['c', 'c'], 'back': ['C', 'C'], 'boot_w': 2, 'boot': 'S', 'boot_back': 'D'},
    'arm': {'w': 2, 'front': ['c', 's'], 'back': ['C', 'S'], 'hand': 's', 'hand_back': 'S'},
}


def gun_pose(build):
    """Poses for a character carrying its weapon in both hands."""
    gun = build['gun']

    def pose(kind, i):
        if kind == DIE:
            return dying_pose(i)      # the weapon is dropped
        b = body_offset(kind, i)
        legs = std_legs(kind, i)
        gx, gy = add(gun['at'], b)
        if kind == IDLE:
            gy += IDLE_BREATH[i]
        if kind == JUMP and i == 0:
            legs = BRACE_LEGS       # also the firing stance
            gx, gy = gun['at']
        elif kind == JUMP:
            gy -= 1
        elif kind == WALK:
            gx += [0, 0, 0, -1][i]
        grips = [add((gx, gy), g) for g in gun['grips']]
        sh = shoulder_points(build, b)
        arms = [[bend(sh[0], grips[0]), grips[0]], [bend(sh[1], grips[1]), grips[1]]]
        p = {'body': b, 'legs': legs, 'arms': arms, 'items_mid': [(gun['art'], gx, gy)]}
        if gun.get('hose'):
            p['hoses'] = [([add((gx, gy), gun['hose'][0]), add((gx, gy), gun['hose'][1])], 'X', 1)]
        return p
    return pose


def brawler_pose(kind, i):
    b = body_offset(kind, i)
    if kind == IDLE:
        # Bouncing on his toes behind his fists.
        return {'body': b, 'legs': std_legs(IDLE, i),
                'arms': moved([[(11, 17), (15, 14)], [(15, 17), (19, 13)]], (0, b[1] + IDLE_BREATH[i]))}
    if kind == WALK:
        fronts = [[(16, 16), (20, 13)], [(15, 17), (19, 14)], [(15, 17), (18, 13)], [(15, 17), (19, 14)]]
        backs = [[(11, 17), (14, 14)], [(10, 17), (13, 15)], [(9, 17), (11, 14)], [(10, 17), (13, 15)]]
        return {'body': b, 'legs': std_legs(WALK, i), 'arms': moved([backs[i], fronts[i]], b)}
    if kind == JUMP:
        if i == 0:
            # The straight punch; the fist itself is the weapon picture
            # drawn in the next cell.
            return {'body': (1, 0), 'legs': BRACE_LEGS,
                    'arms': [[(12, 17), (15, 15)], [(17, 13), (22, 13)]]}
        arms = [None,
                [[(10, 15), (13, 12)], [(16, 15), (19, 12)]],
                [[(9, 14), (8, 11)], [(16, 12), (19, 10)]],
                [[(9, 16), (7, 18)], [(16, 15), (19, 15)]]]
        return {'body': b, 'legs': std_legs(JUMP, i), 'arms': arms[i]}
    return dying_pose(i)


def grenadier_pose(kind, i):
    b = body_offset(kind, i)
    g = art.GRENADE_SMALL
    if kind == IDLE:
        d = (0, b[1] + IDLE_BREATH[i])
        return {'body': b, 'legs': std_legs(IDLE, i),
                'arms': moved([[(10, 16), (11, 19)], [(14, 16), (16, 19)]], d),
                'items': [(g, 15, 18 + d[1])]}
    if kind == WALK:
        fronts = [[(15, 16), (17, 19)], [(14, 16), (15, 19)], [(13, 16), (12, 19)], [(14, 16), (15, 19)]]
        backs = [[(10, 16), (9, 19)], [(11, 16), (12, 19)], [(12, 16), (15, 18)], [(11, 16), (12, 19)]]
        hx, hy = add(fronts[i][1], b)
        return {'body': b, 'legs': std_legs(WALK, i), 'arms': moved([backs[i], fronts[i]], b),
                'items': [(g, hx - 1, hy - 1)]}
    if kind == JUMP:
        if i == 0:
            # Winding up the throw: grenade high behind the helmet.
            return {'body': (0, 0), 'legs': BRACE_LEGS,
                    'arms': [[(15, 15), (17, 17)], [(11, 10), (8, 6)]],
                    'items': [(g, 6, 3)]}
        arms = [None,
                [[(10, 15), (12, 17)], [(15, 15), (18, 13)]],
                [[(9, 14), (8, 11)], [(16, 13), (19, 11)]],
                [[(9, 15), (7, 17)], [(16, 14), (19, 15)]]]
        p = {'body': b, 'legs': std_legs(JUMP, i), 'arms': arms[i]}
        hx, hy = arms[i][1][1]
        p['items'] = [(g, hx - 1, hy - 1)]
        return p
    return dying_pose(i)


def captive_pose(kind, i):
    b = body_offset(kind, i)
    if kind == DIE:
        p = dying_pose(i)
        if p.get('lying'):
            return p
        # Still tied: the wrists stay together in front of him as he falls.
        hand = add((15, 21), p['body'])
        if i == 2:
            hand = (16, 27)
        b = p['body']
    else:
        p = {'body': b}
        p['legs'] = std_legs(kind, i, stride=0) if kind == WALK else std_legs(kind, i)
        if kind == JUMP and i == 0:
            p['legs'] = std_legs(JUMP, 3)
        # Wrists tied together in front of the belly.
        hand = add((15, 20), b)
        if kind == JUMP and i in (1, 2):
            hand = add((16, 14), b)
        p['head'] = (0, [0, 1, 0, 1][i] if kind == IDLE else 0)
    sh = shoulder_points(CAPTIVE, b)
    p['arms'] = [[bend(sh[0], add(hand, (-1, 0)), 0), add(hand, (-1, 0))], [bend(sh[1], hand, 0), hand]]
    p['items'] = [(art.ROPE, hand[0] - 2, hand[1] - 1)]
    return p


# ---------------------------------------------------------------------------
# The Brute: a 48x64 cell, drawn at full size with shaded volumes.

SKIN_RAMP = ('H', 'D', 'S', 's')


def brute_torso():
    c = Canvas(48, 64)
    body = ellipse_mask(48, 64, [
        (21, 23, 10, 9),     # the hunched back
        (28, 26, 9, 8),      # chest
        (25, 35, 9, 8),      # belly
        (19, 34, 7, 8),      # lower back
    ])
    c.a[body] = ord('S')
    tone(c, SKIN_RAMP)
    c.stamp(art.BRUTE_PECS, 27, 29, onto_filled=True)
    c.stamp(art.BRUTE_ABS, 29, 34, onto_filled=True)
    c.stamp(art.BRUTE_ABS, 29, 38, onto_filled=True)
    # A harness strap from the near shoulder down to the back hip.
    strap = Canvas(48, 64)
    strap.line((31, 16), (16, 41), 'p', 3)
    strap.a[~body] = 0
    tone(strap, ('q', 'P', 'p', 'p'))
    c.paste(strap)
    for rx, ry in ((28, 21), (23, 29), (18, 37)):
        c.put(rx, ry, 'm')
    # Belt with an iron buckle.
    for y in range(39, 44):
        for x in range(48):
            if c.filled(x, y):
                c.put(x, y, 'q' if y in (39, 43) else 'P')
    c.rect(29, 39, 32, 43, 'M')
    c.rect(30, 40, 31, 42, 'm')
    return to_art(c)


BRUTE = {
    'size': (48, 64),
    'torso': brute_torso(), 'torso_at': (0, 0),
    'head': art.BRUTE_HEAD, 'head_at': (26, 6),
    'shoulders': [(19, 23), (28, 25)],
    'hips': [(20, 41), (28, 41)],
    'leg': {'w': 8, 'front': ['G', 'G'], 'back': ['X', 'X'],
            'ramp_front': ('V', 'X', 'G', 'g'), 'ramp_back': ('k', 'V', 'X', 'G'),
            'boot_w': 6, 'boot': 'B', 'boot_back': 'B',
            'boot_ramp_front': ('k', 'B', 'N', 'n'), 'boot_ramp_back': ('k', 'k', 'B', 'N')},
    'arm': {'w': 7, 'front': ['S', 'S'], 'back': ['D', 'D'], 'fist': 9, 'outlined': True,
            'ramp_front': SKIN_RAMP, 'ramp_back': ('k', 'H', 'D', 'S')},
    'head_items': [(art.BRUTE_COLLAR, 0, 11)],
}


def brute_legs(pairs, toe=5):
    """[(knee, ankle)] per leg -> [knee, ankle, toe] with the boot forward."""
    return [[k, a, (a[0] + toe, a[1])] for k, a in pairs]


def brute_pose(kind, i):
    if kind == IDLE:
        b = (0, IDLE_BOB[i])
        return {'body': b,
                'legs': brute_legs([((17, 51), (16, 59)), ((31, 51), (32, 59))]),
                'arms': moved([[(16, 31), (18, 41)], [(34, 31), (36, 41)]], (0, b[1] + [0, 1, 1, 0][i]))}
    if kind == WALK:
        b = (0, [0, -2, 0, -2][i])
        legs = [
            [((15, 51), (12, 59)), ((33, 50), (35, 59))],
            [((25, 48), (21, 55)), ((27, 51), (25, 59))],
            [((31, 50), (34, 59)), ((16, 51), (13, 59))],
            [((26, 51), (25, 59)), ((30, 48), (26, 55))],
        ][i]
        arms = [
            [[(22, 31), (27, 39)], [(31, 31), (29, 41)]],
            [[(18, 31), (20, 41)], [(34, 31), (35, 41)]],
            [[(14, 30), (13, 39)], [(36, 30), (41, 37)]],
            [[(18, 31), (20, 41)], [(34, 31), (35, 41)]],
        ][i]
        return {'body': b, 'legs': brute_legs(legs), 'arms': moved(arms, (0, b[1]))}
    if kind == JUMP:
        if i == 0:   # leaping, both fists raised for the stomp
            return {'body': (0, -2),
                    'legs': brute_legs([((22, 48), (16, 54)), ((35, 47), (33, 55))]),
                    'arms': [[(14, 13), (19, 5)], [(35, 12), (34, 4)]]}
        if i == 1:   # the heavy punch, the near arm thrown at full length
            return {'body': (2, 1),
                    'legs': brute_legs([((14, 51), (9, 59)), ((36, 50), (38, 59))]),
                    'arms': [[(13, 30), (19, 34)], [(38, 24), (43, 25)]]}
        if i == 2:   # coming down
            return {'body': (0, -1),
                    'legs': brute_legs([((20, 52), (19, 59)), ((32, 52), (33, 59))]),
                    'arms': [[(14, 16), (17, 9)], [(36, 16), (39, 10)]]}
        return {'body': (0, 4),   # the landing crouch
                'legs': brute_legs([((13, 53), (14, 59)), ((36, 53), (36, 59))]),
                'arms': [[(13, 40), (12, 53)], [(37, 40), (39, 53)]]}
    if i == 0:
        return {'body': (-2, 1), 'head': (-2, 1),
                'legs': brute_legs([((17, 51), (15, 59)), ((31, 52), (33, 59))]),
                'arms': [[(12, 18), (7, 12)], [(36, 14), (40, 8)]],
                'after': [(art.SPLASH_A, 35, 27), (art.SPLASH_B, 38, 23)]}
    if i == 1:
        return {'body': (-3, 4), 'head': (-1, 3),
                'legs': brute_legs([((20, 53), (15, 59)), ((33, 53), (30, 59))]),
                'arms': [[(12, 30), (8, 36)], [(35, 30), (39, 36)]],
                'after': [(art.SPLASH_B, 33, 30)]}
    if i == 2:
        return {'body': (-1, 13), 'head': (1, 2),
                'legs': brute_legs([((31, 59), (20, 60)), ((33, 59), (22, 60))], toe=-4),
                'arms': [[(15, 44), (18, 55)], [(34, 44), (38, 56)]]}
    return {'lying': True}


def character_frames(build, pose_fn):
    """frames[kind][i] right-facing canvases for the four row pairs."""
    rows = []
    for kind in (IDLE, WALK, JUMP, DIE):
        row = []
        for i in range(4):
            pose = pose_fn(kind, i)
            row.append(lying(build) if pose.get('lying') else figure(build, pose))
        rows.append(row)
    return rows


def sheet(frames_by_row, cell_w, cell_h):
    """Lay out rows of canvases: each right-facing row followed by its mirror."""
    rows = []
    for row in frames_by_row:
        rows.append(row)
        rows.append([c.mirrored() for c in row])
    out = Canvas(cell_w * len(rows[0]), cell_h * len(rows))
    for i, row in enumerate(rows):
        for j, c in enumerate(row):
            out.paste(c, j * cell_w, i * cell_h)
    return out


# ---------------------------------------------------------------------------
# Weapons and effects

def punch_frames(arm_y, arm_w, fist, skin_ramp, cuff=None):
    """Three frames of a fist swinging out of the left edge of a 24x32
    cell, level with the arm of the attack pose beside it."""
    frames = []
    for k, reach in enumerate((1, 5, 9)):
        c = Canvas(24, 32)
        arm = Canvas(24, 32)
        arm.line((-2, arm_y), (reach, arm_y), skin_ramp[2], arm_w)
        if cuff and reach > 2:
            arm.line((reach - 1, arm_y), (reach, arm_y), cuff, arm_w)
        top = arm_y - (fist - 1) // 2
        arm.rect(reach + 1, top, reach + fist, top + fist - 1, skin_ramp[2])
        tone(arm, skin_ramp)
        # Knuckles: a darker crease across the fist.
        for y in range(top + 1, top + fist - 1, 2):
            arm.put(reach + fist - 1, y, skin_ramp[1])
        c.paste(arm)
        c.outline()
        # Speed lines trail the fist; the last frame lands with a flash.
        for j in range(k):
            c.line((reach - 3 - 3 * j, top - 2), (reach - 1 - 3 * j, top - 2), 'w')
            c.line((reach - 4 - 3 * j, top + fist + 1), (reach - 2 - 3 * j, top + fist + 1), 'w')
        if k == 2:
            c.stamp(art.IMPACT, reach + fist + 1, arm_y - 3)
        frames.append(c)
    return frames


def weapon_sheet(right_frames, cell_w, cell_h):
    """Row 0 faces left (mirrors), row 1 faces right."""
    out = Canvas(cell_w * len(right_frames), cell_h * 2)
    for j, c in enumerate(right_frames):
        out.paste(c.mirrored(), j * cell_w, 0)
        out.paste(c, j * cell_w, cell_h)
    return out


def tracer():
    c = Canvas(32, 1)
    for x in range(32):
        c.put(x, 0, 'f' if x < 10 else 'y' if x < 22 else 'F' if x < 28 else 'Y')
    # Gaps between rounds, so the stream reads as bullets, not a beam.
    for x in (11, 19, 25, 29):
        c.a[0, x] = 0
    return c


def shot_flash():
    c = Canvas(16, 16)
    c.stamp(art.SHOT_FLASH, 0, 0)
    return c


def flame_frame(seed):
    """A 64x16 jet of flame leaving the nozzle at the left edge, row 13,
    widening and rising as it burns out towards the right."""
    rnd = random.Random(seed)
    c = Canvas(64, 16)
    wobble = 0
    for x in range(64):
        if x % 4 == 0:
            wobble = rnd.randint(-1, 1) if x > 6 else 0
        cy = 13 * 16 - (x * 16 * 6) // 63 + wobble * 8          # centre, 1/16 px
        th = 14 + (x * 16 * 6) // 63                            # half height
        if x > 50:
            th -= (x - 50) * 6                                  # the tip closes
        for y in range(16):
            d = abs(y * 16 + 8 - cy)
            if th <= 0:
                continue
            r = d * 4 // th
            if r >= 4 or (r == 3 and rnd.randint(0, 2) == 0):
                continue
            heat = r + (x * 3) // 64                            # cools along the jet
            letter = 'fyFiI'[min(heat, 4)]
            c.put(x, y, letter)
    # Loose tongues of fire above the jet.
    for _ in range(6):
        x = rnd.randint(24, 58)
        y = rnd.randint(1, 6)
        c.put(x, y, 'F' if rnd.randint(0, 1) else 'i')
        c.put(x, y + 1, 'i')
    return c


def guns_icons():
    out = Canvas(128, 10)
    for j, icon in enumerate((art.ICON_MINIGUN, art.ICON_SHOTGUN, art.ICON_FLAMER, art.ICON_GRENADES)):
        c = Canvas(32, 10)
        w = len(icon[0])
        c.stamp(icon, (32 - w) // 2, 10 - 1 - len(icon))
        c.outline()
        out.paste(c, 32 * j, 0)
    return out


def grenade_picture():
    c = Canvas(24, 24)
    c.stamp(art.GRENADE, 9, 16)
    c.outline()
    return c


def power_aura():
    """A glow behind the player: an oval of light, brightest inside, its
    rim broken into a dither so it shimmers against the sky."""
    c = Canvas(24, 32)
    for y in range(32):
        for x in range(24):
            # Squared distance from the centre (11.5, 17) in units where
            # the rim (11.5 x 15.5 px) is 1000.
            dx = 2 * x - 23
            dy = 2 * y - 34
            q = (dx * dx * 1000) // (23 * 23) + (dy * dy * 1000) // (31 * 31)
            if q > 1000:
                continue
            if q > 820:
                if (x + y) % 2 == 0:
                    c.put(x, y, 'Y')
            elif q > 600:
                c.put(x, y, 'y' if (x + y) % 2 else 'F')
            elif q > 350:
                c.put(x, y, 'y')
            else:
                c.put(x, y, 'f')
    for x, y in ((3, 9), (20, 7), (1, 22), (22, 24), (11, 1), (6, 30), (18, 29)):
        c.put(x, y, 'w')
    return c


def arrow(pointing_right=True):
    c = Canvas(24, 32)
    cy2 = 31                           # centre row doubled: between rows 15 and 16
    for x in range(1, 23):
        if x <= 11:
            half = 3                   # the shaft: rows 13..18
        else:
            half = (22 - x)            # the head narrows to its tip at x 22
        for y in range(32):
            if abs(2 * y - cy2) <= 2 * half:
                c.put(x, y, 'y')
    tone(c, ('Z', 'Y', 'y', 'f'), light=(0, -1))
    c.outline()
    return c if pointing_right else c.mirrored()


def blood_frames():
    frames = []
    for a in art.BLOOD:
        c = Canvas(8, 8)
        c.stamp(a, 0, 0)
        frames.append(c)
    return frames


def smoke_frames():
    """A puff growing and thinning out as it rises."""
    puffs = [
        [(7, 10, 3, 3), (9, 9, 2, 2)],
        [(6, 9, 4, 4), (10, 8, 4, 4), (8, 6, 3, 3)],
        [(5, 8, 5, 5), (11, 7, 4, 5), (8, 4, 4, 3)],
    ]
    frames = []
    rnd = random.Random(7)
    for k, blobs in enumerate(puffs):
        c = Canvas(16, 16)
        m = ellipse_mask(16, 16, blobs)
        c.a[m] = ord('u')
        tone(c, ('z', 'u', 'u', 'v'))
        # Thin the older puffs out with holes scattered at random, more
        # of them as the smoke spreads.
        holes = (0, 6, 40)[k]
        filled = list(zip(*np.nonzero(c.a)))
        for y, x in rnd.sample(filled, min(holes, len(filled))):
            c.a[y, x] = 0
        frames.append(c)
    return frames


def strip(frames, w, h):
    out = Canvas(w * len(frames), h)
    for j, c in enumerate(frames):
        out.paste(c, j * w, 0)
    return out


def build_all():
    pics = {}
    pics['hero.bmp'] = sheet(character_frames(HERO, hero_pose), 24, 32)
    pics['enemy01.bmp'] = sheet(character_frames(BRAWLER, brawler_pose), 24, 32)
    pics['enemy02.bmp'] = sheet(character_frames(GUNNER, gun_pose(GUNNER)), 24, 32)
    pics['enemy03.bmp'] = sheet(character_frames(SHOTGUNNER, gun_pose(SHOTGUNNER)), 24, 32)
    pics['enemy04.bmp'] = sheet(character_frames(FLAMER, gun_pose(FLAMER)), 24, 32)
    pics['enemy05.bmp'] = sheet(character_frames(GRENADIER, grenadier_pose), 24, 32)
    pics['enemy06.bmp'] = sheet(character_frames(BRUTE, brute_pose), 48, 64)
    pics['enemy07.bmp'] = sheet(character_frames(CAPTIVE, captive_pose), 24, 32)
    pics['power.bmp'] = power_aura()
    pics['grenade.bmp'] = grenade_picture()
    pics['signal.bmp'] = strip([arrow(False), arrow(True)], 24, 32)
    pics['blood.bmp'] = strip(blood_frames(), 8, 8)
    pics['smoke.bmp'] = strip(smoke_frames(), 16, 16)
    pics['guns.bmp'] = guns_icons()
    # The player's fist comes out level with his arm in the attack pose
    # (row 16); the Brawler's with his punching arm (row 13).
    pics['gun00.bmp'] = weapon_sheet(punch_frames(16, 2, 4, ('D', 'S', 's', 'w')), 24, 32)
    pics['gun01.bmp'] = weapon_sheet(punch_frames(13, 3, 5, ('D', 'S', 's', 'w'), cuff='r'), 24, 32)
    pics['gun02.bmp'] = tracer()
    f = shot_flash()
    pics['gun03.bmp'] = strip([f.mirrored(), f], 16, 16)
    flames = [flame_frame(40 + k) for k in range(3)]
    g4 = Canvas(128, 48)
    for k, fl in enumerate(flames):
        g4.paste(fl.mirrored(), 0, 16 * k)
        g4.paste(fl, 64, 16 * k)
    pics['gun04.bmp'] = g4
    return pics


def save(canvas, path):
    img = Image.fromarray(canvas.to_rgb(art.PALETTE, KEY), 'RGB')
    img.save(path, format='BMP')


def write_all(root):
    media = os.path.join(root, 'media')
    os.makedirs(media, exist_ok=True)
    names = []
    for name, canvas in build_all().items():
        save(canvas, os.path.join(media, name))
        names.append('media/' + name)
    return names


def check():
    with tempfile.TemporaryDirectory() as tmp:
        names = write_all(tmp)
        bad = []
        for rel in names:
            fresh = os.path.join(tmp, rel)
            mine = os.path.join(REPO, rel)
            if not os.path.exists(mine):
                bad.append(rel + ': missing')
                continue
            with open(fresh, 'rb') as a, open(mine, 'rb') as b:
                if a.read() != b.read():
                    bad.append(rel + ': differs from a fresh run')
        for line in bad:
            print(line)
        return 1 if bad else 0


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', help='write media/... under this directory instead of the repository')
    ap.add_argument('--check', action='store_true', help='regenerate in a temporary directory and compare')
    args = ap.parse_args(argv)
    if args.check:
        return check()
    for rel in write_all(args.out or REPO):
        print('wrote', rel)
    return 0


if __name__ == '__main__':
    sys.exit(main())
