"""The demo target's bytes for the real-window test.

  target_bytes.py spoil TARGET           -- checks it holds 窗口 (0x00 at 0x10)
                                            and spoils its stored CRC-32
  target_bytes.py check TARGET ORIGINAL [VIEW]
                                         -- exit 0 when TARGET is ORIGINAL with
                                            全屏 (0x01) at 0x10, VIEW (if given)
                                            as 视野's u16 at 0x16, and the CRC-32
                                            of bytes 0x20..end at 0x1C (LSB first)
"""
import struct
import sys
import zlib

OPTION_AT, VIEW_AT, CRC_AT, CRC_FROM = 0x10, 0x16, 0x1C, 0x20


def with_crc(data: bytearray) -> bytearray:
    data[CRC_AT:CRC_AT + 4] = struct.pack("<I", zlib.crc32(bytes(data[CRC_FROM:])))
    return data


def main() -> int:
    action, target = sys.argv[1], sys.argv[2]
    data = bytearray(open(target, "rb").read())
    if action == "spoil":
        if data[OPTION_AT] != 0x00 or with_crc(bytearray(data)) != data:
            print("the demo target does not hold 窗口 with its CRC-32", file=sys.stderr)
            return 1
        data[CRC_AT:CRC_AT + 4] = b"\xde\xad\xbe\xef"
        open(target, "wb").write(data)
        return 0
    expected = bytearray(open(sys.argv[3], "rb").read())
    expected[OPTION_AT] = 0x01
    if len(sys.argv) > 4:
        expected[VIEW_AT:VIEW_AT + 2] = struct.pack("<H", int(sys.argv[4]))
    expected = with_crc(expected)
    if data == expected:
        return 0
    print(f"0x10 holds {data[OPTION_AT]:02x}, 0x16 holds {data[VIEW_AT:VIEW_AT + 2].hex()}, 0x1C holds {data[CRC_AT:CRC_AT + 4].hex()}, "
          f"CRC-32 of 0x20.. is {struct.pack('<I', zlib.crc32(bytes(data[CRC_FROM:]))).hex()}, "
          f"{sum(a != b for a, b in zip(data, expected))} bytes differ from the expected target",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
