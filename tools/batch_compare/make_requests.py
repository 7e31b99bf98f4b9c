#!/usr/bin/env python3
"""Writes a fixed file of `vornax-box batch` requests for every box of the catalogue.

The requests come in three rounds, each built from the replies of a reference vornax-box to the
round before it, so that the rules see the tasks their own generators draw and the judging sees
the answers the rules give:

  tasks   every box's generator under many seeds;
  rules   every rule on those tasks, on typical and edge texts and on random ones, with the
          flags set or cleared beforehand, under a seed (some rules draw their answer);
  judging every answer checker and the judging step of an attempt, with the rule's own answer,
          changed copies of it and unrelated texts, under every combination of marks.

Usage: make_requests.py REFERENCE_VORNAX_BOX OUTPUT_FILE
Nothing here depends on the machine: a 64-bit congruential generator of its own draws every
choice, so the same reference program always gives the same file.
"""

import json
import subprocess
import sys

RUS_UPPER = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
RUS_LOWER = RUS_UPPER.lower()
LAT = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
SYMBOLS = "".join(chr(c) for c in range(33, 65))  # "!" .. "@", digits included
OTHER = " «»№\u0098—"  # bytes of Windows-1251 that no alphabet of the boxes holds

# Texts that sit on the edges of the boxes' checks.
EDGE_TEXTS = [
    "", "0", "+0", "-0", "00", "007", "+7", "-7", "7", "9", "10", "-10", "99", "100", "+100",
    "-99", "999", "-999", "+999", "1000", "-1000", "12345", "999999999", "1000000000",
    "9999999999", "+9999999999", "10000000000", "123456789012345678901234567890", "-", "+",
    "--1", "1-", "1 2", " 1", "1a", "a", "A", "я", "Я", "ё", "Ё", "й", "ъ", "ь", "ы", "э",
    "кот", "КОТ", "аист", "йога", "ящик", "бак", "hello", "world", "HeLLo", "abc", "xyz",
    "мама", "папа", "шалаш", "топот", "level", "a b", "кот!", "12кот", "z9",
    "абвгдеёжзийклмнопрстуфхц", "абвгдеёжзийклмнопрстуфхцч", "абвгдеёжзийклмнопрстуфх",
    "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvw",
    "н", "п", "с", "в", "д", "м", "о", "т", "ч", "ш", "Н", "Ч", "б", "1", "2", "3", "4", "5",
    "11", "12", "14", "19", "20", "40", "90", "400", "1ab", "-7", "25", "24", "18", "16",
    "123", "+123", "2147483647", "4294967296", "«»", "№1", "\u0098",
]


class Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return (self.state >> 33) % n if n > 0 else 0

    def pick(self, seq):
        return seq[self.below(len(seq))]


def random_text(g):
    kind = g.below(10)
    n = g.pick([0, 1, 1, 2, 3, 4, 5, 6, 8, 10, 12, 23, 24, 25, 27])
    if kind == 0:
        digits = "".join(g.pick("0123456789") for _ in range(max(n, 1) % 13))
        return g.pick(["", "+", "-"]) + digits
    if kind == 1:
        return str(g.below(2001) - 1000)
    if kind == 2:
        return "".join(g.pick(RUS_UPPER + RUS_LOWER) for _ in range(n))
    if kind == 3:
        return "".join(g.pick(LAT) for _ in range(n))
    if kind == 4:
        return "".join(g.pick(RUS_LOWER + SYMBOLS) for _ in range(n))
    if kind == 5:
        return "".join(g.pick(LAT + SYMBOLS) for _ in range(n))
    if kind == 6:
        return "".join(g.pick(RUS_UPPER + LAT + SYMBOLS + OTHER) for _ in range(n))
    if kind == 7:
        return g.pick(EDGE_TEXTS)
    if kind == 8:
        return str(g.below(10 ** g.pick([1, 2, 3, 4, 10])))
    return "".join(g.pick(RUS_LOWER) for _ in range(min(n, 6)))


def changed(g, text):
    """A near miss of a right answer: another case, order, one character more or less."""
    way = g.below(6)
    if way == 0:
        return text.upper()
    if way == 1:
        return text.lower()
    if way == 2:
        return text[::-1]
    if way == 3:
        return text + g.pick("0123456789" + RUS_LOWER + "a")
    if way == 4:
        return text[:-1]
    chars = list(text)
    for i in range(len(chars) - 1, 0, -1):
        j = g.below(i + 1)
        chars[i], chars[j] = chars[j], chars[i]
    return "".join(chars)


def line(obj):
    return json.dumps(obj, ensure_ascii=False, separators=(",", ":"))


def replies_of(binary, requests):
    result = subprocess.run([binary, "batch"], input="\n".join(requests) + "\n",
                            capture_output=True, text=True, encoding="utf-8", check=True)
    replies = result.stdout.splitlines()
    if len(replies) != len(requests):
        sys.exit(f"make_requests: {len(requests)} requests, {len(replies)} replies")
    return [json.loads(r) for r in replies]


def codes_of(binary):
    out = subprocess.run([binary, "list"], capture_output=True, text=True, check=True).stdout
    return [row.split()[0] for row in out.splitlines() if row.strip()]


def flags(g, n):
    return [g.below(4) == 0 for _ in range(n)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, output = sys.argv[1], sys.argv[2]
    codes = codes_of(binary)
    g = Lcg(20261216)

    # Round 1: tasks.
    tasks_requests = []
    for code in codes:
        for seed in [0, 1, 2, 7, 42, 1000, 65535, 4294967295] + [g.below(1 << 32) for _ in range(22)]:
            tasks_requests.append(line({"op": "seed", "seed": seed}))
            for _ in range(4):
                tasks_requests.append(line({"op": "task", "name": "DoTest" + code}))
    tasks_requests += [line({"op": "task", "name": n}) for n in ["DoTest", "DoTest00000", "DoAlg11101", "dotest11101"]]
    task_replies = replies_of(binary, tasks_requests)
    tasks = {code: [] for code in codes}
    for req, rep in zip(tasks_requests, task_replies):
        r = json.loads(req)
        if r["op"] == "task" and "in" in rep and r["name"][6:] in tasks:
            tasks[r["name"][6:]].append(rep["in"])

    # Round 2: rules.
    rule_requests = []
    for code in codes:
        inputs = [t for t in tasks[code]]
        inputs += [[g.pick(EDGE_TEXTS), g.pick(EDGE_TEXTS), g.pick(EDGE_TEXTS)] for _ in range(40)]
        inputs += [[random_text(g), random_text(g), random_text(g)] for _ in range(80)]
        inputs += [[e] for e in EDGE_TEXTS]
        for k, ins in enumerate(inputs):
            if k % 8 == 0:
                rule_requests.append(line({"op": "seed", "seed": g.below(1 << 32)}))
            req = {"op": "rule", "name": "DoAlg" + code, "in": ins}
            if g.below(3) == 0:
                req["flags"] = flags(g, 5)
            rule_requests.append(line(req))
    for name in ["DoAlg", "DoAlg00000", "DoTest11101", "doalg11101", "DoAlg111010"]:
        rule_requests.append(line({"op": "rule", "name": name, "in": ["кот"], "flags": [True, False, True, False, True]}))
    rule_replies = replies_of(binary, rule_requests)

    # Round 3: answer checkers and the judging step, with the rules' own answers among others.
    judge_requests = []
    for req, rep in zip(rule_requests, rule_replies):
        r = json.loads(req)
        if r["op"] != "rule" or "out" not in rep or not r["name"].startswith("DoAlg"):
            continue
        code = r["name"][5:]
        ins = (r["in"] + ["", "", ""])[:3]
        outs = rep["out"]
        answers = [outs, [changed(g, outs[0]), changed(g, outs[1])], [random_text(g), random_text(g)],
                   ["", ""], [outs[1], outs[0]]]
        for answer in answers[: 2 + g.below(4)]:
            marks = flags(g, 3)
            nmog = g.below(4) == 0
            judge_requests.append(line({"op": "judge", "code": code, "in": ins, "answer": answer,
                                        "ne_mark": marks, "nmog_mark": nmog}))
            judge_requests.append(line({"op": "check", "code": code, "in": ins, "answer": answer,
                                        "ne_mark": marks, "nmog_mark": nmog}))
        if g.below(8) == 0:
            judge_requests.append(line({"op": "seed", "seed": g.below(1 << 32)}))
    # Every mark combination on a few answers of every box; numbers followed by each digit.
    for code in codes:
        for ins in tasks[code][:3] + [[e, "", ""] for e in ["", "0", "7", "-5", "25", "+123", "н", "ж"]]:
            for d in "0123456789":
                for marks, nmog in [([False] * 3, False), ([True, False, False], False),
                                    ([False] * 3, True), ([True, True, True], True)]:
                    answer = [ins[0] + d, ""]
                    judge_requests.append(line({"op": "check", "code": code, "in": ins,
                                                "answer": answer, "ne_mark": marks, "nmog_mark": nmog}))
                    judge_requests.append(line({"op": "judge", "code": code, "in": ins,
                                                "answer": [""] * 2 if d == "0" else answer,
                                                "ne_mark": marks, "nmog_mark": nmog}))
    for bad in ["00000", "1110", "111011", "x", "21102 ", ""]:
        judge_requests.append(line({"op": "judge", "code": bad, "in": [], "answer": [], "ne_mark": [False] * 3,
                                    "nmog_mark": False}))
        judge_requests.append(line({"op": "check", "code": bad, "in": ["1"], "answer": ["1"]}))

    with open(output, "w", encoding="utf-8") as f:
        for r in tasks_requests + rule_requests + judge_requests:
            f.write(r + "\n")


if __name__ == "__main__":
    main()
