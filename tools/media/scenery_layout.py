"""The game's level layout rules, redone in Python for the media tools.

The platform pictures only look right if every pair of tiles that the game can
put side by side or on top of each other joins without a visible cut.  Rather
than guessing which pairs those are, the tools (and the tests) run the same
placement rules the game runs and collect the pairs from many random levels.
The random numbers come from a private random.Random, so a given seed always
gives the same layout; they are not the game's rand() draws, only its rules.
"""

import random

COLUMNS = 40
ROWS = 8

# Tile values of the platform layer; index value-1 in map.bmp.
EMPTY = 0
BODY, TOP, LEFT_END, RIGHT_END = 1, 2, 3, 4
BODY_LEFT_EDGE, BODY_RIGHT_EDGE = 5, 6
LEFT_END_JOINED, RIGHT_END_JOINED = 7, 8
BODY_LEFT_JOINED, BODY_RIGHT_JOINED = 9, 10


def _place_row(grid, rng, row, group_max, middle_max):
    col = rng.randrange(5) + 1
    while True:
        for _ in range(rng.randrange(group_max) + 1):
            middles = rng.randrange(middle_max + 1)
            if col + middles + 3 > COLUMNS - 1:
                continue
            grid[col][row] = LEFT_END
            for c in range(col + 1, col + middles + 1):
                grid[c][row] = TOP
            grid[col + middles + 1][row] = RIGHT_END
            col += middles + 3
        col += rng.randrange(10)
        if col > 34:
            return


def generate_map(seed):
    """Return mapGrid as a list of 40 columns of 8 rows for this seed."""
    rng = random.Random(seed)
    grid = [[EMPTY] * ROWS for _ in range(COLUMNS)]
    _place_row(grid, rng, 6, 5, 2)
    for row in (5, 4, 3):
        _place_row(grid, rng, row, 3, 1)
    for col in range(COLUMNS):
        under_top = False
        for row in range(ROWS):
            if grid[col][row] == TOP:
                under_top = True
            elif under_top and grid[col][row] == EMPTY:
                grid[col][row] = BODY
    for col in range(COLUMNS):
        mode = None
        for row in range(ROWS):
            v = grid[col][row]
            if v == LEFT_END:
                mode = "left"
            elif v == RIGHT_END:
                mode = "right"
            elif v == EMPTY and mode == "left":
                left = grid[col - 1][row] if col > 0 else grid[COLUMNS - 1][row]
                grid[col][row] = BODY_LEFT_EDGE if left == EMPTY else BODY_LEFT_JOINED
            elif v == EMPTY and mode == "right":
                right = grid[(col + 1) % COLUMNS][row]
                grid[col][row] = BODY_RIGHT_EDGE if right == EMPTY else BODY_RIGHT_JOINED
    for col in range(COLUMNS):
        for row in range(ROWS):
            left = grid[col - 1][row]
            right = grid[(col + 1) % COLUMNS][row]
            v = grid[col][row]
            if v == LEFT_END and left > 0:
                grid[col][row] = LEFT_END_JOINED
            elif v == RIGHT_END and right > 0:
                grid[col][row] = RIGHT_END_JOINED
            elif v == BODY_LEFT_EDGE and left > 0:
                grid[col][row] = BODY_LEFT_JOINED
            elif v == BODY_RIGHT_EDGE and right > 0:
                grid[col][row] = BODY_RIGHT_JOINED
    return grid


def neighbour_pairs(seeds=range(400)):
    """Every (left, right) and (upper, lower) pair of non-empty tiles that the
    layout rules produce over these seeds, as two sets of value pairs."""
    across, down = set(), set()
    for seed in seeds:
        grid = generate_map(seed)
        for col in range(COLUMNS):
            nxt = grid[(col + 1) % COLUMNS]
            for row in range(ROWS):
                v = grid[col][row]
                if v and nxt[row]:
                    across.add((v, nxt[row]))
                if v and row + 1 < ROWS and grid[col][row + 1]:
                    down.add((v, grid[col][row + 1]))
    return across, down


def open_sides(seeds=range(400)):
    """Values whose left side, and values whose right side, ever face an empty
    cell; those sides must close their shape with an outline."""
    left, right = set(), set()
    for seed in seeds:
        grid = generate_map(seed)
        for col in range(COLUMNS):
            for row in range(ROWS):
                v = grid[col][row]
                if not v:
                    continue
                if grid[col - 1][row] == EMPTY:
                    left.add(v)
                if grid[(col + 1) % COLUMNS][row] == EMPTY:
                    right.add(v)
    return left, right
