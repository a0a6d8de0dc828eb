#!/usr/bin/env python3
"""Writes the manual page of overprint-cli from the command's own help: make_manpage.py CLI OUT.1.gz"""
import gzip
import subprocess
import sys


def roff(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def usage_lines(cli):
    result = subprocess.run([cli, "help"], capture_output=True, text=True,
                            env={"QT_QPA_PLATFORM": "offscreen", "PATH": "/usr/bin:/bin"})
    lines = [line.rstrip() for line in result.stderr.splitlines() if line.strip()]
    if not lines or not lines[0].startswith("用法:"):
        sys.exit("make_manpage: unexpected help output: " + result.stderr)
    return lines[0].split(":", 1)[1].strip(), [line.strip() for line in lines[1:]]


def page(synopsis, commands, version):
    out = [
        '.TH OVERPRINT-CLI 1 "" "overprint %s" "User Commands"' % version,
        ".ad l",
        ".nh",
        ".SH NAME",
        "overprint\\-cli \\- print filled\\-in forms onto pre\\-printed paper without a window",
        ".SH SYNOPSIS",
        ".B " + roff(synopsis),
        ".SH DESCRIPTION",
        "Does the main work of the Overprint form printing program from a shell or a script: lists the "
        "template catalogue, prints a template with given values or one copy per row of a CSV file to a "
        "PDF file or a CUPS printer, prints a calibration page, renders barcodes, computes pinyin "
        "initials and money in capitals, and manages users.",
        "Errors are written to standard error and the command exits with a non\\-zero status.",
        ".SH OPTIONS",
        ".TP", ".B \\-\\-data\\-dir DIR",
        "The data folder (database, Config.ini and the other files of the program). Default: the "
        "environment variable OVERPRINT_DATA_DIR, else the per\\-user folder "
        "\\fI~/.local/share/overprint\\fR of an installed program.",
        ".TP", ".B \\-\\-user NAME",
        "Sign in as NAME before printing; the password is read from standard input or OVERPRINT_PASSWORD.",
        ".SH COMMANDS",
    ]
    for command in commands:
        name, _, rest = command.partition(" ")
        out += [".TP", ".B " + roff(name), roff(" ".join(command.split()))]
    out += [
        ".SH ENVIRONMENT",
        ".TP", ".B OVERPRINT_DATA_DIR", "The data folder when \\-\\-data\\-dir is not given.",
        ".TP", ".B OVERPRINT_PASSWORD", "The password of \\-\\-user when standard input gives none.",
        ".SH EXAMPLES",
        ".nf",
        "overprint\\-cli list",
        "overprint\\-cli fields \\-\\-template ID",
        "overprint\\-cli render \\-\\-template ID \\-\\-set Edit2=Shop \\-\\-out note.pdf",
        "overprint\\-cli print \\-\\-template ID \\-\\-rows orders.csv \\-\\-out batch.pdf",
        "overprint\\-cli calibrate \\-\\-template ID \\-\\-out calibration.pdf",
        ".fi",
        ".SH SEE ALSO",
        "The program's help page, /usr/share/overprint/default/help/help.html.",
    ]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_manpage.py CLI VERSION OUT.1.gz")
    synopsis, commands = usage_lines(sys.argv[1])
    text = page(synopsis, commands, sys.argv[2]).encode("utf-8")
    with open(sys.argv[3], "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as packed:
            packed.write(text)


main()
