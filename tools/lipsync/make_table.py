#!/usr/bin/env python3
"""Writes game/talk/LipSyncLists.inc: the gesture list of every voice clip code.

The lists that belong with the recordings are not all known. The known ones are kept
as recorded; every other list is made here, once, so that the whole table has the
figures the recordings' lists are known to have (segments per speaker, mouth movement
per gesture and speaker, the length histogram, facing and side runs, how lists begin
and end). The result is fixed data: rerunning with the same seed writes the same file.

Usage: tools/lipsync/make_table.py [--seed N] [--out FILE]
FILE is game/talk/LipSyncLists.inc unless given. It is written whole or not at all: the
table goes to a temporary file beside it, which replaces it only once complete, so a run
that fails (or is stopped) leaves the file as it was.
"""
import argparse
import os
import random
import sys
import tempfile
from collections import Counter, defaultdict

SPEAKERS = ["QN", "PR", "MT", "VK"]

# gesture: (occurrences, with mouth, QN, PR, MT, VK)
GESTURES = {
    "F_12ArmsOut": (40, 40, 15, 3, 22, 0), "F_16ArmsOut": (66, 66, 24, 14, 28, 0),
    "S_12ArmsOut": (13, 13, 5, 2, 6, 0), "S_16ArmsOut": (19, 19, 5, 7, 7, 0),
    "F_15ClaspHands": (12, 12, 7, 5, 0, 0), "F_25ClaspHands": (24, 24, 17, 7, 0, 0),
    "S_15ClaspHands": (6, 6, 6, 0, 0, 0), "S_25ClaspHands": (7, 7, 5, 2, 0, 0),
    "F_15Giggle": (9, 8, 4, 5, 0, 0), "F_19Giggle": (1, 1, 1, 0, 0, 0),
    "S_15Giggle": (6, 5, 4, 2, 0, 0), "F_10HeadShift": (33, 31, 25, 8, 0, 0),
    "S_10HeadShift": (15, 14, 6, 9, 0, 0), "F_4Idle": (277, 108, 43, 51, 183, 0),
    "F_6Idle": (42, 0, 0, 0, 0, 42), "F_8Idle": (134, 103, 29, 24, 81, 0),
    "F_12Idle": (81, 80, 5, 7, 69, 0), "F_24Idle": (69, 68, 1, 3, 65, 0),
    "S_4Idle": (94, 40, 22, 29, 43, 0), "S_8Idle": (42, 30, 8, 18, 16, 0),
    "S_12Idle": (20, 20, 4, 6, 10, 0), "S_24Idle": (6, 6, 1, 1, 4, 0),
    "F_6IdleTalk": (25, 0, 0, 0, 0, 25), "F_12IdleTalk": (81, 0, 0, 0, 0, 81),
    "F_20LookAbout": (12, 12, 8, 3, 1, 0), "F_24LookAbout": (3, 3, 0, 0, 3, 0),
    "F_28LookAbout": (8, 8, 5, 3, 0, 0), "S_20LookAbout": (3, 3, 1, 2, 0, 0),
    "S_24LookAbout": (1, 1, 0, 0, 1, 0), "S_28LookAbout": (1, 1, 1, 0, 0, 0),
    "F_5LookToFront": (35, 16, 23, 9, 3, 0), "S_5LookToSide": (31, 24, 24, 7, 0, 0),
    "F_14Nod": (12, 11, 9, 2, 1, 0), "F_19Nod": (13, 13, 11, 2, 0, 0),
    "S_14Nod": (7, 7, 3, 0, 4, 0), "S_19Nod": (3, 3, 2, 0, 1, 0),
    "F_13Point": (61, 61, 12, 8, 41, 0), "F_20Point": (100, 100, 16, 22, 62, 0),
    "S_13Point": (19, 19, 2, 10, 7, 0), "S_20Point": (18, 18, 6, 2, 10, 0),
    "F_12Shh": (1, 0, 0, 0, 0, 1), "F_10Surprise": (47, 47, 30, 9, 8, 0),
    "F_15Surprise": (28, 28, 4, 4, 20, 0), "S_10Surprise": (10, 10, 5, 1, 4, 0),
    "S_15Surprise": (6, 6, 0, 0, 6, 0),
}
GESTURE_ORDER = list(GESTURES)
TO_SIDE, TO_FRONT = "S_5LookToSide", "F_5LookToFront"

SEGMENTS = {"QN": 399, "PR": 287, "MT": 706, "VK": 149}
MOUTH = {"QN": 315, "PR": 225, "MT": 552, "VK": 0}
LONGEST = {"QN": 12, "PR": 10, "MT": 10, "VK": 7}
LENGTHS = {1: 124, 2: 110, 3: 71, 4: 62, 5: 51, 6: 29, 7: 14, 8: 9, 9: 7, 10: 4, 11: 2, 12: 1}
FIRST = {"F_20Point": 38, "F_24Idle": 36, "F_10Surprise": 35, "F_8Idle": 33}

KNOWN = {
    "PKPR0201": "F_5LookToFront:1, F_20Point:1",
    "PKPR0035": "F_4Idle:1, F_4Idle:0, F_8Idle:1, F_4Idle:0, F_15Surprise:1, F_4Idle:1, F_15ClaspHands:1, F_4Idle:1, F_13Point:1",
    "PKPR0031": "S_5LookToSide:1, S_4Idle:0, S_12ArmsOut:1, F_5LookToFront:0",
    "PKPR0028": "F_15Surprise:1, S_5LookToSide:0, S_25ClaspHands:1, F_5LookToFront:1",
    "PKQN0019": "F_10HeadShift:1, F_20Point:1, S_5LookToSide:0, S_12ArmsOut:1",
    "PKPR0051": "S_12ArmsOut:1, S_4Idle:0, S_4Idle:1, S_4Idle:0, S_13Point:1",
    "PKQN0037": "S_14Nod:1, S_8Idle:0, S_12Idle:1, S_12Idle:1, S_4Idle:1, S_4Idle:1, S_4Idle:0, S_4Idle:0, S_20Point:1, S_8Idle:0, S_25ClaspHands:1",
    "PKMT0005": "S_15Surprise:1, S_4Idle:0, S_24Idle:1, S_8Idle:1, F_5LookToFront:0, F_20Point:1, F_24Idle:1",
    "PKPR0019": "S_12Idle:1, F_5LookToFront:0, F_16ArmsOut:1, F_4Idle:1, F_8Idle:0, F_25ClaspHands:1, F_12Idle:1, S_5LookToSide:0",
    "PKQN0004": "F_10Surprise:1, F_4Idle:1, S_15Giggle:1, F_10Surprise:1",
    "PKQN0112": "F_8Idle:1, F_10Surprise:1, F_4Idle:0, F_25ClaspHands:1, F_4Idle:1, F_4Idle:1, F_8Idle:0, F_20Point:1, F_19Nod:1, F_4Idle:0, F_4Idle:0, F_10Surprise:1",
    "PKMT0145": "F_12Idle:0, F_4Idle:0, F_13Point:1, F_4Idle:1",
    "PKVK0044b": "F_12IdleTalk:0, F_6Idle:0",
    "PKVK0013": "F_12IdleTalk:0, F_6Idle:0, F_12Shh:0",
}

# How many made lists of each shape a speaker has (side-only, opened at the start and
# staying at the side, opened at the start and turning back, opened after front
# gestures and turning back, opened after front gestures to the end, starting at the
# side and turning to the front, turning to the front first). Known lists not counted.
SHAPES = {
    "QN": {"A": 6, "B": 1, "C": 18, "D": 3, "E": 1, "G": 2, "O": 0},
    "PR": {"A": 44, "B": 0, "C": 3, "D": 1, "E": 0, "G": 0, "O": 1},
    "MT": {"A": 20, "B": 0, "C": 0, "D": 0, "E": 0, "G": 2, "O": 0},
    "VK": {"A": 0, "B": 0, "C": 0, "D": 0, "E": 0, "G": 0, "O": 0},
}
FORCED_SHAPE = {"PKPR0032": "O"}


def parse(text):
    out = []
    for item in text.split(","):
        name, flag = item.strip().split(":")
        out.append([name, int(flag)])
    return out


def speaker_of(code):
    return code[2:4]


def side(name):
    return name.startswith("S_")


# Every clip code, speaker by speaker, in byte order.
CODES = {
    "QN": """
        PKQN0001 PKQN0002 PKQN0003 PKQN0004 PKQN0005 PKQN0006 PKQN0006b PKQN0007
        PKQN0008 PKQN0009 PKQN0010 PKQN0011 PKQN0012 PKQN0013 PKQN0014 PKQN0015 PKQN0016
        PKQN0017 PKQN0018 PKQN0019 PKQN0020 PKQN0021 PKQN0022 PKQN0023 PKQN0024 PKQN0025
        PKQN0026 PKQN0027 PKQN0028 PKQN0029 PKQN0030 PKQN0031 PKQN0032 PKQN0033 PKQN0034
        PKQN0035 PKQN0036 PKQN0037 PKQN0038 PKQN0039 PKQN0040 PKQN0041 PKQN0042
        PKQN0042b PKQN0043 PKQN0044 PKQN0045 PKQN0049 PKQN0049b PKQN0050 PKQN0051
        PKQN0051b PKQN0052 PKQN0053 PKQN0054 PKQN0055 PKQN0056 PKQN0057 PKQN0058
        PKQN0059 PKQN0059b PKQN0060 PKQN0062 PKQN0063 PKQN0063b PKQN0064 PKQN0065
        PKQN0066 PKQN0073 PKQN0074 PKQN0075 PKQN0076 PKQN0077 PKQN0078 PKQN0079 PKQN0080
        PKQN0081 PKQN0082 PKQN0083 PKQN0084 PKQN0088 PKQN0089 PKQN0090 PKQN0091 PKQN0092
        PKQN0093 PKQN0094 PKQN0094b PKQN0095 PKQN0096 PKQN0097 PKQN0098 PKQN0099
        PKQN0100 PKQN0101 PKQN0102 PKQN0103 PKQN0104 PKQN0105 PKQN0106 PKQN0107 PKQN0108
        PKQN0112 PKQN0113 PKQN0126 PKQN0171 PKQN0172 PKQN0173 PKQN0175 PKQN0176 PKQN0177
        PKQN0178 PKQN0178_b PKQN0200 PKQN0201 PKQN0202 PKQN0210 PKQN0211 PKQN0212
        PKQN0260 PKQN0261 PKQN0262 PKQN0263 PKQN0264 PKQN0265 PKQN0266 PKQN0267 PKQN0270""".split(),
    "PR": """
        PKPR0001 PKPR0002 PKPR0003 PKPR0004 PKPR0005 PKPR0006 PKPR0007 PKPR0009 PKPR0010
        PKPR0011 PKPR0012 PKPR0013 PKPR0014 PKPR0015 PKPR0016 PKPR0017 PKPR0018 PKPR0019
        PKPR0020 PKPR0021 PKPR0022 PKPR0023 PKPR0024 PKPR0025 PKPR0026 PKPR0026b
        PKPR0027 PKPR0028 PKPR0029 PKPR0030 PKPR0031 PKPR0032 PKPR0033 PKPR0034 PKPR0035
        PKPR0035b PKPR0036 PKPR0037 PKPR0038 PKPR0039 PKPR0040 PKPR0041 PKPR0042
        PKPR0043 PKPR0044_alt PKPR0045 PKPR0046 PKPR0047 PKPR0048 PKPR0049 PKPR0050
        PKPR0051 PKPR0052 PKPR0053 PKPR0054 PKPR0055 PKPR0056 PKPR0057 PKPR0058 PKPR0059
        PKPR0060 PKPR0061 PKPR0062 PKPR0063 PKPR0064 PKPR0065 PKPR0066 PKPR0067 PKPR0069
        PKPR0070 PKPR0071 PKPR0072 PKPR0073 PKPR0074 PKPR0075 PKPR0075b PKPR0077
        PKPR0078 PKPR0079 PKPR0080 PKPR0081 PKPR0082 PKPR0083 PKPR0119 PKPR0120 PKPR0121
        PKPR0124 PKPR0125 PKPR0126 PKPR0127 PKPR0128 PKPR0135 PKPR0136 PKPR0137 PKPR0138
        PKPR0139 PKPR0139b PKPR0200 PKPR0201 PKPR0202 PKPR0210 PKPR0211 PKPR0212
        PKPR0213 PKPR0214 PKPR0215 PKPR0260 PKPR0261 PKPR0262 PKPR0263 PKPR0270""".split(),
    "MT": """
        PKMT0001 PKMT0002 PKMT0003 PKMT0003b PKMT0004 PKMT0004_alt PKMT0005 PKMT0006
        PKMT0007 PKMT0007b PKMT0008 PKMT0009 PKMT0010 PKMT0011 PKMT0012 PKMT0013
        PKMT0014 PKMT0018 PKMT0019 PKMT0020 PKMT0021 PKMT0021alt PKMT0022 PKMT0023
        PKMT0027 PKMT0028 PKMT0028alt PKMT0029 PKMT0031 PKMT0031alt PKMT0032 PKMT0032alt
        PKMT0033 PKMT0033alt PKMT0034 PKMT0035 PKMT0038 PKMT0039 PKMT0040 PKMT0041
        PKMT0042 PKMT0043 PKMT0044 PKMT0045 PKMT0048 PKMT0049 PKMT0050 PKMT0051 PKMT0052
        PKMT0053 PKMT0054 PKMT0055 PKMT0056 PKMT0057 PKMT0058 PKMT0059 PKMT0060
        PKMT0060alt PKMT0061 PKMT0061alt PKMT0062 PKMT0063 PKMT0064 PKMT0065 PKMT0066
        PKMT0066alt PKMT0066alt2 PKMT0067 PKMT0068 PKMT0069 PKMT0069b_alt PKMT0070
        PKMT0070alt PKMT0071 PKMT0072 PKMT0074 PKMT0074alt PKMT0075 PKMT0076 PKMT0077
        PKMT0078 PKMT0079 PKMT0080 PKMT0081 PKMT0081alt PKMT0082 PKMT0083 PKMT0084
        PKMT0085 PKMT0086 PKMT0087 PKMT0088 PKMT0089 PKMT0089alt PKMT0090 PKMT0091
        PKMT0092 PKMT0093 PKMT0094 PKMT0095 PKMT0096 PKMT0097 PKMT0098 PKMT0100 PKMT0101
        PKMT0102 PKMT0103 PKMT0104 PKMT0105 PKMT0106 PKMT0108 PKMT0114 PKMT0115 PKMT0116
        PKMT0117 PKMT0118 PKMT0119 PKMT0120 PKMT0121 PKMT0122 PKMT0123 PKMT0124 PKMT0125
        PKMT0126 PKMT0127 PKMT0128 PKMT0128alt1 PKMT0128alt2 PKMT0129 PKMT0130 PKMT0131
        PKMT0132 PKMT0133 PKMT0134 PKMT0135 PKMT0136 PKMT0137 PKMT0138 PKMT0139 PKMT0140
        PKMT0142 PKMT0145 PKMT0147 PKMT0148 PKMT0150 PKMT0151 PKMT0152 PKMT0153 PKMT0154
        PKMT0154b PKMT0154c PKMT0155 PKMT0157 PKMT0158 PKMT0158b PKMT0159 PKMT0201
        PKMT0202 PKMT0203 PKMT0204 PKMT0205 PKMT0206 PKMT0250 PKMT0300 PKMT0301""".split(),
    "VK": """
        PKVK0002 PKVK0003 PKVK0004 PKVK0005 PKVK0006 PKVK0007 PKVK0008 PKVK0009
        PKVK0009b PKVK0010 PKVK0011 PKVK0012 PKVK0012b PKVK0013 PKVK0013b PKVK0015
        PKVK0016 PKVK0017 PKVK0018 PKVK0019 PKVK0020 PKVK0021 PKVK0022 PKVK0023 PKVK0024
        PKVK0025 PKVK0026 PKVK0027 PKVK0028 PKVK0029 PKVK0030 PKVK0032 PKVK0033 PKVK0035
        PKVK0035b PKVK0036 PKVK0037 PKVK0037b PKVK0038 PKVK0039 PKVK0040 PKVK0041
        PKVK0042 PKVK0043 PKVK0044 PKVK0044b PKVK0045 PKVK0046 PKVK0047 PKVK0048
        PKVK0049 PKVK0050 PKVK0051 PKVK0053 PKVK0053b PKVK0054 PKVK0056 PKVK0058
        PKVK0059 PKVK0060 PKVK0061 PKVK0062 PKVK0063 PKVK0064 PKVK0065 PKVK0066 PKVK0067
        PKVK0070 PKVK0071 PKVK0100 PKVK0101 PKVK0102 PKVK0103 PKVK0104 PKVK0105 PKVK0106
        PKVK0107 PKVK0108 PKVK0109 PKVK0110""".split(),
}


# ---------------------------------------------------------------- lengths
def split_lengths(rng, codes, known):
    """Number of made lists of each length per speaker."""
    fixed = {s: Counter(len(v) for c, v in known.items() if speaker_of(c) == s) for s in SPEAKERS}
    free_count = {s: len(codes[s]) - sum(fixed[s].values()) for s in SPEAKERS}
    free_segs = {s: SEGMENTS[s] - sum(l * n for l, n in fixed[s].items()) for s in SPEAKERS}
    left = {l: LENGTHS[l] - sum(fixed[s][l] for s in SPEAKERS) for l in LENGTHS}
    # Start from an even spread, then move lists between speakers until every count fits.
    n = {s: Counter() for s in SPEAKERS}
    order = list(SPEAKERS)
    for l, k in left.items():
        ok = [s for s in order if l <= LONGEST[s]]
        for _ in range(k):
            n[rng.choice(ok)][l] += 1

    def cost():
        c = 0
        for s in SPEAKERS:
            c += abs(sum(n[s].values()) - free_count[s]) * 10
            c += abs(sum(l * k for l, k in n[s].items()) - free_segs[s])
            for l in LENGTHS:
                if l == LONGEST[s] and n[s][l] + fixed[s][l] == 0:
                    c += 5
        # VinKel: at least 20 and at most 37 one-segment lists (its opening and ending counts).
        c += max(0, 20 - n["VK"][1]) + max(0, n["VK"][1] - 37)
        return c

    best = cost()
    for step in range(200000):
        if best == 0:
            break
        # Move one list from a to b, or swap a list of a with one of another length of b.
        a, b = rng.sample(SPEAKERS, 2)
        l = rng.choice(list(LENGTHS))
        m = rng.choice(list(LENGTHS)) if rng.random() < 0.7 else None
        if n[a][l] == 0 or l > LONGEST[b]:
            continue
        if m is not None and (n[b][m] == 0 or m > LONGEST[a]):
            continue
        moves = [(a, l, -1), (b, l, 1)] + ([(b, m, -1), (a, m, 1)] if m is not None else [])
        for s, x, d in moves:
            n[s][x] += d
        c = cost()
        if c <= best or rng.random() < 0.01:
            best = c
        else:
            for s, x, d in moves:
                n[s][x] -= d
    assert best == 0, "lengths: no split found"
    return n


# ---------------------------------------------------------------- shapes
SHAPE_MIN = {"F": 1, "A": 1, "B": 1, "C": 2, "D": 3, "E": 2, "G": 2, "O": 2}


def side_run_bounds(shape, length):
    """Smallest and largest side run a list of this shape and length may have."""
    if shape in "AB":
        return length, length
    if shape == "C":  # LS, side.., LF, front..
        return 1, length - 1
    if shape == "D":  # front.., LS, side.., LF, front..
        return 1, length - 2
    if shape == "E":  # front.., LS, side..
        return 1, length - 1
    if shape == "G":  # side.., LF, front..
        return 1, length - 1
    return 0, 0


def side_totals(known):
    out = {}
    for s in SPEAKERS:
        total = sum(GESTURES[g][2 + SPEAKERS.index(s)] for g in GESTURES if side(g))
        used = sum(1 for c, v in known.items() if speaker_of(c) == s for g, _ in v if side(g))
        out[s] = total - used
    return out


def make_shapes(rng, codes, known, lengths):
    """Each made list: (code, shape, length, side run, fronts before the run)."""
    targets = side_totals(known)
    result = {}
    for s in SPEAKERS:
        free = [c for c in codes[s] if c not in known]
        for attempt in range(20000):
            pool = []
            for l, k in lengths[s].items():
                pool += [l] * k
            rng.shuffle(pool)
            want = []
            for shape, k in SHAPES[s].items():
                want += [shape] * k
            # Longer lists take the shapes that need room first.
            want.sort(key=lambda x: -SHAPE_MIN[x])
            pool.sort(key=lambda l: -l if rng.random() < 0.5 else 0)
            chosen = []
            remaining = list(pool)
            okay = True
            for shape in want:
                fits = [i for i, l in enumerate(remaining) if l >= SHAPE_MIN[shape] and (shape not in "AB" or l <= 10)]
                if not fits:
                    okay = False
                    break
                i = rng.choice(fits)
                chosen.append((shape, remaining.pop(i)))
            if not okay:
                continue
            lo = sum(side_run_bounds(sh, l)[0] for sh, l in chosen)
            hi = sum(min(10, side_run_bounds(sh, l)[1]) for sh, l in chosen)
            if not lo <= targets[s] <= hi:
                continue
            runs = [side_run_bounds(sh, l)[0] for sh, l in chosen]
            need = targets[s] - lo
            while need:
                i = rng.randrange(len(chosen))
                sh, l = chosen[i]
                if runs[i] < min(10, side_run_bounds(sh, l)[1]):
                    runs[i] += 1
                    need -= 1
            forced = [c for c in free if c in FORCED_SHAPE]
            rest = [c for c in free if c not in FORCED_SHAPE]
            rng.shuffle(rest)
            lists = []
            shaped = list(zip(chosen, runs))
            for c in forced:
                for j, ((sh, l), r) in enumerate(shaped):
                    if sh == FORCED_SHAPE[c]:
                        lists.append((c, sh, l, r))
                        shaped.pop(j)
                        break
            for (sh, l), r in shaped:
                lists.append((rest.pop(), sh, l, r))
            for l in remaining:
                lists.append((rest.pop(), "F", l, 0))
            assert not rest
            result[s] = lists
            break
        else:
            raise SystemExit("shapes: none found for " + s)
    return result


def layout(shape, length, run, rng):
    """Slots of a list: 'F' front, 'S' side, or a turn gesture's name."""
    if shape == "F":
        return ["F"] * length
    if shape == "A":
        return ["S"] * length
    if shape == "B":
        return [TO_SIDE] + ["S"] * (length - 1)
    if shape == "C":
        return [TO_SIDE] + ["S"] * (run - 1) + [TO_FRONT] + ["F"] * (length - run - 1)
    if shape == "O":
        return [TO_FRONT] + ["F"] * (length - 1)
    if shape == "G":
        return ["S"] * run + [TO_FRONT] + ["F"] * (length - run - 1)
    if shape == "E":
        return ["F"] * (length - run) + [TO_SIDE] + ["S"] * (run - 1)
    if shape == "D":
        before = rng.randint(1, length - run - 1)
        after = length - before - run - 1
        return ["F"] * before + [TO_SIDE] + ["S"] * (run - 1) + [TO_FRONT] + ["F"] * after
    raise ValueError(shape)


# ---------------------------------------------------------------- gestures
def fill_gestures(rng, codes, known, shapes):
    table = {c: [list(x) for x in v] for c, v in known.items()}
    for s in ("QN", "PR", "MT"):
        k = 2 + SPEAKERS.index(s)
        bag = Counter({g: GESTURES[g][k] for g in GESTURES if GESTURES[g][k]})
        for c, v in known.items():
            if speaker_of(c) == s:
                for g, _ in v:
                    bag[g] -= 1
        slots = {}
        for code, shape, length, run in shapes[s]:
            slots[code] = layout(shape, length, run, rng)
            for x in slots[code]:
                if x in (TO_SIDE, TO_FRONT):
                    bag[x] -= 1
        assert bag[TO_SIDE] == 0 and bag[TO_FRONT] == 0, (s, bag[TO_SIDE], bag[TO_FRONT])
        result = {code: list(v) for code, v in slots.items()}
        # The first slot of each list.
        firsts = [code for code, v in slots.items() if v[0] in ("F", "S")]
        rng.shuffle(firsts)
        quota = share_firsts(s, known, bag, firsts, slots)
        for code in firsts:
            facing = slots[code][0]
            pick = quota[facing].pop()
            result[code][0] = pick
            bag[pick] -= 1
        # Every other slot from what is left, front and side apart.
        rest = {"F": [], "S": []}
        for g, n in bag.items():
            assert n >= 0, (s, g, n)
            rest["S" if side(g) else "F"] += [g] * n
        for f in rest:
            rng.shuffle(rest[f])
        for code, v in result.items():
            for i, x in enumerate(v):
                if x in ("F", "S"):
                    v[i] = rest[x].pop()
        assert not rest["F"] and not rest["S"]
        for code, v in result.items():
            table[code] = [[g, 1] for g in v]
    return table


SHARE = {}


def share_firsts(s, known, bag, firsts, slots):
    """Gestures for the first slots: the four favourite openings in their known numbers
    (split between speakers by what each has), every other opening kept below them."""
    if not SHARE:
        plan_firsts(known)
    quota = {"F": [], "S": []}
    want = SHARE[s]
    nf = sum(1 for c in firsts if slots[c][0] == "F")
    ns = len(firsts) - nf
    fav = []
    for g, n in want.items():
        fav += [g] * n
    assert len(fav) <= nf, (s, len(fav), nf)
    left = Counter(bag)
    for g in fav:
        left[g] -= 1
    # Other openings: spread, at most a few of each so that none rivals the four.
    others = [g for g in left if not side(g) and g not in FIRST and g not in (TO_FRONT,)]
    pick = []
    cap = Counter()
    limit = {g: 10 for g in others}
    while len(pick) < nf - len(fav):
        cands = [g for g in others if left[g] - cap[g] > 0 and cap[g] < limit[g]]
        weights = [left[g] - cap[g] for g in cands]
        g = random_weighted(cands, weights)
        cap[g] += 1
        pick.append(g)
    quota["F"] = fav + pick
    sides = [g for g in left if side(g) and g != TO_SIDE]
    cap = Counter()
    spick = []
    while len(spick) < ns:
        cands = [g for g in sides if left[g] - cap[g] > 0 and cap[g] < 12]
        g = random_weighted(cands, [left[g] - cap[g] for g in cands])
        cap[g] += 1
        spick.append(g)
    quota["S"] = spick
    for f in quota:
        RNG.shuffle(quota[f])
    return quota


def random_weighted(cands, weights):
    total = sum(weights)
    x = RNG.random() * total
    for c, w in zip(cands, weights):
        x -= w
        if x < 0:
            return c
    return cands[-1]


def plan_firsts(known):
    """Splits the four favourite openings between QN, PR and MT."""
    used = Counter(v[0][0] for c, v in known.items() if speaker_of(c) != "VK")
    have = {s: {g: GESTURES[g][2 + SPEAKERS.index(s)] for g in FIRST} for s in ("QN", "PR", "MT")}
    for c, v in known.items():
        s = speaker_of(c)
        if s in have:
            for g, _ in v:
                if g in FIRST:
                    have[s][g] -= 1
    for s in have:
        SHARE[s] = Counter()
    for g, n in FIRST.items():
        need = n - used[g]
        total = sum(have[s][g] for s in have)
        # Proportional split, but never more than a speaker has.
        split = {s: need * have[s][g] // total for s in have}
        while sum(split.values()) < need:
            s = max(have, key=lambda x: have[x][g] - split[x])
            split[s] += 1
        for s in have:
            assert split[s] <= have[s][g]
            SHARE[s][g] = split[s]


# ---------------------------------------------------------------- VinKel
def fill_vinkel(rng, codes, known, lengths):
    """VinKel's lists. A one-segment list both opens and ends with its gesture, so the
    opening and ending counts fix how many of those there are (x of "F_12IdleTalk", y of
    "F_6IdleTalk"); what is left of each gesture fills the middles of the longer lists."""
    free = [c for c in codes["VK"] if c not in known]
    lens = []
    for l, k in lengths["VK"].items():
        lens += [l] * k
    mine = [v for c, v in known.items() if speaker_of(c) == "VK"]
    starts = Counter({"F_12IdleTalk": 72, "F_6IdleTalk": 8})
    ends = Counter({"F_6Idle": 34, "F_12IdleTalk": 29, "F_6IdleTalk": 16, "F_12Shh": 1})
    counts = Counter({g: GESTURES[g][5] for g in GESTURES if GESTURES[g][5]})
    for v in mine:
        starts[v[0][0]] -= 1
        ends[v[-1][0]] -= 1
        for g, _ in v:
            counts[g] -= 1
    usual = 23 - sum(1 for v in mine if [g for g, _ in v] == ["F_12IdleTalk", "F_6Idle"])
    ones = lens.count(1)
    x = min(ends["F_12IdleTalk"], ones)
    y = ones - x
    assert y <= ends["F_6IdleTalk"] and y <= starts["F_6IdleTalk"], ("VinKel ones", ones)
    assert lens.count(2) >= usual
    for tries in range(10000):
        lists = [["F_12IdleTalk"]] * x + [["F_6IdleTalk"]] * y + [["F_12IdleTalk", "F_6Idle"]] * usual
        st, en, cn = Counter(starts), Counter(ends), Counter(counts)
        for v in lists:
            st[v[0]] -= 1
            en[v[-1]] -= 1
            for g in v:
                cn[g] -= 1
        rest = sorted(lens)[ones:]
        rest.remove(2) if False else None
        longer = list(lens)
        for _ in range(ones):
            longer.remove(1)
        for _ in range(usual):
            longer.remove(2)
        first = [g for g, n in st.items() for _ in range(n)]
        last = [g for g, n in en.items() if g != "F_12Shh" for _ in range(n)]
        rng.shuffle(first)
        rng.shuffle(last)
        made = [[first[i]] + [None] * (l - 2) + [last[i]] for i, l in enumerate(longer)]
        for v in made:
            cn[v[0]] -= 1
            cn[v[-1]] -= 1
        middle = [g for g, n in cn.items() if n > 0 for _ in range(n)]
        if any(n < 0 for n in cn.values()) or len(middle) != sum(l - 2 for l in longer):
            continue
        rng.shuffle(middle)
        for v in made:
            for i in range(1, len(v) - 1):
                v[i] = middle.pop()
        if any(v == ["F_12IdleTalk", "F_6Idle"] for v in made):
            continue
        lists += made
        rng.shuffle(lists)
        rng.shuffle(free)
        return {c: [[g, 0] for g in v] for c, v in zip(free, lists)}
    raise AssertionError("VinKel: no lists found")


# ---------------------------------------------------------------- mouth
def set_mouths(rng, table, known):
    """Clears the mouth flag on as many segments of each gesture as the recordings do."""
    talk = {c: v for c, v in table.items() if speaker_of(c) != "VK"}
    made = [c for c in talk if c not in known]
    occ = defaultdict(list)  # gesture -> [(code, index)] that may change
    for c in made:
        for i, (g, _) in enumerate(talk[c]):
            if i > 0:
                occ[g].append((c, i))
    clear_left = {}
    for g, (n, m, *_rest) in GESTURES.items():
        if GESTURES[g][5]:
            continue
        fixed_clear = sum(1 for c in known if speaker_of(c) != "VK" for gg, f in known[c] if gg == g and f == 0)
        clear_left[g] = (n - m) - fixed_clear
        assert clear_left[g] >= 0, g
        pos = occ[g]
        assert len(pos) >= clear_left[g], (g, len(pos), clear_left[g])
        for c, i in rng.sample(pos, clear_left[g]):
            talk[c][i][1] = 0

    def stats():
        clear = Counter()
        end_clear = 0
        end_idle = 0
        all_set = 0
        for c, v in talk.items():
            s = speaker_of(c)
            clear[s] += sum(1 for _, f in v if f == 0)
            if v[-1][1] == 0:
                end_clear += 1
                if v[-1][0] == "F_4Idle":
                    end_idle += 1
            if all(f for _, f in v):
                all_set += 1
        return clear, end_clear, end_idle, all_set

    def cost():
        clear, end_clear, end_idle, all_set = stats()
        c = sum(abs(clear[s] - (SEGMENTS[s] - MOUTH[s])) for s in ("QN", "PR", "MT"))
        c += abs(end_clear - 82) + abs(end_idle - 50) + abs(all_set - 198)
        # F_4Idle must stay the most frequent clear ending.
        _, _, _, _ = clear, end_clear, end_idle, all_set
        return c

    best = cost()
    gestures = [g for g in clear_left if clear_left[g] and len(occ[g]) > clear_left[g]]
    for step in range(400000):
        if best == 0:
            break
        g = rng.choice(gestures)
        on = [p for p in occ[g] if talk[p[0]][p[1]][1] == 0]
        off = [p for p in occ[g] if talk[p[0]][p[1]][1] == 1]
        a = rng.choice(on)
        b = rng.choice(off)
        talk[a[0]][a[1]][1] = 1
        talk[b[0]][b[1]][1] = 0
        c = cost()
        if c <= best or rng.random() < 0.002:
            best = c
        else:
            talk[a[0]][a[1]][1] = 0
            talk[b[0]][b[1]][1] = 1
    assert best == 0, ("mouth", best, stats())


# ---------------------------------------------------------------- checks
def check(table, codes):
    segs = Counter()
    mouth = Counter()
    longest = Counter()
    hist = Counter()
    per_g = Counter()
    per_gm = Counter()
    per_gs = Counter()
    for c, v in table.items():
        s = speaker_of(c)
        segs[s] += len(v)
        mouth[s] += sum(f for _, f in v)
        longest[s] = max(longest[s], len(v))
        hist[len(v)] += 1
        for g, f in v:
            per_g[g] += 1
            per_gm[g] += f
            per_gs[(g, s)] += 1
    assert dict(segs) == SEGMENTS, segs
    assert dict(mouth) == {k: v for k, v in MOUTH.items() if v} or dict(mouth) == MOUTH, mouth
    assert all(longest[s] == LONGEST[s] for s in SPEAKERS), longest
    assert dict(hist) == LENGTHS, hist
    for g, row in GESTURES.items():
        assert per_g[g] == row[0] and per_gm[g] == row[1], (g, per_g[g], per_gm[g])
        for k, s in enumerate(SPEAKERS):
            assert per_gs[(g, s)] == row[2 + k], (g, s)
    # Facing and side runs.
    facing = Counter()
    runs = 0
    run_lists = 0
    opened = Counter()
    for c, v in table.items():
        sides = [side(g) for g, _ in v]
        if all(sides):
            facing["side", speaker_of(c)] += 1
        elif any(sides):
            facing["both", speaker_of(c)] += 1
        else:
            facing["front"] += 1
        n = 0
        i = 0
        while i < len(v):
            if sides[i]:
                j = i
                while j < len(v) and sides[j]:
                    j += 1
                n += 1
                first = v[i][0]
                closed = j < len(v)
                if closed:
                    assert v[j][0] == TO_FRONT or c == "PKQN0004", c
                if first == TO_SIDE:
                    opened["at start" if i == 0 else "after front", "closed" if closed else "to end"] += 1
                else:
                    opened["not opened", "start" if i == 0 else "inside", "closed" if closed else "to end"] += 1
                assert all(g != TO_SIDE for g, _ in v[i + 1:j]), c
                assert j - i <= 10 or c == "PKQN0037", c
                i = j
            else:
                if v[i][0] == TO_FRONT:
                    assert (i > 0 and sides[i - 1]) or (i == 0 and c in ("PKPR0201", "PKPR0032")), c
                i += 1
        runs += n
        run_lists += 1 if n else 0
    assert facing["front"] == 375, facing
    assert sum(v for k, v in facing.items() if k[0] == "side") == 73
    assert (facing["side", "PR"], facing["side", "MT"], facing["side", "QN"]) == (45, 20, 8), facing
    assert (facing["both", "QN"], facing["both", "PR"], facing["both", "MT"]) == (26, 7, 3), facing
    assert runs == 110 and run_lists == 109, (runs, run_lists)
    assert opened["at start", "closed"] + opened["at start", "to end"] == 23, opened
    assert opened["after front", "closed"] + opened["after front", "to end"] == 8, opened
    assert opened["at start", "closed"] + opened["after front", "closed"] == 27, opened
    assert opened["not opened", "start", "to end"] == 72 and opened["not opened", "start", "closed"] == 6, opened
    # Openings and endings.
    talk = {c: v for c, v in table.items() if speaker_of(c) != "VK"}
    firsts = Counter(v[0][0] for v in talk.values())
    top = firsts.most_common(4)
    assert dict(top) == FIRST, top
    assert all(n < 33 for g, n in firsts.items() if g not in FIRST), firsts
    assert all(v[0][1] == 1 for c, v in talk.items() if c != "PKMT0145")
    assert sum(1 for v in talk.values() if v[-1][1] == 0) == 82
    clear_ends = Counter(v[-1][0] for v in talk.values() if v[-1][1] == 0)
    assert clear_ends["F_4Idle"] == 50 and clear_ends.most_common(1)[0][0] == "F_4Idle", clear_ends
    assert sum(1 for v in talk.values() if all(f for _, f in v)) == 198
    vk = {c: v for c, v in table.items() if speaker_of(c) == "VK"}
    assert Counter(v[0][0] for v in vk.values()) == Counter({"F_12IdleTalk": 72, "F_6IdleTalk": 8})
    assert Counter(v[-1][0] for v in vk.values()) == Counter({"F_6Idle": 34, "F_12IdleTalk": 29, "F_6IdleTalk": 16, "F_12Shh": 1})
    assert sum(1 for v in vk.values() if [g for g, _ in v] == ["F_12IdleTalk", "F_6Idle"]) == 23
    for c, t in KNOWN.items():
        assert table[c] == parse(t), c
    assert [c for c, v in table.items() if len(v) == 12] == ["PKQN0112"]
    assert sorted(table) == sorted(sum(codes.values(), []))


DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "talk",
                           "LipSyncLists.inc")


def main():
    global RNG
    # Help of its own: argparse's drops a usage that cannot be written (a full disk) and
    # ends with success.
    parser = argparse.ArgumentParser(description="Writes the gesture list of every voice clip code.", add_help=False)
    parser.add_argument("-h", "--help", action="store_true", help="show this help message and exit")
    parser.add_argument("--seed", type=int, default=7, help="the first seed tried (default 7)")
    parser.add_argument("--out", default=DEFAULT_OUT, help="the file written (default game/talk/LipSyncLists.inc)")
    args = parser.parse_args()
    if args.help:
        say_help(parser)
        return
    # The table is put in place by a rename, which would take the place of whatever the path
    # names: a device (--out /dev/full), a pipe, a folder. A link is written through, to the
    # file it names, and stays a link.
    if not args.out:
        parser.error('--out "": an empty path names no file')
    args.out = os.path.realpath(args.out)
    if os.path.lexists(args.out) and not os.path.isfile(args.out):
        parser.error("--out %s: not a file" % args.out)
    seed = args.seed
    codes = CODES
    known = {c: parse(t) for c, t in KNOWN.items()}
    for tries in range(200):
        RNG = rng = random.Random(seed + tries * 1000003)
        SHARE.clear()
        try:
            lengths = split_lengths(rng, codes, known)
            shapes = make_shapes(rng, codes, known, lengths)
            table = fill_gestures(rng, codes, known, shapes)
            table.update(fill_vinkel(rng, codes, known, lengths))
            for c, v in known.items():
                table[c] = [list(x) for x in v]
            set_mouths(rng, table, known)
            check(table, codes)
        except (AssertionError, IndexError, ValueError) as e:
            print("try", tries, "failed:", repr(e)[:200], file=sys.stderr)
            continue
        write(table, codes, seed + tries * 1000003, args.out)
        return
    raise SystemExit("make_table.py: no table found; %s is left as it was" % args.out)


def say_help(parser):
    try:
        sys.stdout.write(parser.format_help())
        sys.stdout.flush()
    except OSError as e:
        # What could not be written goes, so that the exit's own flush does not fail again.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        raise SystemExit("make_table.py: cannot write to standard output (%s)" % e.strerror)


def text_of(table, codes, seed):
    lines = ["// Generated by tools/lipsync/make_table.py (seed %d): the gesture list of every\n" % seed,
             "// voice clip code, speaker by speaker. Lists of the recordings known are kept as they\n",
             "// are; the others hold the recordings' known figures. Included by LipSyncData.cpp.\n"]
    for s in SPEAKERS:
        for c in codes[s]:
            segs = ", ".join("{%s, %d}" % (g, f) for g, f in table[c])
            lines.append('{"%s", {%s}},\n' % (c, segs))
    return "".join(lines)


def write(table, codes, seed, path):
    # Whole or not at all: a tracked file emptied by a failed run would stop the build.
    text = text_of(table, codes, seed)
    folder = os.path.dirname(os.path.abspath(path))
    try:
        fd, temporary = tempfile.mkstemp(prefix=".LipSyncLists.", dir=folder)
    except OSError as e:
        raise SystemExit("make_table.py: cannot write %s (%s); nothing was written" % (path, e.strerror))
    try:
        # The temporary file is private; the table gets the mode a new file would have.
        umask = os.umask(0)
        os.umask(umask)
        os.fchmod(fd, 0o666 & ~umask)
        with os.fdopen(fd, "w") as out:
            out.write(text)
            out.flush()
            os.fsync(out.fileno())
        os.replace(temporary, path)
    except OSError as e:
        os.unlink(temporary)
        raise SystemExit("make_table.py: cannot write %s (%s); it is left as it was" % (path, e.strerror))
    except BaseException:
        os.unlink(temporary)
        raise


if __name__ == "__main__":
    main()
