#!/usr/bin/env python3
"""Writes the tiny made-up DBF seed files of fuzz_dbf into corpus/dbf/."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "dbf")


def dbf(fields, records, version=0x03, count=None, eof=True):
    header_len = 32 + 32 * len(fields) + 1
    record_len = 1 + sum(f[2] for f in fields)
    n = len(records) if count is None else count
    out = struct.pack("<BBBBIHH", version, 124, 1, 15, n, header_len, record_len)
    out += b"\0" * 17 + b"\xC9" + b"\0" * 2
    for name, typ, width, dec in fields:
        out += name.encode().ljust(11, b"\0") + typ.encode() + b"\0" * 4
        out += bytes([width, dec]) + b"\0" * 14
    out += b"\x0D"
    for flag, values in records:
        rec = flag
        for (name, typ, width, dec), v in zip(fields, values):
            rec += v.encode("cp1251")[:width].ljust(width) if typ == "C" else v.encode().rjust(width)
        out += rec
    return out + (b"\x1A" if eof else b"")


PEOPLE = [("NAME", "C", 10, 0), ("SUM", "N", 8, 2), ("DT", "D", 8, 0), ("OK", "L", 1, 0)]
ROWS = [
    (b" ", ["Иванов", "12.50", "20240131", "T"]),
    (b"*", ["ПЕТРОВ", "-3.00", "        ", "F"]),
    (b" ", ["abc", "  1x", "20231301", "?"]),
]

SEEDS = {
    "people.dbf": dbf(PEOPLE, ROWS),
    "empty.dbf": dbf(PEOPLE, []),
    "numbers_only.dbf": dbf([("NP", "N", 5, 0), ("S", "N", 12, 2)],
                            [(b" ", ["99999", "1000.25"]), (b" ", ["     ", "  garbage "])]),
    "no_eof.dbf": dbf(PEOPLE, ROWS[:1], eof=False),
    "count_too_big.dbf": dbf(PEOPLE, ROWS, count=7),
    "truncated.dbf": dbf(PEOPLE, ROWS)[:150],
    "foxpro.dbf": dbf([("ID", "N", 3, 0), ("T", "C", 4, 0)], [(b" ", ["1", "ab"])], version=0x30),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
