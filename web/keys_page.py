#!/usr/bin/env python3
"""Writes the page's key list (keys.html) from the "Keys" section of the README,
so that the keys are written down in one place only.

Usage: keys_page.py README.md OUTPUT.html
"""

import html
import re
import sys


def inline(text):
    """Markdown's inline code spans as <code>, everything else escaped."""
    parts = re.split(r"`([^`]*)`", text)
    return "".join(html.escape(p) if i % 2 == 0 else "<code>%s</code>" % html.escape(p)
                   for i, p in enumerate(parts))


def section(lines, title):
    start = lines.index("## " + title) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return lines[start:end]


def render(lines):
    out = []
    paragraph = []
    rows = []

    def flush():
        if paragraph:
            out.append("<p>%s</p>" % inline(" ".join(paragraph)))
            paragraph.clear()
        if rows:
            head, body = rows[0], rows[2:]
            out.append("<table>")
            out.append("<tr>%s</tr>" % "".join("<th>%s</th>" % inline(c) for c in head))
            for row in body:
                out.append("<tr>%s</tr>" % "".join("<td>%s</td>" % inline(c) for c in row))
            out.append("</table>")
            rows.clear()

    for line in lines:
        if line.startswith("|"):
            if paragraph:
                flush()
            rows.append([c.strip() for c in line.strip().strip("|").split("|")])
        elif line.strip():
            if rows:
                flush()
            paragraph.append(line.strip())
        else:
            flush()
    flush()
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: keys_page.py README.md OUTPUT.html")
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        keys = section(lines, "Keys")
    except ValueError:
        sys.exit("keys_page.py: %s has no \"## Keys\" section" % sys.argv[1])
    page = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Quadrant Patrol: keys</title>
<link rel="icon" href="data:,">
<style>
body { background: #000; color: #ccc; font: 15px/1.5 sans-serif; max-width: 48em; margin: 2em auto; padding: 0 1em; }
h1 { color: #fff; font-size: 1.4em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #555; padding: 0.2em 0.6em; text-align: left; vertical-align: top; }
code { color: #ff5; }
a { color: #5ff; }
</style>
</head>
<body>
<h1>Quadrant Patrol: keys</h1>
%s
<p><a href="index.html">Back to the game</a></p>
</body>
</html>
""" % render(keys)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
