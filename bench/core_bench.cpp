// Prints the core data structures' figures: keyword tree memory and rates,
// the file sorter against std::sort, and the catalog stream's rates.
//   core_bench [--keywords N] [--postings N] [--entries N] [folder]
// The folder (default: the temporary folder) receives the scratch files,
// which are deleted afterwards.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/FileSorter.h"
#include "core/LPCompress.h"
#include "core/Ternary.h"

using namespace tarvolin;

namespace {

using TClock = std::chrono::steady_clock;

// Elapsed seconds since the given point, read from the steady clock so that changes to the wall
// clock do not move the figure.
double Seconds(TClock::time_point since) {
  return std::chrono::duration<double>(TClock::now() - since).count();
}

// Pronounceable words from syllables, as file and program names tend to be.
std::vector<std::string> MakeKeywords(size_t count, std::mt19937& random) {
  // The syllable distribution below draws indices 0 to 29, one for each of these thirty entries;
  // two to six syllables make a word of 4 to 18 letters, or 19 with a digit.
  static const char* const syllables[] = {"ka", "lo", "ri", "me",  "tan", "vor", "pi",  "sel", "du", "gra",
                                          "ne", "ox", "fi", "lum", "ber", "sto", "win", "ap",  "zu", "ed",
                                          "co", "mp", "tr", "ix",  "on",  "al",  "ex",  "sy",  "qu", "ho"};
  // Holds every word produced so far, so a repeated word is dropped and the result holds exactly
  // count distinct keywords.
  std::unordered_set<std::string> seen;
  std::vector<std::string> words;
  words.reserve(count);
  std::uniform_int_distribution<int> parts(2, 6), syllable(0, 29), digit(0, 9);
  while (words.size() < count) {
    std::string w;
    for (int n = parts(random); n > 0; --n) w += syllables[syllable(random)];
    // About one word in eight gets a trailing digit from 0 to 9.
    if (random() % 8 == 0) w += static_cast<char>('0' + digit(random));
    // A duplicate is discarded and the loop draws again, running until count new words exist.
    if (seen.insert(w).second) words.push_back(std::move(w));
  }
  return words;
}

void BenchTree(size_t count) {
  // A fixed seed means every run inserts the same keywords in the same order.
  std::mt19937 random(42);
  auto words = MakeKeywords(count, random);
  TTernaryTree tree;
  tree.SetIgnoreCase(true);
  auto start = TClock::now();
  // Each keyword's value is its position in the generated list.
  for (size_t i = 0; i < words.size(); ++i) tree.Insert(words[i], static_cast<uint32_t>(i));
  double insert = Seconds(start);

  // Shuffling makes the lookups visit the keys in a different order from insertion, while the
  // fixed seed keeps that order the same from run to run.
  std::shuffle(words.begin(), words.end(), random);
  start = TClock::now();
  size_t found = 0;
  for (const auto& w : words) found += tree.Find(w);
  double find = Seconds(start);

  // Bytes per key is the total memory divided by the distinct keywords: 64 MiB for 1,000,000 keys
  // prints about 67.1.
  std::printf("tree: %zu distinct keywords, %zu nodes of %zu bytes, %.1f MiB in all (%.1f bytes per key)\n",
              words.size(), tree.NodeCount(), TTernaryTree::NodeSize, tree.MemoryUsed() / 1048576.0,
              double(tree.MemoryUsed()) / words.size());
  // The rates divide by count, which equals words.size() because MakeKeywords returns exactly
  // count words.
  std::printf("tree: insert %.2f M keys/s, exact find %.2f M keys/s (%zu found)\n", count / insert / 1e6,
              count / find / 1e6, found);
  // Four walks from the root: one syllable, two syllables, a pattern starting with '?', and the
  // empty pattern.
  for (const char* pattern : {"ka", "kalo", "?a", ""}) {
    size_t visited = 0;
    bool stop = false;
    start = TClock::now();
    // The callback only counts the values it receives; stop starts false and is passed by
    // reference.
    tree.MatchPrefix(pattern, 0, tree.Root(), stop, [&](uint32_t) { ++visited; });
    std::printf("tree: prefix walk \"%s\" visits %zu keys in %.2f ms\n", pattern, visited,
                Seconds(start) * 1e3);
  }
}

void BenchSorter(size_t count, const std::string& folder) {
  std::mt19937 random(7);
  // Raw postings as the indexer writes them: keyword numbers Zipf-like
  // (small numbers frequent), record ids ascending in entry order.
  std::vector<uint64_t> records(count);
  // The offset grows by 300 before every sixth record, so records 0 to 5 carry 300, records 6 to
  // 11 carry 600, and ids never decrease.
  uint32_t offset = 0;
  for (size_t i = 0; i < count; ++i) {
    if (i % 6 == 0) offset += 300;
    // A draw of 1000 gives 1000^1.3 ≈ 7943, stored as 79; the largest draw, 1,000,000, gives about
    // 630,957, which fits in int32.
    int32_t keyword = static_cast<int32_t>(std::pow(double(random() % 1000000 + 1), 1.3) / 100);
    // The low 29 bits hold the offset and the top three bits are fixed at 4.
    uint32_t id = (offset & 0x1FFFFFFF) | (4u << 29);
    // Each 8-byte record is the keyword in its first four bytes and the id in its last four; that
    // is the record size passed to TQuickSort below.
    std::memcpy(reinterpret_cast<char*>(&records[i]), &keyword, 4);
    std::memcpy(reinterpret_cast<char*>(&records[i]) + 4, &id, 4);
  }
  const std::string input = folder + "bench-postings.tmp", output = folder + "bench-sorted.tmp";
  {
    // The inner scope closes the stream before the sorter opens the same file.
    TFileStream file(input, TFileMode::Create);
    file.WriteBuffer(records.data(), static_cast<int64_t>(count * 8));
  }
  double fileSorts[2];
  // The same input is sorted twice, with one and then two threads, and each run overwrites the
  // output; only the two-thread time feeds the rate and the ratio.
  for (int threads : {1, 2}) {
    auto started = TClock::now();
    TQuickSort sorter(input, 8, output);
    sorter.Sort(ComparePostings, threads);
    fileSorts[threads - 1] = Seconds(started);
  }
  const double fileSort = fileSorts[1];

  auto start = TClock::now();
  // Turns ComparePostings, which takes record pointers and returns a sign, into the strict
  // less-than that std::sort needs.
  auto less = [](uint64_t a, uint64_t b) { return ComparePostings(&a, &b) < 0; };
  start = TClock::now();
  std::sort(records.begin(), records.end(), less);
  double memorySort = Seconds(start);

  // This copy and records each take count × 8 bytes, which is 400 MB apiece at the default
  // 50,000,000 postings.
  std::vector<uint64_t> check(count);
  {
    TFileStream file(output, TFileMode::OpenRead);
    file.ReadBuffer(check.data(), static_cast<int64_t>(count * 8));
  }
  bool same = true;
  // A record passes when ComparePostings ranks it equal to its in-memory counterpart, even if the
  // bytes differ; the loop stops at the first mismatch.
  for (size_t i = 0; i < count && same; ++i) same = ComparePostings(&check[i], &records[i]) == 0;
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  std::printf(
      "sorter: %zu postings (%.0f MiB): file sort %.2f s on one thread, %.2f s on two (%.1f M "
      "records/s), std::sort in memory %.2f s (%.1f M records/s), ratio %.2f, output %s\n",
      count, count * 8 / 1048576.0, fileSorts[0], fileSort, count / fileSort / 1e6, memorySort,
      count / memorySort / 1e6, fileSort / memorySort, same ? "sorted" : "WRONG");
}

void BenchStream(size_t count, const std::string& folder) {
  std::mt19937 random(3);
  static const char* const words[] = {"Program", "Files", "Windows", "System32", "Documents", "Editor",
                                      "Report",  "Setup", "Music",   "Photos",   "Player",    "Tools"};
  // There are 256 zero-filled templates of 652 bytes, with the name at offset 0, the path at 130
  // and "Application" at 391. The longest path, "C:" plus five "\Documents" plus ".exe", is 56
  // bytes, so it ends well before 391.
  std::vector<std::vector<char>> entries(256, std::vector<char>(652, 0));
  for (auto& e : entries) {
    std::string path = "C:";
    // Each path gets two to five folder names.
    for (int n = 2 + random() % 4; n > 0; --n) path += std::string("\\") + words[random() % 12];
    path += ".exe";
    std::string name = words[random() % 12];
    std::memcpy(e.data(), name.data(), name.size());
    std::memcpy(e.data() + 130, path.data(), path.size());
    std::memcpy(e.data() + 391, "Application", 11);
  }
  const std::string file = folder + "bench-cscdb.tmp";
  std::vector<int64_t> offsets(count);
  auto start = TClock::now();
  {
    // The stream is closed at the end of this scope, so the file size read below includes
    // everything written.
    TCompressionStream stream(file, TFileMode::Create);
    for (size_t i = 0; i < count; ++i) {
      // The position is recorded before each write, so it marks where that entry starts and can be
      // passed to Seek later.
      offsets[i] = stream.Position();
      // Entry i uses template i % 256, so 200,000 entries repeat 256 patterns.
      stream.Write(entries[i % entries.size()].data(), 652);
    }
  }
  double write = Seconds(start);
  int64_t size = static_cast<int64_t>(std::filesystem::file_size(file));

  std::vector<char> buffer(652);
  // After the shuffle, the reads jump through the file in random order rather than sequentially.
  std::shuffle(offsets.begin(), offsets.end(), random);
  start = TClock::now();
  {
    TCompressionStream stream(file, TFileMode::OpenRead);
    for (int64_t at : offsets) {
      stream.Seek(at);
      stream.Read(buffer.data(), 652);
    }
  }
  double read = Seconds(start);
  std::filesystem::remove(file);
  std::printf(
      "stream: %zu entries of 652 bytes, %.1f bytes per block: write %.1f us/entry (%.0f entries/s), "
      "random read %.1f us/entry (%.0f entries/s)\n",
      count, double(size) / count, write / count * 1e6, count / write, read / count * 1e6, count / read);
}

}  // namespace

int main(int argc, char** argv) {
  size_t keywords = 1000000, postings = 50000000, entries = 200000;
  std::string folder = std::filesystem::temp_directory_path().string();
  // An option that takes a value consumes the next argument; any other argument becomes the
  // folder, and the last one wins.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--keywords" && i + 1 < argc)
      keywords = std::stoul(argv[++i]);
    else if (arg == "--postings" && i + 1 < argc)
      postings = std::stoul(argv[++i]);
    else if (arg == "--entries" && i + 1 < argc)
      entries = std::stoul(argv[++i]);
    else
      folder = arg;
  }
  // A missing trailing separator is added, so "/tmp" becomes "/tmp/" and file names can be
  // appended directly.
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
    folder += static_cast<char>(std::filesystem::path::preferred_separator);
  try {
    BenchTree(keywords);
    BenchStream(entries, folder);
    BenchSorter(postings, folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "core_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
