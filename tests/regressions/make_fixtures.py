#!/usr/bin/env python3
"""Writes the regression fixtures under data/ (GBK profiles). Run once; the
files are committed byte for byte. The inputs the fuzzers found are kept as
they were found, under data/fuzz/<target>/."""

import pathlib

DATA = pathlib.Path(__file__).parent / "data"


def write(name, text):
    (DATA / name).write_bytes(text.replace("\n", "\r\n").encode("gbk"))


# An item without options whose profile still has a key 选项0: accepting in
# its empty list names option 0, which must not read that key.
write("option_zero.ini", """\
[程序]
文件名=target.bin|target.bin
[空]
定位=2
选项0=x|AA
""")
