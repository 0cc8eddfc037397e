#!/usr/bin/env python3
"""Checks a Tarvona turn history, as `tarvona history --json --limit 0` prints it, by the rules of
docs/FAIRNESS.md and nothing else: Python's standard library only (hashlib, hmac, json).

    python3 tools/verify_history.py history.json      (or - for standard input)

Prints "turn N: verified" for every good row and "turn N: <problem>" for every problem found;
exits 0 when every row is verified, 1 naming the first bad row, 2 when the input is no history.
"""
import hashlib
import hmac
import json
import sys

GRID = (-3, 3)
FIRST_SCHEME, SCHEME = 1, 2
ZEROS = "0" * 64


def commitment_of(server_seed, turn):
    """Section 3: SHA-256 of the 32 seed bytes and the turn number in decimal ASCII."""
    return hashlib.sha256(server_seed + str(turn).encode("ascii")).hexdigest()


class Stream:
    """Sections 5 and 6: HMAC-SHA-256 blocks read as big-endian 32-bit words, ranges by rejection."""

    def __init__(self, server_seed, client_seed, turn):
        self.key = server_seed
        self.prefix = client_seed + ":" + str(turn) + ":"
        self.block = 0
        self.words = []

    def word(self):
        if not self.words:
            message = (self.prefix + str(self.block)).encode("ascii")
            digest = hmac.new(self.key, message, hashlib.sha256).digest()
            self.words = [int.from_bytes(digest[i:i + 4], "big") for i in range(0, 32, 4)]
            self.block += 1
        return self.words.pop(0)

    def range(self, a, b):
        span = b - a
        limit = 2**32 - (2**32 % span)
        while True:
            w = self.word()
            if w < limit:
                return a + w % span


def deal(server_seed, client_seed, turn):
    """Section 7: grid point (redrawn while taken), then u, w, v, for seeds 1 to 4. Answers faces."""
    stream = Stream(server_seed, client_seed, turn)
    taken, faces = [], ""
    for _ in range(4):
        while True:
            x = stream.range(*GRID)
            z = stream.range(*GRID)
            if (x, z) not in taken:
                break
        taken.append((x, z))
        u = stream.range(0, 2)
        stream.range(0, 360)  # w, the turn about the vertical: no part of the face
        v = stream.range(0, 2)
        faces += "1" if u != v else "0"  # section 8: turned over when exactly one half-turn is taken
    return faces


# The side-bet spots: the count of turned-over seeds each wins on, and what it pays to one.
SIDE_SPOTS = {"fourWhite": (4, 15), "fourRed": (0, 15), "threeWhite": (3, 3), "threeRed": (1, 3)}


def stakes_text(stakes):
    return ",".join("%s=%d" % (spot, stakes[spot]) for spot in sorted(stakes))


def chain_of(row):
    """Section 10."""
    fields = [row["prevChain"], row["turn"], row["time"], row["mode"], row["result"], row["count"], row["faces"],
              stakes_text(row["stakes"]), row["net"], row["wallet"], row["riding"], row["added"], row["commitment"],
              row["seed"], row["clientSeed"], row["nonce"], row["scheme"]]
    return hashlib.sha256("\n".join(str(f) for f in fields).encode("ascii")).hexdigest()


def seed_bytes(text):
    if len(text) != 64:
        return None
    try:
        return bytes.fromhex(text)
    except ValueError:
        return None


def check_row(row):
    """Section 11, one row on its own."""
    problems = []
    if chain_of(row) != row["chain"]:
        problems.append("its chain hash does not match its fields: the row was changed")
    count, faces, result = row["count"], row["faces"], row["result"]
    if result not in ("EVEN", "ODD"):
        problems.append('the result "%s" is neither EVEN nor ODD' % result)
    if not 0 <= count <= 4:
        problems.append("a count of %d turned-over seeds" % count)
    elif (result == "ODD") != (count % 2 == 1):
        problems.append("%d turned-over seeds are not %s" % (count, result))
    if faces:
        if len(faces) != 4 or set(faces) - set("01"):
            problems.append('the faces "%s" are not four 0s and 1s' % faces)
        elif faces.count("1") != count:
            problems.append("the faces %s show %d turned over, the count says %d" % (faces, faces.count("1"), count))
    stakes = row["stakes"]
    if stakes.get("even") != row["stakeEven"] or stakes.get("odd") != row["stakeOdd"]:
        problems.append("the stakes by spot disagree with stakeEven and stakeOdd")
    if row["mode"] == "friends":
        if any(stakes.values()) or row["net"] or row["wallet"] or row["riding"] or row["added"]:
            problems.append("a turn with friends moves no money")
        if row["commitment"] or row["seed"] or row["clientSeed"]:
            problems.append("a turn with friends is a physical shake and has no seal or seeds")
        return problems
    if row["mode"] != "computer":
        problems.append('the mode "%s" is neither computer nor friends' % row["mode"])
        return problems
    seed = seed_bytes(row["seed"])
    if seed is None or seed_bytes(row["commitment"]) is None:
        problems.append("the seed or the commitment is not 64 hexadecimal digits")
        return problems
    if row["scheme"] == SCHEME:
        if row["nonce"] != row["turn"]:
            problems.append("its nonce %d is not its turn number" % row["nonce"])
        client = row["clientSeed"]
        if not 1 <= len(client) <= 64 or any(not 0x20 <= ord(c) <= 0x7E for c in client):
            problems.append('the player\'s seed "%s" is not usable' % client)
        expected = commitment_of(seed, row["nonce"])
        if expected != row["commitment"].lower():  # all 64 digits
            problems.append("the seed does not match its commitment: SHA-256 of the seed and turn number is %s, "
                            "the commitment shown before the turn was %s" % (expected, row["commitment"]))
        dealt = deal(seed, client, row["nonce"])
        if dealt != faces:
            problems.append('the seed deals the faces %s, the history says "%s"' % (dealt, faces))
        if dealt.count("1") != count:
            problems.append("the seed deals %d turned-over seeds, the history says %d" % (dealt.count("1"), count))
    elif row["scheme"] == FIRST_SCHEME:
        if hashlib.sha256(seed).hexdigest() != row["commitment"].lower():
            problems.append("the seed does not match its commitment")
        print("turn %d: a first-scheme deal (ChaCha20): its seeds need `tarvona verify`" % row["turn"])
    else:
        problems.append("scheme %s is no scheme of the game's" % row["scheme"])
    odd = result == "ODD"
    win, lose = (row["stakeOdd"], row["stakeEven"]) if odd else (row["stakeEven"], row["stakeOdd"])
    net = win - lose
    if set(stakes) - {"even", "odd"} - set(SIDE_SPOTS):
        problems.append("stakes on spots this verifier does not know: %s" % stakes_text(stakes))
    for spot, (wins_on, odds) in SIDE_SPOTS.items():
        stake = stakes.get(spot, 0)
        if count == wins_on:
            net += stake * odds
            win += stake
        else:
            net -= stake
    if row["net"] != net:
        problems.append("the stakes %s on %s make %d, the history says %d" % (stakes_text(stakes), result, net,
                                                                            row["net"]))
    if row["riding"] != win:
        problems.append("the winning stake left riding is %d, the history says %d" % (win, row["riding"]))
    if row["wallet"] < 0:
        problems.append("a wallet below 0")
    if row["added"] < 0:
        problems.append("$%d left the wallet outside a turn" % -row["added"])
    return problems


def check_history(rows):
    """Section 11, every row and row against row. Answers (turn, problems) for each row."""
    found = []
    before = computer_before = None
    seeds = {}
    for row in rows:
        problems = check_row(row)
        if before is not None:
            if row["turn"] <= before["turn"]:
                problems.append("it comes after turn %d: out of order or repeated" % before["turn"])
            elif row["turn"] > before["turn"] + 1:
                problems.append("%d turn(s) missing before it" % (row["turn"] - before["turn"] - 1))
            if row["prevChain"] != before["chain"]:
                problems.append("it does not continue the chain of turn %d" % before["turn"])
        if row["mode"] == "computer":
            if row["seed"] in seeds:
                problems.append("it repeats the seed of turn %d" % seeds[row["seed"]])
            seeds.setdefault(row["seed"], row["turn"])
            if computer_before is not None:
                expected = computer_before["wallet"] + computer_before["riding"] + row["added"] + row["net"]
                if row["wallet"] + row["riding"] != expected:
                    problems.append("the wallet does not follow from turn %d: $%d with the stake riding expected, "
                                    "the history says $%d" % (computer_before["turn"], expected,
                                                              row["wallet"] + row["riding"]))
            computer_before = row
        before = row
        found.append((row["turn"], problems))
    return found


FIELDS = ("turn", "time", "mode", "result", "count", "faces", "stakeEven", "stakeOdd", "stakes", "net", "wallet",
          "riding", "added", "commitment", "seed", "clientSeed", "nonce", "scheme", "prevChain", "chain")


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        text = sys.stdin.read() if argv[1] == "-" else open(argv[1], encoding="utf-8").read()
        rows = json.loads(text)
    except (OSError, ValueError) as e:
        print("verify_history: cannot read %s: %s" % (argv[1], e), file=sys.stderr)
        return 2
    if not isinstance(rows, list) or not all(isinstance(r, dict) and all(f in r for f in FIELDS) for r in rows):
        print("verify_history: %s is not a turn history (a JSON array of rows with %s)" % (argv[1], ", ".join(FIELDS)),
              file=sys.stderr)
        return 2
    if not rows:
        print("no turns to verify")
        return 2
    found = check_history(rows)
    bad = [turn for turn, problems in found if problems]
    for turn, problems in found:
        if not problems:
            print("turn %d: verified" % turn)
        for p in problems:
            print("turn %d: %s" % (turn, p))
    if not bad:
        print("verified: %d turns, the chain unbroken from %s" % (len(rows), rows[0]["prevChain"]))
        return 0
    print("%d of %d turns disagree; the first is turn %d" % (len(bad), len(rows), bad[0]))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
