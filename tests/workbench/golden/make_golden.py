#!/usr/bin/env python3
"""Writes the expected protocol files, line by line as a student would read them.

Each file: the header with the box code, an empty line, then per attempt "Попытка: ",
"Вход k: " for every input, "Выход k: " for every output and an empty line; Windows-1251,
CR LF. Run from this directory; the rows must match the tables in protocol_file_test.cpp.
"""

TES = "Протокол тестирования черного ящика № "
PRO = "Протокол проверки гипотезы о черном ящике № "
NE, NMOG, WRONG = " - не понимаю", " - не могу", " - неверно"


def protocol(header, code, inputs, outputs, rows):
    lines = [header + code, ""]
    for row in rows:
        lines.append("Попытка: " + row[0])
        for k in range(inputs):
            lines.append(f"Вход {k + 1}: " + row[1 + k])
        for k in range(outputs):
            lines.append(f"Выход {k + 1}: " + row[1 + inputs + k])
        lines.append("")
    return "".join(line + "\r\n" for line in lines).encode("cp1251")


FILES = {
    "test_11105.tes": (TES, "11105", 1, 1, [
        ["1", "аист", "ст"], ["2", "ая", NMOG], ["3", "cat" + NE, ""]]),
    "check_11101.pro": (PRO, "11101", 1, 1, [
        ["1", "кот", "К"], ["2", "", "x" + WRONG], ["3", "Ёж", " " + WRONG]]),
    "test_12101.tes": (TES, "12101", 1, 2, [
        ["1", "-12", "144", "-1728"], ["2", "1000", NMOG, NMOG], ["3", NE, "", ""]]),
    "check_12101.pro": (PRO, "12101", 1, 2, [
        ["1", "7", "49", "343" + WRONG], ["2", "abc", "", ""]]),
    "test_31101.tes": (TES, "31101", 3, 1, [
        ["1", "3", "+5", "4", "4"], ["2", "x" + NE, "5", "-1" + NE, ""]]),
    "check_31101.pro": (PRO, "31101", 3, 1, [["1", "1", "2", "3", WRONG]]),
    "test_32101.tes": (TES, "32101", 3, 2, [
        ["1", "0", "-7", "12", "2", "1"], ["2", "12345678901", "1", "2", NMOG, ""]]),
    "check_32101.pro": (PRO, "32101", 3, 2, [
        ["1", "1", "2", "3", "1", "2" + WRONG], ["2", "4", "4", "4", "3", "0"]]),
    "empty_21101.tes": (TES, "21101", 2, 1, []),
    "empty_21101.pro": (PRO, "21101", 2, 1, []),
}

for name, args in FILES.items():
    with open(name, "wb") as f:
        f.write(protocol(*args))
