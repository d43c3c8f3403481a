#!/usr/bin/env python3
"""Writes the profile fixtures under data/. Run once; the files are committed
byte for byte. Text is written as GBK unless a fixture is about another
encoding; raw bytes (invalid GBK, zero bytes) are spelled out with \\x."""

import pathlib

DATA = pathlib.Path(__file__).parent / "data"
ROOT = pathlib.Path(__file__).resolve().parents[2]


def gbk(text):
    return text.encode("gbk")


def write(name, data):
    (DATA / name).write_bytes(data)


# The same profile in every encoding a profile file may have. 😀 has no GBK
# form and must come out as "?".
ENCODED = "[程序]\r\n标题=示例设置修改器\r\nVer=1.2\r\n[画面模式]\r\n选项1=窗口|00\r\n"
write("encoding_gbk.ini", gbk(ENCODED))
write("encoding_utf8_bom.ini", b"\xEF\xBB\xBF" + (ENCODED + "表情=笑😀脸\r\n").encode("utf-8"))
write("encoding_utf16le_bom.ini", b"\xFF\xFE" + (ENCODED + "表情=笑😀脸\r\n").encode("utf-16-le"))
write("encoding_utf16be_bom.ini", b"\xFE\xFF" + (ENCODED + "表情=笑😀脸\r\n").encode("utf-16-be"))
# Without a mark a UTF-8 file is taken as GBK bytes as they stand.
write("encoding_utf8_no_mark.ini", "[A]\nkey=中文\n".encode("utf-8"))

# CR LF, LF and lone CR all end lines, in any mixture; blank lines between.
write("line_ends.ini", b"[crlf]\r\na=1\r\nb=2\r\n[lf]\na=3\n\nb=4\n[cr]\ra=5\r\rb=6\r[mixed]\r\na=7\nb=8\rc=9")

# Double-byte characters whose second byte is a delimiter or an ASCII letter.
# 癧 is B0 5B ("[" second), 癩 is B0 5D ("]" second), 丄 is 81 41 ("A"
# second), 乤 is 81 61 ("a" second); 81 3D puts "=" second.
write("gbk_delimiters.ini",
      b"[before]\r\n"
      b"[x\xB0\x5D\r\n"             # its only "]" is the second byte of 癩: ignored
      b"stays=yes\r\n"              # so this key stays in [before]
      b"[\xB0\x5D]\r\n"             # header 癩
      b"k\x81=x=1\r\n"              # key k 81 3D x, value 1
      b"\xB0\x5B\xB0\x5D=2\r\n"     # key 癧癩
      b"Q\x81\x41=upper\r\n"        # key Q丄
      b"Q\x81\x61=lower\r\n"        # key Q乤, another key
      b"\xA3\xC1=fullwidth\r\n"     # key Ａ (full-width A)
      b"q=\"x\x81\"\r\n"            # value ends with 81 22: no closing quote
      b"tail=x\x81 \r\n"            # the blank after 81 is its second byte: kept
      b"lone=end\x81")              # a first byte at the very end of the file

# White space around lines, keys and values; other control bytes and the
# full-width blank A1 A1 stay.
write("white_space.ini",
      b" \t[ spaced ] \t\r\n"
      b"\t key one \v=\f value one \t\r\n"
      b"ctl\x01=\x1Fv\x1F\r\n"
      b"wide=" + gbk("\u3000全角\u3000") + b"\r\n")

# Section headers.
write("headers.ini",
      b"[A] ; x\r\nk=A\r\n"
      b"[B]]\r\nk=B]\r\n"
      b"[[C]\r\nk=[C\r\n"
      b"[ D E ]\r\nk=D E\r\n"
      b"[F\r\n"                       # no "]": ignored; k2 belongs to "D E"
      b"k2=still D E\r\n"
      b"[]\r\nk=empty\r\n"
      b"[ ]\r\nk=blank\r\n"
      b"[G]tail\r\nk=G\r\n")

# Key lines: no comments, a key without "=", the first key winning.
write("keys.ini",
      b"[s]\r\n"
      b";k=1\r\n"
      b"k=2 ;c\r\n"
      b"bare\r\n"
      b"bare=later\r\n"
      b"empty=\r\n"
      b"empty=later\r\n"
      b"Ver=first\r\n"
      b"VER=second\r\n"
      b"=no key\r\n"
      b"a=b=c\r\n")

# Keys before the first header belong to a nameless section.
write("nameless.ini", b"top=1\r\n[s]\r\nk=2\r\n")

# Repeated sections: the list keeps both, look-up sees only the first.
write("duplicate_sections.ini",
      gbk("[程序]\r\nk=1\r\n[A]\r\nk=a1\r\n[程序]\r\nk=2\r\nonly2=x\r\n[a]\r\nk=a2\r\nonlya2=y\r\n[B]\r\n"))

# Quotes: one matching pair at both ends of a value of 2 bytes or more.
write("quotes.ini",
      b"[q]\r\n"
      b"double=\"x\"\r\n"
      b"single='x'\r\n"
      b"empty=\"\"\r\n"
      b"one=\"\r\n"
      b"open=\"x\r\n"
      b"mixed=\"x'\r\n"
      b"inner=a\"b\"\r\n"
      b"spaced= \"x y\" \r\n"
      b"inside=\" x \"\r\n")

# Zero bytes end names and values where they stand.
write("zero_bytes.ini",
      b"[s]\r\n"
      b"value=ab\x00cd\r\n"
      b"z\x00y=1\r\n"
      b"quoted=\"ab\x00\"\r\n"
      b"[S2\x00tail]\r\n"
      b"k=2\r\n"
      b"[\x00X]\r\n"
      b"k=3\r\n")

# Option lists for countOptions.
write("options.ini", gbk(
    "[三项]\r\n选项1=a|00\r\n选项2=b|01\r\n选项3=c|02\r\n选项4=\r\n"
    "[缺三]\r\n选项1=a|00\r\n选项2=b|01\r\n选项4=d|03\r\n"
    "[空二]\r\n选项1=a|00\r\n选项2=\r\n选项3=c|02\r\n"
    "[无项]\r\n定位=10\r\n"
    "[空格]\r\n选项1= \t\r\n"))

# The worked example profile: the bundled demo's own, byte for byte.
write("worked_example.ini", (ROOT / "examples" / "demo" / "quorvel.ini").read_bytes())

# 程序 twice among the sections: only the first leaves the item list.
write("program_twice.ini", gbk("[程序]\r\n[A]\r\n[程序]\r\n[B]\r\n"))
# No 程序 at all.
write("no_program.ini", gbk("[A]\r\n[B]\r\n"))
# 程序 after an item.
write("program_later.ini", gbk("[A]\r\n[程序]\r\n[B]\r\n"))
# A first byte (81) right before a line end takes the LF as its second byte,
# so the next line joins this one; the CR LF after "b=2" ends it.
write("gbk_lead_before_line_end.ini", b"[s]\r\na=x\x81\nb=2\r\nc=3\r\n")
