#!/usr/bin/env python3
"""The standard-library verifier (tools/verify_history.py) and `tarvona verify` over a scripted
30-turn session of the real program: both pass it, and both fail, naming the row, on each of a
deleted row, a duplicated row, two rows swapped, a changed face, a row relabelled "friends" and a
raised wallet, whether or not the editor also rewrote the chain hashes after the edit."""
import argparse
import hashlib
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

TURNS = 30


def session(turns):
    """A note on EVEN, a shake, the bowl dragged aside, the reset button: `turns` times."""
    lines, t = [], 0.5
    for _ in range(turns):
        lines += ["at %.2f pointer down 170 150" % t, "at %.2f pointer up 170 150" % (t + 0.1)]
        lines.append("at %.2f shake 2" % (t + 0.4))
        t += 2.5
        for dt, verb, x, y in ((0, "down", 400, 250), (0.1, "move", 500, 262), (0.2, "move", 600, 275),
                               (0.3, "move", 655, 285), (0.5, "up", 655, 285)):
            lines.append("at %.2f pointer %s %d %d" % (t + dt, verb, x, y))
        t += 2.5
        lines.append("at %.2f click ResetPosition" % t)
        t += 0.5
    return "\n".join(lines) + "\n", t + 0.5


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def chain_of(row):
    """Rewrites a row's chain as the verifier computes it (an editor covering their tracks)."""
    stakes = ",".join("%s=%d" % (k, row["stakes"][k]) for k in sorted(row["stakes"]))
    fields = [row["prevChain"], row["turn"], row["time"], row["mode"], row["result"], row["count"], row["faces"],
              stakes, row["net"], row["wallet"], row["riding"], row["added"], row["commitment"], row["seed"],
              row["clientSeed"], row["nonce"], row["scheme"]]
    return hashlib.sha256("\n".join(str(f) for f in fields).encode()).hexdigest()


def rechain(rows):
    prev = rows[0]["prevChain"]
    for r in rows:
        r["prevChain"] = prev
        r["chain"] = chain_of(r)
        prev = r["chain"]
    return rows


def flip_face(row):
    i = row["faces"].index("1") if "1" in row["faces"] else 0
    faces = list(row["faces"])
    faces[i] = "0" if faces[i] == "1" else "1"
    row["faces"] = "".join(faces)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tarvona", required=True)
    ap.add_argument("--verifier", required=True)
    a = ap.parse_args()
    failures = []
    work = tempfile.mkdtemp(prefix="tarvona-verify-")
    try:
        data = os.path.join(work, "data")
        script, end = session(TURNS)
        with open(os.path.join(work, "turns.txt"), "w") as f:
            f.write(script)
        r = run([a.tarvona, "--headless", "--scene", "GameMain", "--mode", "computer", "--seed", "23", "--seconds",
                 str(end), "--data-dir", data, "--script", os.path.join(work, "turns.txt")])
        assert r.returncode == 0, r.stdout + r.stderr
        h = run([a.tarvona, "--data-dir", data, "history", "--json", "--limit", "0"])
        assert h.returncode == 0, h.stderr
        rows = json.loads(h.stdout)
        assert len(rows) == TURNS, "%d rows" % len(rows)
        assert all(r["stakeEven"] > 0 for r in rows[1:]), "every turn after the first stakes on EVEN"

        def verify_json(rows_):
            return run([sys.executable, a.verifier, "-"], input=json.dumps(rows_))

        good = verify_json(rows)
        if good.returncode != 0 or ("verified: %d turns" % TURNS) not in good.stdout:
            failures.append("the untouched history does not verify:\n" + good.stdout)
        print("verify_history.py on %d turns: exit %d" % (TURNS, good.returncode))
        v = run([a.tarvona, "--data-dir", data, "verify"])
        if v.returncode != 0:
            failures.append("tarvona verify fails the untouched history:\n" + v.stdout)
        print("tarvona verify on %d turns: exit %d" % (TURNS, v.returncode))

        # Each edit: what it does to the JSON rows, the same edit on the store, the first row named.
        k = 12  # a row in the middle (index), turn k + 1
        edits = {
            "a deleted row": (lambda rs: rs.pop(k), "DELETE FROM turns WHERE id = %d" % (k + 1), k + 2),
            "a duplicated row": (lambda rs: rs.insert(k + 1, dict(rs[k])),
                                 "INSERT INTO turns SELECT * FROM turns WHERE id = %d" % TURNS, None),
            "two rows swapped": (lambda rs: rs.__setitem__(slice(k, k + 2), [rs[k + 1], rs[k]]),
                                 "UPDATE turns SET id = CASE id WHEN %d THEN %d ELSE %d END WHERE id IN (%d, %d)"
                                 % (k + 1, k + 2, k + 1, k + 1, k + 2), k + 2),
            "a changed face": (lambda rs: flip_face(rs[k]), None, k + 1),
            "a row relabelled friends": (lambda rs: rs[k].update(mode="friends"),
                                         "UPDATE turns SET mode = 'friends' WHERE id = %d" % (k + 1), k + 1),
            "a raised wallet": (lambda rs: rs[k].update(wallet=rs[k]["wallet"] + 100),
                                "UPDATE turns SET wallet = wallet + 100 WHERE id = %d" % (k + 1), k + 1),
        }
        # Checked by the JSON verifier only (the store's own verify has its unit tests): a seal
        # that differs from the seed's only in its last digit.
        json_only = {
            "a commitment changed in its last digit": (
                lambda rs: rs[k].update(commitment=rs[k]["commitment"][:-1] + ("0" if rs[k]["commitment"][-1] != "0" else "1")),
                None, k + 1),
        }
        for name, (edit, sql, first) in list(edits.items()) + list(json_only.items()):
            for chained in (False, True):
                rs = json.loads(h.stdout)
                edit(rs)
                if chained:
                    rechain(rs)
                out = verify_json(rs)
                label = name + (" with the chain rewritten" if chained else "")
                print("verify_history.py, %s: exit %d, %s" % (label, out.returncode, out.stdout.strip().splitlines()[-1]))
                if out.returncode != 1:
                    failures.append("verify_history.py passes " + label + ":\n" + out.stdout)
                elif first is not None and ("the first is turn %d" % first) not in out.stdout:
                    failures.append("verify_history.py names the wrong row for " + label + ":\n" + out.stdout)
        # The same edits on the store itself, for `tarvona verify`.
        for name, (edit, sql, first) in edits.items():
            if name == "a changed face":
                rs = json.loads(h.stdout)
                flip_face(rs[k])
                sql = "UPDATE turns SET faces = '%s' WHERE id = %d" % (rs[k]["faces"], k + 1)
            copy = os.path.join(work, "edited")
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(data, copy)
            db = sqlite3.connect(os.path.join(copy, "prefs.sqlite3"))
            if name == "a duplicated row":
                # A copy of a middle row added as the newest, under the next number.
                db.execute("INSERT INTO turns(id, time, mode, result, count, stake_even, stake_odd, net, wallet, "
                           "riding, commitment, seed, faces, added, client_seed, nonce, scheme, prev_chain, chain) "
                           "SELECT %d, time, mode, result, count, stake_even, stake_odd, net, wallet, riding, "
                           "commitment, seed, faces, added, client_seed, nonce, scheme, prev_chain, chain FROM turns "
                           "WHERE id = %d" % (TURNS + 1, k + 1))
                first = TURNS + 1
            elif name == "two rows swapped":
                first = k + 1  # the store's row k + 1 now holds turn k + 2: its number gives it away
                db.execute("UPDATE turns SET id = -1 WHERE id = %d" % (k + 1))
                db.execute("UPDATE turns SET id = %d WHERE id = %d" % (k + 1, k + 2))
                db.execute("UPDATE turns SET id = %d WHERE id = -1" % (k + 2))
            else:
                db.execute(sql)
            db.commit()
            db.close()
            out = run([a.tarvona, "--data-dir", copy, "verify"])
            last = out.stdout.strip().splitlines()[-1] if out.stdout.strip() else out.stderr
            print("tarvona verify, %s: exit %d, %s" % (name, out.returncode, last))
            if out.returncode != 1 or ("the first is turn %d" % first) not in out.stdout:
                failures.append("tarvona verify on " + name + ":\n" + out.stdout + out.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
