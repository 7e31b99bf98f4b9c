#!/usr/bin/env python3
"""Keeps a few frames of the former splash video as reference data for the splash test.

    tools/intro_reference.py [OLD_AVI] [OUT_DIR]

OLD_AVI is the Motion-JPEG AVI the splash used to play (default: assets/b1_01.avi as committed
at the last commit that had it); OUT_DIR defaults to tests/screens/intro_reference. Writes the
JPEG pictures of frames 0, 10, 20, 30 and 49 exactly as they are stored in the AVI
(frame_NNN.jpg), and intro.txt with the AVI's frame count and frame duration and the length of
assets/zasr.wav, read from their headers. The same input always gives the same bytes.
"""

import struct
import subprocess
import sys
import wave
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
FRAMES = (0, 10, 20, 30, 49)


def old_avi():
    commit = subprocess.run(["git", "-C", str(SOURCE), "log", "-1", "--format=%H", "--",
                             "assets/b1_01.avi"], check=True, stdout=subprocess.PIPE,
                            text=True).stdout.strip()
    blob = subprocess.run(["git", "-C", str(SOURCE), "show", "%s:assets/b1_01.avi" % commit],
                          check=True, stdout=subprocess.PIPE).stdout
    if not blob.startswith(b"RIFF"):  # the commit that removed it: take its parent
        blob = subprocess.run(["git", "-C", str(SOURCE), "show",
                               "%s^:assets/b1_01.avi" % commit], check=True,
                              stdout=subprocess.PIPE).stdout
    return blob


def chunks(data, start, end):
    """(id, body offset, size) of the RIFF chunks in data[start:end]; lists are entered."""
    i = start
    while i + 8 <= end:
        cid, size = struct.unpack_from("<4sI", data, i)
        if cid in (b"RIFF", b"LIST"):
            yield from chunks(data, i + 12, min(end, i + 8 + size))
        else:
            yield cid, i + 8, size
        i += 8 + size + (size & 1)


def main():
    data = Path(sys.argv[1]).read_bytes() if len(sys.argv) > 1 else old_avi()
    out = Path(sys.argv[2]) if len(sys.argv) > 2 else SOURCE / "tests/screens/intro_reference"
    if data[:4] != b"RIFF" or data[8:12] != b"AVI ":
        sys.exit("intro_reference: not an AVI file")
    frames, micro = [], None
    for cid, body, size in chunks(data, 0, len(data)):
        if cid == b"avih":
            micro = struct.unpack_from("<I", data, body)[0]
        elif cid == b"00dc" and size > 0:
            frames.append(data[body:body + size])
    if micro is None or len(frames) <= max(FRAMES):
        sys.exit("intro_reference: no avih header or too few frames (%d)" % len(frames))
    out.mkdir(parents=True, exist_ok=True)
    for index in FRAMES:
        (out / ("frame_%03d.jpg" % index)).write_bytes(frames[index])
    with wave.open(str(SOURCE / "assets/zasr.wav")) as sound:
        sound_ms = sound.getnframes() * 1000 // sound.getframerate()
    (out / "intro.txt").write_text("frames %d\nframe_us %d\nsound_ms %d\n" % (
        len(frames), micro, sound_ms))


if __name__ == "__main__":
    main()
