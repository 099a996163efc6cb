// Prints the search engine's figures on a synthetic catalog: build time by
// phase and the sizes of the three files, the dictionary's load time and the
// memory it takes, and first-page latencies for typical queries.
//   engine_bench [--entries N] [--runs N] [--threads N] [--export-names FILE]
//                [--export-table FILE] [--figures FILE] [folder]
// The folder (default: the temporary folder) keeps the generated catalog,
// cscdb.dat, index.dat and index.ix, so that it can be inspected afterwards.
// --export-names writes the generated paths, one a line; --export-table
// writes name, path and description separated by tabs, one entry a line;
// --figures writes every figure as "name value" lines for other tools;
// --threads gives the builder's threads (default 2: both cores).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/AnsiText.h"
#include "core/FileStream.h"
#include "engine/CatalogBuilder.h"
#include "engine/SearchCore.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace tarvolin;

namespace {

using TClock = std::chrono::steady_clock;

// Elapsed seconds since the given point on the steady clock.
double Seconds(TClock::time_point since) {
  return std::chrono::duration<double>(TClock::now() - since).count();
}

// Resident memory of this process in bytes: the working set on Windows,
// VmRSS elsewhere.
int64_t ResidentBytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // A failed query returns 0, so a failed reading shows up as zero instead of stopping the run.
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.WorkingSetSize);
#else
  // Where /proc is absent the file does not open, the loop reads nothing, and the result is 0.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
#endif
}

// Gives freed memory back to the system, so that what the builder used and
// released does not hide what loading the dictionary takes.
void ReleaseFreeMemory() {
#ifdef _WIN32
  // Passing -1 for both sizes asks Windows to remove as many pages as possible from the working
  // set.
  SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1));
#elif defined(__GLIBC__)
  // Gives glibc's unused heap memory back to the system.
  malloc_trim(0);
#endif
}

// The same numbers on every platform and library: splitmix64.
class TRandom {
 public:
  explicit TRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // Each call advances the state by a fixed step and scrambles it with shifts and
    // multiplications, so the sequence depends only on the seed and the number of calls.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must be nonzero; the remainder maps the draw into 0 to n−1.
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
  // Keeps the top 53 bits and scales them by 2^-53, giving a value in [0, 1) that never reaches 1.
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state_;
};

// Word ranks drawn with probability proportional to 1 / rank.
class TZipf {
 public:
  // cumulative_[i] is the sum 1/1 + … + 1/(i+1); for count 3 that is 1, 1.5 and 1.833. count must
  // be at least 1, because Draw reads back().
  explicit TZipf(size_t count) : cumulative_(count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) cumulative_[i] = sum += 1.0 / static_cast<double>(i + 1);
  }
  size_t Draw(TRandom& random) const {
    // at is uniform below the total, and upper_bound finds the first sum above it: at = 1.2 gives
    // rank 1, and rank 0 is chosen with probability 1/1.833 ≈ 0.55.
    double at = random.Unit() * cumulative_.back();
    size_t rank = static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), at) -
                                      cumulative_.begin());
    // The clamp keeps the rank a valid index even if rounding puts at on the total.
    return std::min(rank, cumulative_.size() - 1);
  }

 private:
  std::vector<double> cumulative_;
};

std::string Capitalized(std::string word) {
  // Only a lowercase ASCII first letter is changed; an empty word or one starting with anything
  // else is returned unchanged.
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

std::string TwoDigits(size_t n) {
  // Gives the last two decimal digits of n: 7 becomes "07", 14 stays "14", and 123 becomes "23".
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

// The words of file and folder names: everyday words at the frequent ranks,
// then invented ones for the long tail, as in a real user's files.
std::vector<std::string> MakeVocabulary(size_t count, TRandom& random) {
  static const char* const common[] = {
      "report",    "photo",   "project",  "music",    "backup",    "invoice", "letter",   "notes",
      "budget",    "summer",  "holiday",  "family",   "meeting",   "draft",   "final",    "manual",
      "guide",     "data",    "contract", "resume",   "schedule",  "travel",  "wedding",  "school",
      "work",      "home",    "design",   "logo",     "scan",      "receipt", "tax",      "bank",
      "plan",      "list",    "recipe",   "birthday", "christmas", "garden",  "house",    "video",
      "game",      "client",  "sample",   "template", "archive",   "copy",    "review",   "proposal",
      "training",  "course",  "lecture",  "thesis",   "paper",     "book",    "chapter",  "story",
      "song",      "album",   "remix",    "demo",     "intro",     "beach",   "mountain", "city",
      "trip",      "friends", "kids",     "dog",      "sunset",    "winter",  "spring",   "autumn",
      "weekly",    "monthly", "annual",   "summary",  "minutes",   "agenda",  "invoice",  "quote",
      "order",     "price",   "sales",    "market",   "team",      "staff",   "office",   "account",
      "insurance", "health",  "doctor",   "car",      "garage",    "kitchen", "party",    "concert"};
  static const char* const syllables[] = {"ka", "lo",  "ri",  "me",  "tan", "vor", "pi",  "sel", "du", "gra",
                                          "ne", "ox",  "fi",  "lum", "ber", "sto", "win", "ap",  "zu", "ed",
                                          "co", "mar", "tre", "ix",  "on",  "al",  "ex",  "sy",  "qu", "ho"};
  std::vector<std::string> words;
  std::unordered_map<std::string, bool> seen;
  // The common words go first, so they take the lowest ranks, which TZipf draws most often;
  // "invoice" appears twice in the list, and seen skips the second copy.
  for (const char* word : common)
    if (seen.emplace(word, true).second) words.push_back(word);
  // If count is smaller than the number of distinct common words, all of them are still returned.
  while (words.size() < count) {
    std::string word;
    // Invented words have two to four syllables; one already present, common words included, is
    // dropped and drawn again.
    for (size_t n = 2 + random.Below(3); n > 0; --n) word += syllables[random.Below(30)];
    if (seen.emplace(word, true).second) words.push_back(word);
  }
  return words;
}

struct TProduct {
  std::string vendor, name, program;
};

struct TGenerated {
  TCatalogEntry entry;
  // Each generator sets the item type; this default only matters before the first call.
  int itemType = itFile;
  std::string name, path, description;  // what the entry holds, for the peers
};

// A deterministic machine: a few dozen tasks and applets, then programs,
// their files and shortcuts, the users' documents, music and pictures, and
// the system's own files.
class TMachine {
 public:
  // random_ is declared before vocabulary_, so it is seeded before the vocabulary draws from it.
  // The size 6000 must be the same here for the vocabulary, zipf_ and wordCount_.
  explicit TMachine(uint64_t seed)
      : random_(seed), vocabulary_(MakeVocabulary(6000, random_)), zipf_(6000), wordCount_(6000, 0) {
    for (size_t v = 0; v < 400; ++v) {
      // There are 400 vendors, and the suffix cycles with v % 3: "soft" joined on, nothing, or "
      // Labs", so a drawn "music" becomes "Musicsoft".
      std::string vendor = Capitalized(Word()) + (v % 3 == 0 ? "soft" : v % 3 == 1 ? "" : " Labs");
      for (size_t p = 1 + random_.Below(5); p > 0; --p) {
        std::string product = Capitalized(Word());
        if (random_.Below(3) == 0) product.append(" ").append(Capitalized(Word()));
        // The program name is the product's first word; for a one-word product, find returns npos
        // and substr keeps the whole name.
        std::string program = product.substr(0, product.find(' '));
        products_.push_back({vendor, product, program});
      }
    }
    // Vendor and product names recur in every file of their programs, far
    // more often than they were drawn.
    productWords_ = wordCount_;
  }

  const std::vector<std::string>& Vocabulary() const { return vocabulary_; }
  const std::vector<size_t>& WordCount() const { return wordCount_; }
  // True for ranks drawn while naming vendors and products, because productWords_ copies the
  // counts as they stood at the end of the constructor.
  bool InProductName(size_t rank) const { return productWords_[rank] > 0; }

  // The lowest indices give the tasks and then the applets in table order, without drawing
  // anything; after that, each call draws a kind out of 1000.
  void Next(size_t index, TGenerated& out) {
    out.name.clear();
    out.description.clear();
    if (index < std::size(Tasks)) return Task(index, out);
    if (index < std::size(Tasks) + std::size(Applets)) return Applet(index - std::size(Tasks), out);
    // The thresholds give 4% programs, 1% console programs, 2.5% shortcuts, 23.5% program files,
    // 25% documents, 12% songs, 12% pictures and 20% system files.
    size_t kind = random_.Below(1000);
    if (kind < 40)
      Program(out);
    else if (kind < 50)
      ConsoleProgram(out);
    else if (kind < 75)
      Shortcut(out);
    else if (kind < 310)
      ProgramFile(out);
    else if (kind < 560)
      Document(out);
    else if (kind < 680)
      Song(out);
    else if (kind < 800)
      Picture(out);
    else
      SystemFile(out);
  }

  // The entry is rebuilt from scratch, so no field carries over from the previous item, and then
  // name, path and description are copied in.
  static void Fill(TGenerated& out) {
    out.entry = TCatalogEntry();
    SetField(out.entry.Name, out.name);
    SetField(out.entry.Path, out.path);
    SetField(out.entry.Description, out.description);
  }

 private:
  struct TFixed {
    const char *name, *description, *command;
  };
  // The command string is stored as the entry's path.
  static constexpr TFixed Tasks[] = {
      {"Control Panel", "Launch Control Panel", "1(rundll32.exe;shell32.dll,Control_RunDLL)"},
      {"Task Manager", "Launch Task Manager", "1(taskmgr.exe;)"},
      {"Open CD", "Open CD Drive", "2"},
      {"Close CD", "Close CD Drive", "3"},
      {"Empty Recycle Bin", "Empty Recycle Bin Folder", "4"},
      {"Desktop Folder", "Open Desktop Folder", "5(0)"},
      {"Programs Folder", "Open Programs Folder", "5(2)"},
      {"My Documents Folder", "Open My Documents Folder", "5(5)"},
      {"Favorites Folder", "Open favorites Folder", "5(6)"},
      {"Startup Folder", "Open Startup Folder", "5(7)"},
      {"Recycle Bin Folder", "Open Recycle Bin Folder", "5(10)"},
      {"Start Menu Folder", "Open Start Menu Folder", "5(11)"},
      {"My Computer Folder", "Open My Computer Folder", "5(17)"},
      {"Fonts Folder", "Open Fonts Folder", "5(20)"},
      {"Templates Folder", "Open Templates Folder", "5(21)"},
      {"Application Data Folder", "Open Application Data Folder", "5(26)"},
      {"Cookies Folder", "Open Cookies Folder", "5(33)"},
      {"History Folder", "Open History Folder", "5(34)"},
      {"Screen Saver", "Activate Screen Saver", "6"},
      {"Browse Network", "Browse Network", "7"},
      {"Show or Hide Desktop Icons", "Show or Hide Desktop Icons", "9"},
      {"Empty Clipboard", "Empty Clipboard", "15"},
      {"Lock Computer", "Lock Computer", "16"},
      {"Log Off", "Log Off", "17"},
      {"Restart", "Restart Computer", "18"},
      {"Shut Down", "Shut Down Computer", "19"},
      {"Stand By", "Stand By", "20"},
      {"Monitor Off", "Turn Monitor Off", "21"},
      {"Mute Volume", "Mute or Unmute Volume", "22"},
      {"Delete Temporary Internet Files", "Delete Temporary Internet Files", "23"},
  };
  static constexpr TFixed Applets[] = {
      {"Display", "Change the appearance of your desktop", "C:\\Windows\\System32\\desk.cpl,@0"},
      {"Sound", "Change sound and audio device settings", "C:\\Windows\\System32\\mmsys.cpl,@0"},
      {"Mouse", "Customize your mouse settings", "C:\\Windows\\System32\\main.cpl,@0"},
      {"Keyboard", "Customize your keyboard settings", "C:\\Windows\\System32\\main.cpl,@1"},
      {"Network Connections", "Connect to other computers and networks",
       "C:\\Windows\\System32\\ncpa.cpl,@0"},
      {"Power Options", "Configure energy saving settings", "C:\\Windows\\System32\\powercfg.cpl,@0"},
      {"Programs and Features", "Install or remove programs", "C:\\Windows\\System32\\appwiz.cpl,@0"},
      {"Date and Time", "Set the date, time and time zone", "C:\\Windows\\System32\\timedate.cpl,@0"},
      {"System", "See information about your computer", "C:\\Windows\\System32\\sysdm.cpl,@0"},
      {"Region", "Customize formats for numbers and dates", "C:\\Windows\\System32\\intl.cpl,@0"},
  };

  // Every drawn word is counted; ChooseQueries later uses these counts to find a rare word.
  std::string Word() {
    size_t rank = zipf_.Draw(random_);
    ++wordCount_[rank];
    return vocabulary_[rank];
  }
  // count must be at least 1, because 0 would wrap on the first decrement; drawing "report" and
  // "photo" gives "Report Photo".
  std::string Words(size_t count) {
    std::string text = Capitalized(Word());
    while (--count > 0) text.append(" ").append(Capitalized(Word()));
    return text;
  }
  std::string User() {
    // Alice is listed 4 times out of 7, so 4/7 of the user folders are hers.
    static const char* const users[] = {"Alice", "Alice", "Alice", "Alice", "Bob", "Carol", "Public"};
    return users[random_.Below(std::size(users))];
  }
  const TProduct& Product() {
    // Popular programs bring more files than rare ones.
    size_t a = random_.Below(products_.size()), b = random_.Below(products_.size());
    // Taking the smaller of two uniform draws chooses index k of n with probability (2(n−k)−1)/n²:
    // with n = 1000 that is about 0.2% for index 0 and 0.0001% for the last index.
    return products_[std::min(a, b)];
  }
  // Years run from 2005 to 2024.
  std::string Year() { return std::to_string(2005 + random_.Below(20)); }

  void Task(size_t index, TGenerated& out) {
    out.itemType = itTask;
    // Names of tasks, applets and programs are stored in upper case, passed through AnsiUpperCase.
    out.name = AnsiUpperCase(Tasks[index].name);
    out.description = Tasks[index].description;
    out.path = Tasks[index].command;
  }
  void Applet(size_t index, TGenerated& out) {
    out.itemType = itApplet;
    out.name = AnsiUpperCase(Applets[index].name);
    out.description = Applets[index].description;
    out.path = Applets[index].command;
  }
  void Program(TGenerated& out) {
    const TProduct& p = Product();
    out.itemType = itProgram;
    out.name = AnsiUpperCase(p.name);
    // For vendor "Musicsoft" and product "Report Photo" this gives "C:\Program
    // Files\Musicsoft\Report Photo\Report.exe".
    out.path = "C:\\Program Files\\" + p.vendor + "\\" + p.name + "\\" + p.program + ".exe";
    static const char* const kinds[] = {"", " Application", " Editor", " Viewer", " Setup", " Updater"};
    out.description = p.vendor + " " + p.name + kinds[random_.Below(std::size(kinds))];
  }
  void ConsoleProgram(TGenerated& out) {
    out.itemType = itConsoleProgram;
    std::string tool = Word();
    // Half of console programs sit in System32, and the other half in a product's bin folder.
    if (random_.Below(2) == 0) {
      out.path = "C:\\Windows\\System32\\" + tool + ".exe";
    } else {
      const TProduct& p = Product();
      out.path = "C:\\Program Files\\" + p.vendor + "\\" + p.name + "\\bin\\" + tool + ".exe";
    }
    out.name = AnsiUpperCase(tool);
    out.description = Capitalized(tool) + " Command Line Utility";
  }
  void Shortcut(TGenerated& out) {
    const TProduct& p = Product();
    out.itemType = itProgram;
    // Paths under Alice's or Public's profile, or under ProgramData, begin with one of the roots
    // Measure gives the engine; paths in Bob's or Carol's profile do not.
    switch (random_.Below(4)) {
      case 0:
        out.path = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\" + p.vendor + "\\" + p.name;
        break;
      case 1:
        out.path = "C:\\Users\\" + User() + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\" +
                   p.name;
        break;
      case 2: out.path = "C:\\Users\\" + User() + "\\Desktop\\" + p.name; break;
      default:  // outside the profile folders: never shown
        out.path = "C:\\Program Files\\" + p.vendor + "\\" + p.name + "\\" + p.name + " Help";
    }
    out.path += ".lnk";
    // Half of the shortcuts keep the empty description left by Next.
    if (random_.Below(2) == 0) out.description = "Launch " + p.name;
  }
  void ProgramFile(TGenerated& out) {
    static const char* const folders[] = {"", "\\bin", "\\lib", "\\resources", "\\plugins", "\\locale\\en"};
    struct {
      const char *extension, *type;
    } static const kinds[] = {{".dll", "Application extension"},
                              {".dll", "Application extension"},
                              {".xml", "XML Document"},
                              {".dat", "DAT File"},
                              {".ico", "Icon"},
                              {".chm", "Compiled HTML Help file"},
                              {".txt", "Text Document"},
                              {".ini", "Configuration settings"}};
    // One draw a statement: the order of the draws is the catalog.
    const TProduct& p = Product();
    // The draws happen statement by statement: product, kind, folder, word, then the optional
    // second word, because the operands of one expression may be evaluated in any order. .dll is
    // listed twice, so a quarter of program files are extensions.
    const auto& kind = kinds[random_.Below(std::size(kinds))];
    out.itemType = itFile;
    // The empty first folder puts the file directly in the product's folder.
    out.path = "C:\\Program Files\\" + p.vendor + "\\" + p.name + folders[random_.Below(std::size(folders))];
    out.path += "\\" + Word();
    // One name in three gets a second word joined by "_".
    if (random_.Below(3) == 0) out.path += "_" + Word();
    out.path += kind.extension;
    out.description = kind.type;
  }
  void Document(TGenerated& out) {
    struct {
      const char *extension, *type;
    } static const kinds[] = {{".docx", "Microsoft Word Document"},
                              {".xlsx", "Microsoft Excel Worksheet"},
                              {".pdf", "PDF Document"},
                              {".txt", "Text Document"},
                              {".pptx", "Microsoft PowerPoint Presentation"},
                              {".doc", "Microsoft Word 97 - 2003 Document"}};
    // This produces paths such as "C:\Users\Alice\Documents\Budget Report\Final 2019.xlsx": a
    // folder of one or two words, an optional subfolder, a title of one to three words, and a year
    // on a third of them.
    const auto& kind = kinds[random_.Below(std::size(kinds))];
    out.itemType = itFile;
    out.path = "C:\\Users\\" + User() + "\\Documents\\";
    out.path += Words(1 + random_.Below(2));
    if (random_.Below(3) == 0) out.path += "\\" + Words(1);
    out.path += "\\" + Words(1 + random_.Below(3));
    if (random_.Below(3) == 0) out.path += " " + Year();
    out.path += kind.extension;
    out.description = kind.type;
  }
  void Song(TGenerated& out) {
    // Each declarator is a separate initialization, so artist, album and title are drawn in that
    // order.
    std::string artist = Words(1 + random_.Below(2)), album = Words(1 + random_.Below(3)),
                title = Words(1 + random_.Below(3));
    out.itemType = itFile;
    out.path = "C:\\Users\\" + User() + "\\Music\\" + artist + "\\" + album + "\\";
    out.path += TwoDigits(1 + random_.Below(14)) + " " + title + ".mp3";
    // For example "Summer Beach - Holiday (Music, 2012)"; track numbers run from 01 to 14.
    out.description = artist + " - " + title + " (" + album + ", " + Year() + ")";
  }
  void Picture(TGenerated& out) {
    std::string year = Year();
    out.itemType = itFile;
    // The year appears twice in the path, as in "…\Pictures\2016\2016-08 Beach Trip\IMG_4821.jpg";
    // months run from 01 to 12 and image numbers from 1000 to 9999.
    out.path = "C:\\Users\\" + User() + "\\Pictures\\" + year + "\\" + year + "-";
    out.path += TwoDigits(1 + random_.Below(12)) + " ";
    out.path += Words(1 + random_.Below(2)) + "\\IMG_";
    out.path += std::to_string(1000 + random_.Below(9000)) + ".jpg";
    out.description = random_.Below(2) == 0 ? "JPEG image" : "4032x3024 JPEG image";
  }
  void SystemFile(TGenerated& out) {
    // System32 is listed twice, so 2 of 7 system files land there.
    static const char* const folders[] = {"System32",
                                          "System32",
                                          "SysWOW64",
                                          "System32\\drivers",
                                          "Fonts",
                                          "INF",
                                          "WinSxS\\amd64_microsoft-windows"};
    struct {
      const char *extension, *type;
    } static const kinds[] = {{".dll", "Application extension"},
                              {".dll", "Application extension"},
                              {".sys", "System file"},
                              {".inf", "Setup Information"},
                              {".mui", "MUI File"},
                              {".ttf", "TrueType font file"}};
    const auto& kind = kinds[random_.Below(std::size(kinds))];
    std::string folder = folders[random_.Below(std::size(folders))];
    // Only a WinSxS folder gets a drawn word and a year appended, so those folder names vary.
    if (folder.rfind("WinSxS", 0) == 0) {
      folder += "-" + Word();
      folder += "_31bf3856ad364e35_10.0." + Year();
    }
    out.itemType = itFile;
    out.path = "C:\\Windows\\" + folder + "\\" + Word();
    // Half of the file names are two drawn words run together, such as "reportphoto".
    if (random_.Below(2) == 0) out.path += Word();
    out.path += kind.extension;
    out.description = kind.type;
  }

  TRandom random_;
  std::vector<std::string> vocabulary_;
  TZipf zipf_;
  std::vector<TProduct> products_;
  // wordCount_ counts draws by rank; productWords_ is the snapshot taken when the products were
  // made.
  std::vector<size_t> wordCount_, productWords_;
};

// Counts what a search reports and keeps its status line.
class TCountingReceiver : public TSearchReceiver {
 public:
  void ClearResults(bool) override {}
  void RequestStarted() override {}
  // Each reported result adds one; Measure resets the count before every timed search.
  void Result(std::unique_ptr<TApplicationInfo>, const TCatalogEntry&, int) override { ++results_; }
  // Only the text of the latest status is kept.
  void Status(std::unique_ptr<TApplicationInfo> info) override { status_ = info->Text; }
  void RequestFinished() override {}
  void ReloadFailed(const std::string&) override {}

  int results_ = 0;
  std::string status_;
};

struct TOptions {
  // The defaults are 1,000,000 entries, 50 runs and 2 threads; ParseOptions fills in the folder,
  // and an empty export or figures name turns that output off.
  size_t entries = 1000000;
  int runs = 50;
  int threads = 2;
  std::string folder, exportNames, exportTable, figures;
};

class TFigures {
 public:
  // An empty name leaves the stream closed, so every Add does nothing; a name that cannot be
  // created throws.
  explicit TFigures(const std::string& fileName) {
    if (!fileName.empty()) {
      file_.open(fileName, std::ios::binary | std::ios::trunc);
      if (!file_) throw std::runtime_error("cannot create " + fileName);
      // Ten significant digits let 1234567 entries print in full instead of as 1.23457e+06.
      file_.precision(10);
    }
  }
  void Add(const std::string& name, double value) {
    if (file_.is_open()) file_ << name << ' ' << value << '\n';
  }
  void Add(const std::string& name, const std::string& text) {
    if (file_.is_open()) file_ << name << ' ' << text << '\n';
  }

 private:
  std::ofstream file_;
};

double MiB(int64_t bytes) {
  return static_cast<double>(bytes) / 1048576.0;
}

int64_t FileSize(const std::string& fileName) {
  std::error_code error;
  auto size = std::filesystem::file_size(fileName, error);
  // A missing or unreadable file counts as 0 bytes.
  return error ? 0 : static_cast<int64_t>(size);
}

// Writes the new catalog files beside the live ones, timing each phase.
void Build(const TOptions& options, TMachine& machine, TFigures& figures) {
  std::ofstream names, table;
  if (!options.exportNames.empty()) names.open(options.exportNames, std::ios::binary | std::ios::trunc);
  if (!options.exportTable.empty()) table.open(options.exportTable, std::ios::binary | std::ios::trunc);
  // A requested export file that could not be created stops the run before any building starts.
  if ((!options.exportNames.empty() && !names) || (!options.exportTable.empty() && !table))
    throw std::runtime_error("cannot create the export files");

  // The callback passed to SortPostings and PackPostings always returns false.
  auto never = [] { return false; };
  // The builder is driven in this order: Begin, AddEntry for each entry, SortPostings,
  // PackPostings, Close.
  TCatalogBuilder builder(options.folder, MaxCatalogSize, options.threads);
  builder.Begin();
  TGenerated item;
  std::string text;
  // This accumulates only the time spent inside AddEntry, so generation time is the loop time
  // minus it.
  TClock::duration adding{};
  auto start = TClock::now();
  for (size_t i = 0; i < options.entries; ++i) {
    // One TGenerated is reused; Next clears name and description, and Fill rebuilds the entry.
    machine.Next(i, item);
    TMachine::Fill(item);
    // Indexed as the indexing run does: tasks and applets by name,
    // description and command or path, everything else by description and
    // path.
    text = item.itemType == itTask || item.itemType == itApplet
               ? item.name + "\n" + item.description + "\n" + item.path
               : item.description + "\n" + item.path;
    auto added = TClock::now();
    // A refused entry stops the build with an exception.
    if (!builder.AddEntry(item.entry, item.itemType, text)) throw std::runtime_error("catalog full");
    adding += TClock::now() - added;
    if (names.is_open()) names << item.path << '\n';
    // Entries without a name (files and shortcuts) are exported under the name NameFromPath
    // derives from their path.
    if (table.is_open())
      table << (item.name.empty() ? TSearchCore::NameFromPath(item.path) : item.name) << '\t' << item.path
            << '\t' << item.description << '\n';
  }
  // A loop time of 12.0 s with 9.5 s spent in AddEntry prints "took 2.50 s more".
  double walk = Seconds(start), add = std::chrono::duration<double>(adding).count();
  start = TClock::now();
  builder.SortPostings(never);  // with two threads, writes the last batches first
  double sort = Seconds(start);
  start = TClock::now();
  builder.PackPostings(never, nullptr);
  builder.Close();
  double pack = Seconds(start);
  std::printf("build: %zu entries, %d keywords, %d thread%s (generating them took %.2f s more)\n",
              options.entries, builder.KeywordCount(), options.threads, options.threads == 1 ? "" : "s",
              walk - add);
  std::printf(
      "build: add (compress + keywords) %.2f s (%.1f us/entry), sort %.2f s, pack %.2f s, total %.2f s\n",
      add, add / static_cast<double>(options.entries) * 1e6, sort, pack, add + sort + pack);
  figures.Add("entries", static_cast<double>(options.entries));
  figures.Add("keywords", builder.KeywordCount());
  figures.Add("build.add_s", add);
  figures.Add("build.sort_s", sort);
  figures.Add("build.pack_s", pack);
  // The total excludes the time spent generating entries.
  figures.Add("build.total_s", add + sort + pack);
}

// Replaces the live files by the new ones, as the engine's reload does.
void Swap(const std::string& folder) {
  using namespace catalog_files;
  // All three live files are deleted first, then the new ones are renamed; any failure throws with
  // the name of the file.
  for (const char* name : {Catalog, Postings, Dictionary})
    if (!DeleteFileIfExists(folder + name)) throw std::runtime_error(std::string("cannot delete ") + name);
  const std::pair<const char*, const char*> renames[] = {
      {NewCatalog, Catalog}, {NewDictionary, Dictionary}, {NewPostings, Postings}};
  for (const auto& [from, to] : renames)
    if (!RenameFile(folder + from, folder + to))
      throw std::runtime_error("Cannot rename file " + folder + from + " to " + folder + to);
}

struct TQuery {
  TQuery(std::string label, std::string text, bool nextPage = false, std::string note = {})
      : label(std::move(label)), text(std::move(text)), nextPage(nextPage), note(std::move(note)) {}
  std::string label, text;
  bool nextPage;
  std::string note;  // printed after the figures
};

// Common words have frequent ranks; the rare one is the least used word that
// occurs at all and begins no other word, so that its prefix walk finds it
// alone.
std::vector<TQuery> ChooseQueries(const TMachine& machine) {
  const auto& words = machine.Vocabulary();
  const auto& counts = machine.WordCount();
  // rare starts as words[0] and fewest as SIZE_MAX; if no word qualifies, both stay as they are
  // and the note reports 0 draws.
  std::string rare = words[0];
  size_t fewest = SIZE_MAX;
  for (size_t i = 0; i < words.size(); ++i) {
    // Skips words never drawn, words drawn no less often than the current best, and words that
    // appeared in a vendor or product name.
    if (counts[i] == 0 || counts[i] >= fewest || machine.InProductName(i)) continue;
    bool prefix = false;
    // The full scan of the vocabulary runs only for words that pass the filter, so its cost grows
    // with the number of improvements found.
    for (const std::string& other : words)
      prefix = prefix || (other != words[i] && other.rfind(words[i], 0) == 0);
    if (!prefix) {
      rare = words[i];
      fewest = counts[i];
    }
  }
  // words[0] is "report", the first common word, so the wildcard is "r?port", the two-word query
  // is "report photo" and the three-word query is "report photo project".
  std::string wildcard = words[0];
  wildcard[1] = '?';
  return {{"common", words[0]},
          {"rare", rare, false, ", drawn " + std::to_string(fewest == SIZE_MAX ? 0 : fewest) + " times"},
          {"two", words[0] + " " + words[1]},
          {"three", words[0] + " " + words[1] + " " + words[2]},
          {"wildcard", wildcard},
          {"phrase", "\"start menu\""},
          {"next", words[0], true},
          // Several keywords of every kind: a rare one, a wildcard, a phrase.
          {"rare2", words[0] + " " + rare},
          {"rare3", words[0] + " " + words[1] + " " + rare},
          {"wildcard2", wildcard + " " + words[1]},
          {"phrase2", "\"start menu\" " + words[0]},
          {"phrase3", "\"start menu\" " + words[0] + " " + words[1]}};
}

void Measure(const TOptions& options, const std::vector<TQuery>& queries, TFigures& figures) {
  using namespace catalog_files;
  const std::string& folder = options.folder;
  // Each size is 0 if its file is missing.
  int64_t cscdb = FileSize(folder + Catalog), dictionary = FileSize(folder + Dictionary),
          postings = FileSize(folder + Postings);
  std::printf("files: cscdb.dat %.1f MiB, index.dat %.1f MiB, index.ix %.1f MiB, total %.1f MiB\n",
              MiB(cscdb), MiB(dictionary), MiB(postings), MiB(cscdb + dictionary + postings));
  figures.Add("size.cscdb_mib", MiB(cscdb));
  figures.Add("size.index_dat_mib", MiB(dictionary));
  figures.Add("size.index_ix_mib", MiB(postings));
  figures.Add("size.total_mib", MiB(cscdb + dictionary + postings));

  TCountingReceiver receiver;
  // The profile folders the engine shows shortcuts from on such a machine.
  std::vector<std::string> roots = {"C:\\Users\\Alice\\", "C:\\Users\\Public\\", "C:\\ProgramData\\"};
  // Freed memory is trimmed before the baseline is read, so memory the builder released is not
  // counted against loading.
  ReleaseFreeMemory();
  int64_t before = ResidentBytes();
  auto start = TClock::now();
  TSearchCore core(folder, 10, roots, receiver);
  // A nonzero result from Open counts as failure.
  if (core.Open()) throw std::runtime_error("the new catalog did not open");
  double load = Seconds(start);
  int64_t after = ResidentBytes();
  std::printf("load: dictionary %.1f ms, resident memory +%.1f MiB (%.1f MiB in all)\n", load * 1e3,
              MiB(after - before), MiB(after));
  figures.Add("load.ms", load * 1e3);
  figures.Add("load.rss_mib", MiB(after - before));

  // abort stays false, so no search is cut short.
  std::atomic<bool> abort{false};
  std::printf("queries: first page of 10, all categories, %d runs each\n", options.runs);
  for (const TQuery& query : queries) {
    std::vector<double> times;
    for (int run = 0; run < options.runs; ++run) {
      // For a next-page query, an untimed new search runs first, so that every timed sdNext
      // continues from a fresh first page.
      if (query.nextPage) core.RunSearch(query.text, ccAll, sdNew, abort);
      // The count is reset here so that results_ covers only the timed search.
      receiver.results_ = 0;
      auto at = TClock::now();
      core.RunSearch(query.text, ccAll, query.nextPage ? sdNext : sdNew, abort);
      times.push_back(Seconds(at) * 1e6);
    }
    std::sort(times.begin(), times.end());
    // This is the upper median: 50 runs read index 25 of the sorted times. times is never empty,
    // because runs is at least 1.
    double median = times[times.size() / 2], worst = times.back();
    // The result count and status come from the last run.
    std::printf("  %-9s %-28s median %9.0f us, worst %9.0f us, %2d results, %s%s\n", query.label.c_str(),
                query.text.c_str(), median, worst, receiver.results_, receiver.status_.c_str(),
                query.note.c_str());
    figures.Add("query." + query.label, query.text);
    figures.Add("q." + query.label + ".median_us", median);
    figures.Add("q." + query.label + ".worst_us", worst);
  }
}

// A count given on the command line: digits only, at least 1.
size_t CountArgument(const std::string& option, const char* text) {
  std::string digits = text;
  // At most nine digits keeps the value at or below 999,999,999, which fits int for --runs and
  // --threads and cannot overflow stoul; "", "0", "-3" and "12a" are rejected.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(digits) == 0)
    throw std::invalid_argument(option + " needs a whole number from 1 to 999999999, not \"" + digits + "\"");
  return std::stoul(digits);
}

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  options.folder = std::filesystem::temp_directory_path().string();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // value says whether another argument follows; an option given last without its value falls
    // through to the "--" check and is reported.
    bool value = i + 1 < argc;
    if (arg == "--entries" && value)
      options.entries = CountArgument(arg, argv[++i]);
    else if (arg == "--runs" && value)
      options.runs = static_cast<int>(CountArgument(arg, argv[++i]));
    else if (arg == "--threads" && value)
      options.threads = static_cast<int>(CountArgument(arg, argv[++i]));
    else if (arg == "--export-names" && value)
      options.exportNames = argv[++i];
    else if (arg == "--export-table" && value)
      options.exportTable = argv[++i];
    else if (arg == "--figures" && value)
      options.figures = argv[++i];
    else if (arg.rfind("--", 0) == 0)
      throw std::invalid_argument("unknown option or missing value: " + arg);
    else
      options.folder = arg;
  }
  // A missing trailing separator is added, so "/tmp" becomes "/tmp/".
  if (options.folder.empty() || (options.folder.back() != '/' && options.folder.back() != '\\'))
    options.folder += static_cast<char>(std::filesystem::path::preferred_separator);
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // options is declared outside the try so the second block can use it; argument errors exit with
  // 2, later failures with 1.
  TOptions options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "engine_bench: %s\n", e.what());
    return 2;
  }
  try {
    TFigures figures(options.figures);
    // A fixed seed makes every run generate the same catalog and queries.
    TMachine machine(20240611);
    Build(options, machine, figures);
    // Swap gives the new files the live names Measure opens, and ChooseQueries needs the word
    // counts gathered while Build generated the entries.
    Swap(options.folder);
    Measure(options, ChooseQueries(machine), figures);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "engine_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
