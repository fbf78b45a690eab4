"""Writes the files of a big-text round trip into a folder, for bench/bigtext.sh
and bench/steady.sh:
  text.txt     the source text, UTF-8, lines ending in CR LF as a pane gives them
  answer.json  the service's answer to it: one segment per line, each with its
               translation (line end included) and its source, as the service sends
  body.form    the form body of the POST that translates it from en to de
  shown.txt    the translation as the result pane gives it back, UTF-8, CR LF
Usage: python3 bench/bigtext.py <folder> <MiB of source text>
The text is the same for the same size: a fixed seed."""
import json
import os
import random
import sys
import urllib.parse

folder, mib = sys.argv[1], float(sys.argv[2])
rng = random.Random(28)
# Some letters outside ASCII, so that encoding and decoding do real work.
english = ("the station is a short walk from old market square and every morning "
           "trains leave for coast while café opens its doors naïve visitors ask "
           "about façade of museum").split()
german = ("der Bahnhof ist nur ein kurzer Fußweg vom alten Marktplatz und jeden Morgen "
          "fahren Züge zur Küste während das Café öffnet neugierige Besucher fragen "
          "nach Fassade des Museums").split()


def wrapped(words):
    """The words as lines of at most 72 characters, as a hard-wrapped text has them."""
    out, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > 72:
            out.append(line)
            line = w
        else:
            line = line + " " + w if line else w
    return out + [line]

lines, shown = [], []
size = 0
limit = int(mib * 1024 * 1024)
while size < limit:
    # Paragraphs of a few dozen to some hundred words, half of them
    # hard-wrapped, and an empty line between paragraphs now and then.
    start = len(lines)
    if lines and rng.random() < 0.2:
        lines.append("")
        shown.append("")
    n = rng.randint(8, 120)
    source = [rng.choice(english) for _ in range(n)]
    target = [rng.choice(german) for _ in range(n)]
    source[0], target[0] = source[0].capitalize(), target[0].capitalize()
    source[-1] += "."
    target[-1] += "."
    if rng.random() < 0.5:
        # The same words per line on both sides, so that the lines pair up.
        for piece in wrapped(source):
            k = len(piece.split())
            lines.append(piece)
            shown.append(" ".join(target[:k]))
            target = target[k:]
    else:
        lines.append(" ".join(source))
        shown.append(" ".join(target))
    size += sum(len(x.encode()) + 2 for x in lines[start:])
text = "\r\n".join(lines)

segments = [[t + "\n", s + "\n", None, None, 10] for t, s in zip(shown, lines)]
answer = json.dumps([segments, None, "en"], ensure_ascii=False, separators=(",", ":"))
# The service's encoding: these stay, a space becomes "+", the rest is %XX.
q = urllib.parse.quote_plus(text.encode(), safe="!$'()*@")
body = "client=gtx&dt=t&q=" + q + "&sl=en&tl=de"

os.makedirs(folder, exist_ok=True)
for name, data in (("text.txt", text), ("answer.json", answer), ("body.form", body),
                   ("shown.txt", "\r\n".join(shown).strip())):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data.encode())
