#!/usr/bin/env python3
# contents.py GUIDE TOPIC OUT: the help viewer's contents file (.hhc) made from the user guide's headings with
# an id, each entry opening TOPIC (the name the guide has in the help file) at that id, so the contents
# always follow the guide.
import html
import re
import sys


def entry(name, local, depth):
    pad = "  " * depth
    return (f'{pad}<LI> <OBJECT type="text/sitemap">\n'
            f'{pad}  <param name="Name" value="{html.escape(name)}">\n'
            f'{pad}  <param name="Local" value="{html.escape(local)}">\n'
            f'{pad}  </OBJECT>\n')


def main(guide, topic, out):
    with open(guide, encoding="utf-8") as f:
        text = f.read()
    title = re.search(r"<h1[^>]*>(.*?)</h1>", text, re.S)
    lines = ['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">\n<HTML>\n<BODY>\n<UL>\n',
             entry(html.unescape(re.sub(r"<[^>]+>", "", title.group(1))) if title else topic, topic, 1),
             "  <UL>\n"]
    for _, anchor, heading in re.findall(r'<h([23]) id="([^"]+)">(.*?)</h[23]>', text, re.S):
        name = html.unescape(re.sub(r"<[^>]+>", "", heading)).strip()
        lines.append(entry(name, f"{topic}#{anchor}", 2))
    lines.append("  </UL>\n</UL>\n</BODY>\n</HTML>\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: contents.py GUIDE TOPIC OUT")
    main(*sys.argv[1:])
