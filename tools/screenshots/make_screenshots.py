#!/usr/bin/env python3
"""Pictures of the program for its help page and the README, taken from the built program itself on a fresh
data folder: make_screenshots.py OVERPRINT OVERPRINT_CLI OUT_DIR

main-window.png, print-preview.png, offset-help.png and designer.png come from the program (its
--screenshots option); printed-page.png and calibration-page.png are what overprint-cli prints."""
import os
import subprocess
import sys
import tempfile

SAMPLE = "送货单"
# The delivery note's fields as the program's screenshot fills them, and its total.
VALUES = [("Edit2", "示例五金店"), ("Edit3", "上海市浦东新区张江路 88 号"),
          ("Edit4", "13800000000"), ("Edit5", "六角螺栓"), ("Edit10", "M8×40"), ("Edit20", "20"),
          ("Edit25", "12.50"), ("Edit30", "250.00"), ("Edit6", "平垫圈"), ("Edit11", "M8"), ("Edit21", "10"),
          ("Edit26", "3.00"), ("Edit31", "30.00"), ("CurrencyEdit1", "280.00")]


def run(args, env):
    result = subprocess.run(args, capture_output=True, text=True, env=env, timeout=300)
    if result.returncode != 0:
        sys.exit("make_screenshots: %s failed (%d): %s" % (" ".join(args), result.returncode, result.stderr))
    return result.stdout


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program, cli, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="overprint-shots-") as work:
        env = dict(os.environ)
        env.pop("OVERPRINT_DATA_DIR", None)
        env.update({"QT_QPA_PLATFORM": "offscreen", "FIREBIRD_LOCK": os.path.join(work, "lock"),
                    "XDG_RUNTIME_DIR": work, "LANG": "C.UTF-8"})
        os.makedirs(env["FIREBIRD_LOCK"])
        data = os.path.join(work, "data")
        base = [cli, "--data-dir", data]
        ids = [line.split("\t")[0] for line in run(base + ["list"], env).splitlines()
               if line.split("\t")[-1] == SAMPLE]
        if not ids:
            sys.exit("make_screenshots: the shipped database has no %s" % SAMPLE)
        sets = []
        for column, value in VALUES:
            sets += ["--set", "%s=%s" % (column, value)]
        run(base + ["render", "--template", ids[0], "--dpi", "90", "--out", os.path.join(out, "printed-page.png")]
            + sets, env)
        run(base + ["calibrate", "--template", ids[0], "--dpi", "90",
                    "--out", os.path.join(out, "calibration-page.png")], env)
        run([program, "--data-dir", data, "--screenshots", out], env)


main()
