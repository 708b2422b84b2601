#!/usr/bin/env bash
# Cuts the shipped fonts (assets/fonts/Inter-*.otf) from the full Inter files in
# assets/fonts/src/, keeping only what the app can draw:
#   - printable ASCII, Latin-1 and Latin Extended-A and -B, Latin Extended Additional and
#     the combining marks, and every letter of src/velmora/core/latin_compositions.h:
#     whatever a name typed on the phone's keyboard holds once composed, accents and all;
#   - the punctuation, number forms and symbols a phone keyboard offers and the trade
#     writes (dashes, quotes, fractions, primes, degree, ≤ ≥ ± √ Ω µ θ);
#   - every character of the text tables (assets/languages) and every non-ASCII
#     character written in the program's sources, so a new text is covered by running
#     this again.
# Only the kerning survives of the layout tables: the renderer reads the outlines, the
# advances and the kerning, never substitutions, so alternates and small capitals are
# dropped. Outlines, advances, kerning and vertical metrics stay as they were, so the
# drawn text is the same pixels. tests/velmora/app/shipped_fonts_test.cpp checks that
# every text has its glyphs. The subsets are committed; run this when a text brings a
# character they lack. Needs fontTools (Debian: python3-fonttools).
set -euo pipefail
cd "$(dirname "$0")/.."

python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import fontTools.subset' 2>/dev/null; then
    python="$candidate"
    break
  fi
done
if [ -z "$python" ]; then
  echo "fontTools not found (Debian: apt-get install python3-fonttools)" >&2
  exit 1
fi

unicodes=$("$python" - <<'EOF'
import json, pathlib, re

fixed = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x00FF),  # Latin-1: accented letters, ¿ ¡ ° ² ³ ¼ ½ ¾ × ÷ ...
    (0x0100, 0x024F),  # Latin Extended-A and -B
    (0x02C6, 0x02DD),  # spacing accents (ˆ ˇ ˘ ˙ ˚ ˛ ˜ ˝)
    (0x0300, 0x036F),  # combining marks
    (0x1E00, 0x1EFF),  # Latin Extended Additional
    (0x2010, 0x2027),  # dashes, quotes, bullet, ellipsis
    (0x2030, 0x203A),  # per mille, primes, angle quotes
    (0x2150, 0x215F),  # fractions (⅛ ⅜ ⅝ ⅞ ...)
]
single = [0x03A9, 0x03B8, 0x03BC, 0x2044, 0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193,
          0x2212, 0x221A, 0x221E, 0x2248, 0x2260, 0x2264, 0x2265]
points = set(single)
for lo, hi in fixed:
    points.update(range(lo, hi + 1))

def walk(value):
    if isinstance(value, str):
        points.update(map(ord, value))
    elif isinstance(value, dict):
        for k, v in value.items():
            walk(k)
            walk(v)
    elif isinstance(value, list):
        for v in value:
            walk(v)

# Each letter a typed name can be composed into, from what it is composed of.
compositions = pathlib.Path("src/velmora/core/latin_compositions.h").read_text(encoding="utf-8")
for triple in re.findall(r"\{(0x[0-9A-Fa-f]+), (0x[0-9A-Fa-f]+), (0x[0-9A-Fa-f]+)\}", compositions):
    points.update(int(h, 16) for h in triple)
for table in sorted(pathlib.Path("assets/languages").rglob("*.json")):
    walk(json.loads(table.read_text(encoding="utf-8")))
for source in sorted(pathlib.Path("src").rglob("*")):
    if source.suffix in (".h", ".cpp"):
        text = source.read_text(encoding="utf-8")
        points.update(ord(c) for c in text if ord(c) > 0x7E)
        points.update(int(h, 16) for h in re.findall(r"\\u([0-9A-Fa-f]{4})", text))

points = sorted(p for p in points if p >= 0x20)
print(",".join("U+%04X" % p for p in points))
EOF
)

for face in Inter-Medium Inter-Black; do
  "$python" -m fontTools.subset "assets/fonts/src/$face.otf" \
    --unicodes="$unicodes" \
    --layout-features=kern \
    --notdef-outline --notdef-glyph \
    --name-IDs='*' --name-languages='*' --name-legacy \
    --output-file="assets/fonts/$face.otf"
  echo "assets/fonts/$face.otf: $(wc -c < "assets/fonts/$face.otf") bytes (from $(wc -c < "assets/fonts/src/$face.otf"))"
done
