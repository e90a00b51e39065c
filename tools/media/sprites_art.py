"""Text-drawn parts and the shared palette of Vexmoor's characters.

Every letter is one pixel; '.' is nothing.  All characters and effects draw
from the single PALETTE below, so the cast looks like one family on screen.
Parts are drawn facing right; the left-facing rows are mirrors.
"""

# One palette for the whole cast.  Colours stay clear of the magenta key
# (red >= 248, green <= 3, blue >= 248), which the game would punch out.
PALETTE = {
    'k': (20, 16, 28),      # outline
    'K': (54, 48, 62),      # dark inner detail
    'w': (248, 248, 236),   # white
    # skin
    's': (244, 196, 148),
    'S': (208, 146, 100),
    'D': (150, 94, 60),
    # hair
    'h': (122, 70, 36),
    'H': (70, 40, 22),
    'a': (236, 204, 96),    # blond
    'A': (184, 140, 52),
    # hero teal
    't': (96, 236, 204),
    'T': (36, 176, 150),
    'U': (16, 104, 96),
    # red
    'r': (232, 48, 44),
    'R': (156, 24, 32),
    'x': (96, 10, 18),
    # olive
    'o': (150, 172, 70),
    'O': (98, 118, 42),
    'Q': (56, 70, 26),
    # brown leather
    'n': (190, 128, 70),
    'N': (132, 82, 44),
    'B': (78, 48, 28),
    # yellow / orange
    'y': (252, 214, 64),
    'Y': (232, 140, 30),
    'Z': (156, 84, 20),
    # grey cloth
    'g': (188, 188, 198),
    'G': (128, 128, 142),
    'X': (80, 80, 96),
    # gun metal
    'm': (208, 216, 228),
    'M': (126, 136, 152),
    'V': (66, 72, 88),
    # cream (plain clothes)
    'c': (240, 234, 212),
    'C': (196, 186, 160),
    'E': (146, 134, 112),
    # purple (the Brute's harness)
    'p': (176, 92, 184),
    'P': (116, 52, 128),
    'q': (70, 30, 80),
    # rope
    'l': (214, 178, 112),
    'L': (150, 116, 64),
    # fire
    'f': (255, 252, 196),
    'F': (255, 184, 48),
    'i': (232, 76, 24),
    'I': (150, 36, 20),
    # smoke
    'v': (216, 216, 216),
    'u': (164, 164, 170),
    'z': (112, 112, 120),
}

# Shading maps: base letter -> darker / lighter letter.
SHADE = {
    's': 'S', 'S': 'D', 'h': 'H', 'a': 'A',
    't': 'T', 'T': 'U', 'r': 'R', 'R': 'x',
    'o': 'O', 'O': 'Q', 'n': 'N', 'N': 'B',
    'y': 'Y', 'Y': 'Z', 'g': 'G', 'G': 'X',
    'm': 'M', 'M': 'V', 'c': 'C', 'C': 'E',
    'p': 'P', 'P': 'q', 'l': 'L',
}

# ---------------------------------------------------------------------------
# The hero: teal vest, red headband, bare arms.
HERO_HEAD = [
    "....hhhh.",
    "...hhhhhh",
    "rrrrrrrrr",
    "rrhhhsKs.",
    ".r.hhssss",
    "...hhSss.",
    "....hSSs.",
    ".....SS..",
]

HERO_TORSO = [
    "..Ttttt.",
    ".TTttttt",
    "TTTttttt",
    "UTTttttt",
    "UTTtttt.",
    "UTTttttT",
    ".UTTttT.",
    ".UUTTTT.",
    ".BBByBB.",
    ".NNnnnN.",
]

# Blood flicked off a body as it is hit, and the pool it lies in.
SPLASH_A = [
    "..r.",
    ".rR.",
    "r..r",
]
SPLASH_B = [
    ".r..",
    "..R.",
    ".r.r",
]
POOL = [
    "RrrRR",
]

# ---------------------------------------------------------------------------
# Brawler: stocky, bare-chested, black mohawk, red trunks, fists.
BRAWLER_HEAD = [
    "...HHH...",
    "..HHHHH..",
    "..sHHHss.",
    ".sSssskS.",
    ".SSsssss.",
    ".SSsssHH.",
    "..SHHHH..",
    "..SSSSS..",
]

BRAWLER_TORSO = [
    "..SssssS..",
    ".SsssssssS",
    "SSssSsssss",
    "SSsssSssss",
    "DSssssSss.",
    "DSSsssss..",
    ".DSSsss...",
    ".rrrrrrr..",
    ".RrrrrrR..",
]

# Gunner: olive fatigues, black beret, dark glasses.
GUNNER_HEAD = [
    "...KKKK..",
    "..KKKKKK.",
    ".KKKKKKKK",
    "..hhsssS.",
    "..hkkkkk.",
    "..hhssss.",
    "...hSss..",
    "....SS...",
]

GUNNER_TORSO = [
    "..Ooooo.",
    ".OOooooo",
    "OOOooOoo",
    "QOOooOoo",
    "QOOooooo",
    "QOOoooo.",
    ".QOOooO.",
    ".BBBBBB.",
    ".QOOOOO.",
]

# The Gunner's minigun: boxy housing, carry handle, three long barrels.
MINIGUN = [
    "..VVVVV.........",
    ".VMMMMMV.mmmmmmm",
    "VMmmmmmMVMMMMMMV",
    "VMMMMMMMVmmmmmmm",
    ".VVMMVVV.VVVVVVV",
    "...VV...........",
]

# Shotgunner: long brown coat and a wide-brimmed hat.
SHOTGUNNER_HEAD = [
    "...NNNN...",
    "..NNNNNN..",
    "..BBBBBB..",
    "NNNNNNNNNN",
    "...hssKs..",
    "...hsssss.",
    "...hHHHs..",
    "....HHH...",
]

SHOTGUNNER_TORSO = [
    "..nnnnn.",
    ".Nnnnnnn",
    "NNnnnnnn",
    "BNnnnnwn",
    "BNnnnnnn",
    "BNnnnnn.",
    "BNnnnnn.",
    "BKKKKKK.",
    "BNnnnnnn",
    "BNnnnnnn",
    ".BN...Nn",
]

# A sawn-off pump gun: short, thick, dark wood.
SHOTGUN = [
    "...VVVVVVVV",
    "NNNMmmmmmmm",
    "NNNNVnnnnMV",
    "NN..V......",
]

# Flamer: yellow protective suit, gas mask with round eyes, red tank.
FLAMER_HEAD = [
    "...yyyy..",
    "..yyyyyy.",
    ".yyyyyyy.",
    ".YyykkKk.",
    ".YyykwGk.",
    ".YYyGGGG.",
    "..YYGVVG.",
    "...YYG...",
]

FLAMER_TORSO = [
    "..Yyyyy.",
    ".YYyyyyy",
    "YYYyyyyy",
    "ZYYyyyyy",
    "ZYYyyyyy",
    "ZYYyyyy.",
    ".ZYYyyY.",
    ".KKKKKK.",
    ".ZYYyyY.",
]

FLAMER_TANK = [
    ".VV.",
    "RrrR",
    "Rrwr",
    "Rrrr",
    "Rrrr",
    "Rrrr",
    "Rrrr",
    "RRRR",
    ".VV.",
]

# The flame gun: a long wand with a hose at the back.
FLAME_WAND = [
    ".....VVVVVVV",
    "XXVMMMmmmmmM",
    "X..VVMVVVVVV",
    "....VV......",
]

# Grenadier: grey fatigues, olive steel helmet, bandolier of grenades.
GRENADIER_HEAD = [
    "..OOOOO..",
    ".OooooOO.",
    "OooooooOO",
    "QQQQQQQQQ",
    "..hssKs..",
    "..hsssss.",
    "..hSsss..",
    "...SSS...",
]

GRENADIER_TORSO = [
    "..Gggg.B",
    ".GGggBBo",
    "GGGgBoBg",
    "XGGBBggg",
    "XGBoBggg",
    "XBBBggg.",
    ".BGGggG.",
    ".KKKKKK.",
    ".XGGggG.",
]

GRENADE_SMALL = [
    ".M.",
    "oOo",
    "OoO",
]

# Captive: plain light clothes, hands tied in front, bare feet.
CAPTIVE_HEAD = [
    "...aaaa..",
    "..aaaaaa.",
    ".aaaaaaa.",
    ".aAassKs.",
    ".aAassss.",
    "..aASss..",
    "...aSSs..",
    "....SS...",
]

CAPTIVE_TORSO = [
    "..Ccccc.",
    ".CCccccc",
    "CCCccccc",
    "ECCccccc",
    "ECCcccc.",
    "ECCccccc",
    ".ECCccC.",
    ".ECCccC.",
    ".ECCCCC.",
]

ROPE = [
    ".lL.",
    "lLlL",
    ".Ll.",
]

# ---------------------------------------------------------------------------
# The Brute (48x64): bald, scarred, a head too small for his shoulders.
BRUTE_HEAD = [
    "....DSSSSS....",
    "..DSSSsssSS...",
    ".DSSsRsssssS..",
    "DSSsssRssssss.",
    "DSSsssssssssS.",
    "DSSsssDDDDDDDD",
    "DDSssssKkrDsss",
    "DDSSsssKKkSsSs",
    "DDDSsssssssssS",
    "DDDSSssSxxxxx.",
    ".DDDSSsHHHHHS.",
    "..DDDSSHHHHS..",
    "...DDDDDDDD...",
]

BRUTE_COLLAR = [
    "..m...m...m.",
    ".mMm.mMm.mMm",
    "VMMMMMMMMMMV",
    "VVVVVVVVVVVV",
]

# Muscle lines and harness painted onto the shaded body.
BRUTE_PECS = [
    "..DDDD....",
    ".D....DD..",
    "D.......D.",
]
BRUTE_ABS = [
    "D.D",
    "...",
    "D.D",
]

# ---------------------------------------------------------------------------
# Effects and weapon pictures, all drawn facing right.

# Shotgun blast: the muzzle sits at the left edge, row 5.
SHOT_FLASH = [
    ".....F..........",
    "...F.Fy....F....",
    "....FyyF.y......",
    "..FyyfyyFF...F..",
    ".FyffffyyyFF....",
    "Fyffwwffffyy.FF.",
    "Fyffwwfffyy..y.F",
    ".FyfffffyyFF....",
    "..FyyfyyFF...F..",
    "....FyyF.y......",
    "...F.Fy....F....",
    ".....F..........",
    "................",
    "................",
    "................",
    "................",
]

# Weapon icons: pickups lying on the ground and the HUD's next weapon.
ICON_MINIGUN = [
    "...VVVV......................",
    "..VMMMMV.VVVVVVVVVVVVVVVVVV..",
    ".VMmmmmMVMmmmmmmmmmmmmmmmmMV.",
    "VMmmmmmmVMMMMMMMMMMMMMMMMMMMV",
    "VMMMMMMMVmmmmmmmmmmmmmmmmmMV.",
    ".VVMMVVV.VVVVVVVVVVVVVVVVVV..",
    "...VV........................",
]
ICON_SHOTGUN = [
    "......VVVVVVVVVVVVVVVVVVVV.",
    "nnnnNMmmmmmmmmmmmmmmmmmmmmM",
    "NnnnnNMMMMMMMMMMMMMMMMMMMMV",
    ".NNNnnNVV.nnnnnnnnN.VVVVVV.",
    "...NNNN.V.NNNNNNNNB........",
]
ICON_FLAMER = [
    ".VV..........................",
    "rrrR.........................",
    "rwrR......VVVVVVVVVVVVVVVVV..",
    "rrrRXXXXXXVMMMmmmmmmmmmmmmmMV",
    "rrrR.....XVVVMVVVVVVVVVVVVVV.",
    "rrrR.........VV...........FF.",
    "RRRR.........................",
]
ICON_GRENADES = [
    "..mV.....mV.....mV..",
    ".MMV....MMV....MMV..",
    "oooOo..oooOo..oooOo.",
    "owoOQ..owoOQ..owoOQ.",
    "ooOoQ..ooOoQ..ooOoQ.",
    ".oQQ....oQQ....oQQ..",
]

# A hand grenade lying on the ground.
GRENADE = [
    "..mVl.",
    ".MMVl.",
    "ooooO.",
    "owooOQ",
    "ooOoOQ",
    "oOooQQ",
    ".oOQQ.",
]

# Blood: a drop, its splash, the last droplets.
BLOOD = [
    [
        "........",
        "...r....",
        "...rr...",
        "..rrrR..",
        "..rwrR..",
        "..rrRR..",
        "...RR...",
        "........",
    ],
    [
        ".r....r.",
        "........",
        "..r.rr..",
        ".r.rrR..",
        "...rRr.r",
        "r.R.....",
        "....r...",
        "..R...R.",
    ],
    [
        "R......x",
        "........",
        "...x....",
        ".x....R.",
        "........",
        "....x...",
        "x.......",
        "......x.",
    ],
]

# The spark where a punch lands.
IMPACT = [
    "..w...",
    "w.y.w.",
    ".yfy..",
    "wfwfyw",
    ".yfy..",
    "w.y.w.",
    "..w...",
]
