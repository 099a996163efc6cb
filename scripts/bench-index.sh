#!/usr/bin/env bash
# Measures the indexing thread under Wine on a generated folder tree, and
# plocate's updatedb natively on the same tree; prints both and the ratio of
# files per second (ours / updatedb; below 1: we are slower).
#
#   scripts/bench-index.sh [TREE_DIR] [DATA_DIR] [COUNT]
#
# TREE_DIR (default build/bench-tree) gets COUNT (default 100000) files that
# the indexer meets, in a few thousand folders named from a word list, a few
# levels deep, plus some folders named temp, Temp, TEMP or tmp that both
# indexers skip. The tree is generated once and reused while COUNT stays the
# same (TREE_DIR.count remembers it); a TREE_DIR made elsewhere is measured
# as it is. Most file types have an "open" verb: .ini and .rtf, which Wine
# knows, and the .tvbdoc, .tvbsheet and .tvbpic classes registered in the
# prefix here; .tvbdata has a class without one, .tvbraw none at all.
# DATA_DIR (default build/bench-index) keeps the catalog the run built
# (cscdb.dat, index.dat, index.ix), plocate.db and the printed figures.
# TARVOLIN_WIN_BUILD names another build folder than build/win (only the
# benchmark is built there then); TARVOLIN_BENCH_NO_BUILD=1 skips building.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:-$root/build/bench-tree}
data=${2:-$root/build/bench-index}
count=${3:-100000}
for tool in updatedb plocate python3 winepath; do
  command -v "$tool" >/dev/null || { echo "bench-index: $tool is missing (apt-get install plocate python3 wine)" >&2; exit 1; }
done
mkdir -p "$data"
data=$(cd "$data" && pwd)
tree=$(realpath -m "$tree")
cd "$root"

# The names the indexer never walks into, compared without regard to case.
excluded=(ServicePackFiles "Temporary Internet Files" Cookies Cache Temp Tmp Winsxs GameExplorer i386)

stamp=$tree.count
generator=2  # a tree made by another version of the generator is made anew
if [ -d "$tree" ] && [ ! -f "$stamp" ]; then
  echo "== measuring $tree as it is (not generated here)"
elif [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$count $generator" ]; then
  echo "== generating $count files under $tree"
  rm -rf "$tree" "$stamp"
  python3 - "$tree" "$count" <<'EOF'
import os, random, sys

tree, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(20261212)
words = """account address agenda album annual archive army autumn backup balance band basket beach
bicycle billing board budget builder cabinet calendar camera campaign canvas catalog chapter chart
chess client climate coffee college colour contract copper cottage county crystal customer delivery
design desk diary dinner draft dragon engine estate events export falcon family festival field finance
forest fountain garden glacier gold grammar graph harbour harvest health history holiday hotel import
income inventory invoice island journal kitchen ladder lake lecture ledger letter library lighthouse
lunar manual map market meeting memo minutes mountain museum notes ocean office orchard order paper
parcel party payroll pension photo planet plan poetry portrait project quarter quarterly receipt recipe
record region report research river salary sample scanner school season sheet shipping sketch spring
statement station stock storage summary summer supplier survey tariff taxes team timber timetable
tour trade travel treaty valley vendor village voyage wedding winter workshop yearly""".split()
# Made-up words beside the common ones, so that the dictionary grows as on a
# real disk: a few words are used often, most of them rarely.
syllables = "ba ce di fo gu ka le mi no pu ra se ti vo zu an el in or ul".split()
made_up = sorted({"".join(rng.choice(syllables) for _ in range(rng.randint(2, 4))) for _ in range(8000)})
vocabulary = words + made_up
frequency = [1.0 / (rank + 1) for rank in range(len(vocabulary))]
# Extension, share: types with an "open" verb first, then two without.
types = [(".tvbdoc", 22), (".tvbsheet", 12), (".tvbpic", 18), (".ini", 6), (".rtf", 7),
         (".tvbdata", 15), (".tvbraw", 15), ("", 5)]
extensions = [t for t, _ in types]
shares = [w for _, w in types]
skipped_names = ["temp", "Temp", "TEMP", "tmp"]


def folder_name():
    n = rng.choice((1, 1, 2))
    return " ".join(rng.choice(words).capitalize() for _ in range(n))


def file_name():
    parts = rng.choices(vocabulary, frequency, k=rng.choice((1, 2, 2, 3)))
    if rng.random() < 0.3:
        parts.append(str(rng.randint(1990, 2026)))
    return rng.choice(("_", "-", " ")).join(parts) + rng.choices(extensions, shares)[0]


def unique(names, name):
    base, ext = os.path.splitext(name)
    n = 2
    while name.lower() in names:
        name = "%s (%d)%s" % (base, n, ext)
        n += 1
    names.add(name.lower())
    return name


# Folders: a few top ones, then children of random folders up to depth 6.
folders = [("", 0)]
children = {"": set()}
target = max(8, count // 30)
while len(folders) < target:
    parent, depth = folders[0] if len(folders) <= 8 else rng.choice(folders)
    if depth >= 6:
        continue
    path = os.path.join(parent, unique(children[parent], folder_name()))
    children[path] = set()
    folders.append((path, depth + 1))

for path, _ in folders:
    os.makedirs(os.path.join(tree, path), exist_ok=True)

# Files: folders of very different sizes, as on a real disk.
weights = [rng.paretovariate(1.2) for _ in folders]
places = rng.choices(range(len(folders)), weights, k=count - 1)
names = {path: set(children[path]) for path, _ in folders}
content = b"Tarvolin indexing benchmark\r\n"
for index in places:
    path = folders[index][0]
    with open(os.path.join(tree, path, unique(names[path], file_name())), "wb") as f:
        f.write(content)
# A file named temp is indexed like any other.
with open(os.path.join(tree, unique(names[""], "temp.tvbdoc")), "wb") as f:
    f.write(content)

# Folders the indexers skip, with files and a subfolder of their own.
hidden = 0
for path, _ in rng.sample(folders, max(1, len(folders) // 60)):
    skipped = os.path.join(tree, path, unique(names[path], rng.choice(skipped_names)))
    os.makedirs(os.path.join(skipped, "cache files"), exist_ok=True)
    for i in range(rng.randint(5, 40)):
        sub = "cache files" if i % 3 == 0 else ""
        with open(os.path.join(skipped, sub, "%s %d.tvbdoc" % (rng.choice(words), i)), "wb") as f:
            f.write(content)
        hidden += 1
print("generated: %d files in %d folders, and %d more in skipped folders" % (count, len(folders), hidden))
EOF
  echo "$count $generator" >"$stamp"
fi

# What both indexers meet: the regular files outside the skipped folders.
find_excluded=()
for name in "${excluded[@]}"; do find_excluded+=(-o -iname "$name"); done
files=$(find "$tree" -mindepth 1 -type d \( -false "${find_excluded[@]}" \) -prune -o -type f -print | wc -l)
prune_names=$(find "$tree" -mindepth 1 -type d \( -false "${find_excluded[@]}" \) -printf '%f\n' |
  grep -v ' ' | sort -u | tr '\n' ' ')
echo "tree: $files files outside the skipped folders"

source scripts/wine-env.sh
tarvolin_wine_up
win_build=${TARVOLIN_WIN_BUILD:-}
if [ -z "${TARVOLIN_BENCH_NO_BUILD:-}" ]; then
  if [ -n "$win_build" ]; then cmake --build "$win_build" --target index_bench; else scripts/build.sh win; fi
fi
win_build=${win_build:-build/win}

# The document classes of the tree, with and without an "open" verb.
registry=$data/bench-classes.reg
{
  printf 'REGEDIT4\r\n\r\n'
  for class in tvbdoc:TvBenchDocument:Document tvbsheet:TvBenchSheet:Sheet tvbpic:TvBenchPicture:Picture; do
    IFS=: read -r ext name title <<<"$class"
    printf '[HKEY_CURRENT_USER\\Software\\Classes\\.%s]\r\n@="%s"\r\n\r\n' "$ext" "$name"
    printf '[HKEY_CURRENT_USER\\Software\\Classes\\%s]\r\n@="Bench %s"\r\n\r\n' "$name" "$title"
    printf '[HKEY_CURRENT_USER\\Software\\Classes\\%s\\shell\\open\\command]\r\n' "$name"
    printf '@="notepad.exe \\"%%1\\""\r\n\r\n'
  done
  printf '[HKEY_CURRENT_USER\\Software\\Classes\\.tvbdata]\r\n@="TvBenchData"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Classes\\TvBenchData]\r\n@="Bench Data"\r\n\r\n'
} >"$registry"
wine regedit /S "$(winepath -w "$registry" 2>/dev/null)" </dev/null >/dev/null 2>&1

echo "== Tarvolin under Wine"
scripts/wine-run "$win_build/bench/index_bench.exe" "$(winepath -w "$tree" 2>/dev/null)" \
  "$(winepath -w "$data" 2>/dev/null)" | tr -d '\r' | tee "$data/index.txt"
met=$(awk '/^indexing: [0-9]+ files met/ {print $2}' "$data/index.txt")
ours=$(awk '/^total:/ {print $4}' "$data/index.txt")
[ "$met" = "$files" ] || echo "bench-index: the indexer met $met files, the tree has $files" >&2

echo "== plocate's updatedb natively (best of 3, each from no database)"
best=
for _ in 1 2 3; do
  rm -f "$data/plocate.db"
  start=$EPOCHREALTIME
  updatedb -U "$tree" -o "$data/plocate.db" -l 0 --prune-bind-mounts 0 \
    --prunenames "$prune_names" --prunepaths "" --prunefs ""
  end=$EPOCHREALTIME
  best=$(python3 -c "import sys; t = float(sys.argv[2]) - float(sys.argv[1]); b = sys.argv[3]; \
print(t if not b or t < float(b) else b)" "$start" "$end" "$best")
done
entries=$(plocate -d "$data/plocate.db" -c "" 2>/dev/null || echo "?")
size=$(stat -c %s "$data/plocate.db")
python3 - "$files" "$best" "$entries" "$size" "$ours" <<'EOF' | tee "$data/updatedb.txt"
import sys
files, seconds, entries, size, ours = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3], int(sys.argv[4]), float(sys.argv[5])
theirs = files / seconds
print("updatedb: %d files (%s files and folders in its database), %.3f s, %.1f files/s, plocate.db %.2f MiB"
      % (files, entries, seconds, theirs, size / 1048576.0))
print("ratio: %.4f (Tarvolin %.1f files/s under Wine / updatedb %.1f files/s natively)" % (ours / theirs, ours, theirs))
EOF
