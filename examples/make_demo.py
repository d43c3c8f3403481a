#!/usr/bin/env python3
"""Writes the demo beside the program: quorvel.ini (the worked example
profile, in GBK) and config.bin, the made-up target it describes.

config.bin holds, at the items' locations, bytes that match one option of
each item (画面模式 窗口 at 0x10, 帧率 60帧 at 0x12, 语言 简体中文 at 0x14),
the number 75 at 0x16 for 视野, a number item that takes a typed value, and
at 0x1C the CRC-32 of the bytes from 0x20 to the end, least significant
byte first, as the profile's 效验文件 rule asks.

Run it from anywhere: python3 examples/make_demo.py
"""

import pathlib
import struct
import zlib

DEMO = pathlib.Path(__file__).resolve().parent / "demo"

PROFILE = """\
[程序]
标题=示例设置修改器
Ver=1.2
文件名=config.bin|config.bin
ad=修改前请先备份文件
参数表列数=2
效验文件=crc32|1C|20|文件尾

[画面模式]
定位=0x10
选项1=窗口|00
选项2=全屏|01
文本颜色=蓝色
选项背景=浅灰

[帧率]
定位=12h
选项1=30帧|1E00
选项2=60帧|3C00
选项3=不限|FF00

[语言]
定位=14
选项1=简体中文|04
选项2=英文|09
文本背景=嫩黄

[视野]
定位=16
数值=u16|60|120
选项1=标准|5A00
选项2=广角|6E00
"""


def target() -> bytes:
    data = bytearray(0x40)
    data[0x00:0x08] = b"QVDEMO\x00\x01"  # a header of the made-up format
    data[0x10] = 0x00                    # 画面模式: 窗口
    data[0x12:0x14] = b"\x3C\x00"        # 帧率: 60帧
    data[0x14] = 0x04                    # 语言: 简体中文
    data[0x16:0x18] = struct.pack("<H", 75)  # 视野: 75, no preset's value
    data[0x20:0x40] = bytes((i * 7 + 3) & 0xFF for i in range(0x20))  # the covered data
    data[0x1C:0x20] = struct.pack("<I", zlib.crc32(bytes(data[0x20:])))
    return bytes(data)


def main() -> None:
    DEMO.mkdir(exist_ok=True)
    # Windows line ends, as a profile written on Windows has them.
    (DEMO / "quorvel.ini").write_bytes(PROFILE.replace("\n", "\r\n").encode("gbk"))
    (DEMO / "config.bin").write_bytes(target())


if __name__ == "__main__":
    main()
