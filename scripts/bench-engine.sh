#!/usr/bin/env bash
# Measures the search engine on a synthetic catalog, natively and under Wine,
# and the same names in two peers: a plocate database (Debian's plocate, built
# from the plain list of paths) and an SQLite FTS5 table of name, path and
# description, plain and with prefix indexes of 2 to 6 characters. Prints
# every figure and ours as a ratio to the best peer and to FTS5 with prefix
# indexes (below 1: we are smaller or faster). plocate runs as one process a query:
# its latencies are compared after taking off what starting a process costs.
#
#   scripts/bench-engine.sh [--entries N] [--runs N] DATA_FOLDER
#
# DATA_FOLDER keeps everything for inspection afterwards: native/ and wine/
# hold the catalog each run built (cscdb.dat, index.dat, index.ix), peers/
# the exported names, plocate.db and fts.db, and *.figures the raw figures.
# TARVOLIN_BENCH_BUILD and TARVOLIN_WIN_BUILD name other build folders than
# build/bench and build/win; TARVOLIN_BENCH_NO_BUILD=1 skips building.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
entries=1000000
runs=50
data=
while [ $# -gt 0 ]; do
  case $1 in
    --entries) entries=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -*) echo "bench-engine: unknown option $1" >&2; exit 2 ;;
    *) data=$1; shift ;;
  esac
done
[ -n "$data" ] || { echo "usage: $0 [--entries N] [--runs N] DATA_FOLDER" >&2; exit 2; }
for tool in plocate plocate-build python3; do
  command -v "$tool" >/dev/null || { echo "bench-engine: $tool is missing (apt-get install plocate python3)" >&2; exit 1; }
done

mkdir -p "$data"
data=$(cd "$data" && pwd)
mkdir -p "$data/native" "$data/wine" "$data/peers"
cd "$root"
bench_build=${TARVOLIN_BENCH_BUILD:-build/bench}
win_build=${TARVOLIN_WIN_BUILD:-build/win}
[ -n "${TARVOLIN_BENCH_NO_BUILD:-}" ] || scripts/build.sh bench win

# This prefix maps the Linux root to drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

echo "== native"
"$bench_build/bench/engine_bench" --entries "$entries" --runs "$runs" \
  --export-names "$data/peers/names.txt" --export-table "$data/peers/table.tsv" \
  --figures "$data/native.figures" "$data/native/" | tee "$data/native.txt"
echo "== Wine"
scripts/wine-run "$win_build/bench/engine_bench.exe" --entries "$entries" --runs "$runs" \
  --figures "$(windows_path "$data/wine.figures")" "$(windows_path "$data/wine")\\" | tr -d '\r' |
  tee "$data/wine.txt"
echo "== peers"
python3 - "$data" "$runs" <<'EOF'
import os, shlex, sqlite3, statistics, subprocess, sys, time

data, runs = sys.argv[1], int(sys.argv[2])
peers = os.path.join(data, "peers")


def read_figures(name):
    figures = {}
    with open(os.path.join(data, name)) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            try:
                figures[key] = float(value)
            except ValueError:
                figures[key] = value
    return figures


native, wine = read_figures("native.figures"), read_figures("wine.figures")
labels = ["common", "rare", "two", "three", "wildcard", "phrase", "next", "rare2", "rare3", "wildcard2", "phrase2",
          "phrase3"]
queries = {label: native["query." + label] for label in labels}
MiB = 1048576.0


def rss():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def spread(times):
    times = sorted(times)
    return times[len(times) // 2], times[-1]


# plocate: one process a query, as its users run it; the time includes
# starting the process (shown apart as "process start").
db = os.path.join(peers, "plocate.db")
start = time.perf_counter()
subprocess.run(["plocate-build", "-p", "-l", "no", os.path.join(peers, "names.txt"), db], check=True)
plocate = {"build": time.perf_counter() - start, "size": os.path.getsize(db) / MiB}


def run_child(args):
    start = time.perf_counter()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):  # 1: nothing found
        sys.exit("bench-engine: %s failed" % " ".join(args))
    return elapsed * 1e6, usage.ru_maxrss * 1024


def plocate_args(label, text):
    # A word with "?" is a pattern, which plocate matches against the whole path.
    words = ["*%s*" % w if "?" in w else w for w in shlex.split(text)]
    return ["plocate", "-d", db, "-i", "-l", "20" if label == "next" else "10"] + words


plocate["memory"] = 0
for label in labels:
    times = []
    for _ in range(runs):
        elapsed, memory = run_child(plocate_args(label, queries[label]))
        times.append(elapsed)
        plocate["memory"] = max(plocate["memory"], memory / MiB)
    plocate[label] = spread(times)
spawn = spread([run_child(["true"])[0] for _ in range(runs)])
for label in labels:
    plocate[label + "*"] = tuple(max(0.0, t - spawn[0]) for t in plocate[label])

# SQLite FTS5, in this process: one transaction for the whole table; once
# plain and once with prefix indexes, which answer "word*" from the index
# instead of scanning every term that begins so.
with open(os.path.join(peers, "table.tsv"), encoding="latin-1") as f:
    rows = [line.rstrip("\n").split("\t") for line in f]
# Words as prefixes, phrases as phrases. FTS5 has no one-character wildcard:
# a query with "?" is a LIKE of every term over the three columns.
fts_queries = {label: " ".join('"%s"' % t if " " in t else t + "*" for t in shlex.split(text))
               for label, text in queries.items()}
like_terms = {label: ["%" + t.replace("?", "_") + "%" for t in shlex.split(text)]
              for label, text in queries.items() if "?" in text}


def measure_sqlite(name, options):
    fts = os.path.join(peers, name)
    for old in (fts, fts + "-journal"):
        if os.path.exists(old):
            os.remove(old)
    start = time.perf_counter()
    connection = sqlite3.connect(fts)
    connection.execute("CREATE VIRTUAL TABLE t USING fts5(name, path, description%s)" % options)
    with connection:
        connection.executemany("INSERT INTO t VALUES (?, ?, ?)", rows)
    connection.close()
    figures = {"build": time.perf_counter() - start, "size": os.path.getsize(fts) / MiB}
    before = rss()
    start = time.perf_counter()
    connection = sqlite3.connect(fts)
    connection.execute("SELECT * FROM t WHERE t MATCH ? LIMIT 10", (fts_queries["common"],)).fetchall()
    figures["load"] = (time.perf_counter() - start) * 1e3
    figures["memory"] = (rss() - before) / MiB
    for label in labels:
        if label in like_terms:
            terms = like_terms[label]
            sql = "SELECT * FROM t WHERE %s LIMIT 10" % " AND ".join(
                "(name LIKE ?%d OR path LIKE ?%d OR description LIKE ?%d)" % (n, n, n) for n in range(1, len(terms) + 1))
            parameters = tuple(terms)
        elif label == "next":
            sql, parameters = "SELECT * FROM t WHERE t MATCH ? LIMIT 10 OFFSET 10", (fts_queries["common"],)
        else:
            sql, parameters = "SELECT * FROM t WHERE t MATCH ? LIMIT 10", (fts_queries[label],)
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            connection.execute(sql, parameters).fetchall()
            times.append((time.perf_counter() - start) * 1e6)
        figures[label] = spread(times)
    connection.close()
    return figures


sqlite = measure_sqlite("fts.db", "")
prefixed = measure_sqlite("fts-prefix.db", ", prefix='2 3 4 5 6'")
del rows

# Rows: name, unit, our figure's key, plocate as measured, plocate as
# compared (less the process start), SQLite, SQLite with prefix indexes.
rows = [("build total", "s", "build.total_s", plocate["build"], plocate["build"], sqlite["build"], prefixed["build"])]
rows += [(name, "s", key, None, None, None, None) for name, key in (
    ("  add (compress + keywords)", "build.add_s"), ("  sort postings", "build.sort_s"),
    ("  pack postings", "build.pack_s"))]
rows.append(("files total", "MiB", "size.total_mib", plocate["size"], plocate["size"], sqlite["size"], prefixed["size"]))
rows += [(name, "MiB", key, None, None, None, None) for name, key in (
    ("  cscdb.dat", "size.cscdb_mib"), ("  index.dat", "size.index_dat_mib"), ("  index.ix", "size.index_ix_mib"))]
rows.append(("load (open + first query for SQLite)", "ms", "load.ms", None, None, sqlite["load"], prefixed["load"]))
rows.append(("memory after load (plocate: peak of a query)", "MiB", "load.rss_mib", plocate["memory"],
             plocate["memory"], sqlite["memory"], prefixed["memory"]))
for label in labels:
    for which, index in (("median", 0), ("worst", 1)):
        rows.append(("%s %s [%s]" % (label, which, queries[label]), "us", "q.%s.%s_us" % (label, which),
                     plocate[label][index], plocate[label + "*"][index], sqlite[label][index],
                     prefixed[label][index]))


def cell(value):
    return "-" if value is None else "%.3g" % value if value < 10 else "%.0f" % value


print()
print("Engine benchmark: %d entries, %d keywords, %d runs a query, page size 10" %
      (native["entries"], native["keywords"], runs))
def ratio(value, base):
    return "-" if base is None or value is None or base <= 0 else "%.3g" % (value / base)


print("%-58s %-4s %9s %9s %9s %9s %9s %9s %8s %8s %8s %8s" %
      ("figure", "unit", "native", "Wine", "plocate", "plocate*", "SQLite", "FTS5pfx", "nat/best", "Wine/best",
       "nat/pfx", "Wine/pfx"))
for name, unit, key, p, net, s, x in rows:
    ours, theirs = native.get(key), wine.get(key)
    peers_known = [v for v in (net, s, x) if v is not None]
    best = min(peers_known) if peers_known else None
    print("%-58s %-4s %9s %9s %9s %9s %9s %9s %8s %8s %8s %8s" %
          (name, unit, cell(ours), cell(theirs), cell(p), cell(net), cell(s), cell(x), ratio(ours, best),
           ratio(theirs, best), ratio(ours, x), ratio(theirs, x)))
print("plocate includes starting its process; plocate* takes off the median start of /bin/true "
      "(%.0f us, worst %.0f us); best = the lowest of plocate*, SQLite and FTS5pfx" % spawn)
print("FTS5pfx: the same FTS5 table with prefix='2 3 4 5 6'; ratios below 1: ours is smaller or faster")
print("queries with \"?\" in SQLite: LIKE of every term over the three columns (FTS5 has no one-character wildcard)")
EOF
