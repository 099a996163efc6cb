/*
 * Test helpers that run entries through the real catalog builder, move built files to their live
 * names, and check the live catalog, dictionary and postings files on their own terms.
 * TRecordingReceiver stores every reported event under a mutex and wakes threads waiting for
 * status lines. TGatedReceiver holds back the first result until Open, so a test can act while a
 * request is running. TBuildingRun builds on its own thread and asks for a reload unless stopped.
 * Its destructor joins that thread and then deletes the built files if the run was stopped and
 * they were not handed over. TSearchFixture connects a search core to a temporary folder and the
 * recording receiver.
 */
#include "CatalogFixture.h"

#include <chrono>

#include "core/ByteOrder.h"
#include "core/FileStream.h"

namespace tarvolin::test {

void AddTestEntry(TCatalogBuilder& builder, const TTestEntry& item) {
  TCatalogEntry entry;
  SetField(entry.Name, item.name);
  SetField(entry.Path, item.path);
  SetField(entry.Description, item.description);
  // For example, {itFile, "", "C:\Docs\README", "Read me first"} is indexed as "Read me
  // first\nC:\Docs\README": only tasks and applets put their name first.
  std::string text = item.type == itTask || item.type == itApplet
                         ? item.name + "\n" + item.description + "\n" + item.path
                         : item.description + "\n" + item.path;
  builder.AddEntry(entry, item.type, text);
}

void BuildCatalog(const std::string& folder, const std::vector<TTestEntry>& entries) {
  TCatalogBuilder builder(folder);
  builder.Begin();
  for (const TTestEntry& item : entries) AddTestEntry(builder, item);
  // The predicate never reports a stop, so sorting and packing always run to completion.
  auto never = [] { return false; };
  builder.SortPostings(never);
  builder.PackPostings(never, nullptr);
}

std::vector<TTestEntry> TestFiles(int count, const std::string& word) {
  std::vector<TTestEntry> files;
  for (int i = 0; i < count; ++i)
    files.push_back({itFile, "", "C:\\Data\\" + word + std::to_string(i) + ".txt", "Text Document"});
  return files;
}

void SwapInBuiltFiles(const std::string& folder) {
  using namespace catalog_files;
  for (auto [from, to] :
       {std::pair{NewCatalog, Catalog}, {NewDictionary, Dictionary}, {NewPostings, Postings}}) {
    DeleteFileIfExists(folder + to);
    RenameFile(folder + from, folder + to);
  }
}

std::string CheckLiveFiles(const std::string& folder) {
  using namespace catalog_files;
  // Both index files are looked up before the catalog check, but a missing catalog fails first.
  const bool haveDictionary = FileExists(folder + Dictionary), havePostings = FileExists(folder + Postings);
  if (!FileExists(folder + Catalog)) return "no catalog";
  const auto catalog = ReadFileBytes(folder + Catalog);
  // With no index files at all, only an empty catalog passes, since it means nothing has been
  // indexed yet.
  if (!haveDictionary && !havePostings) return catalog.empty() ? "" : "a catalog without an index";
  if (!haveDictionary || !havePostings) return "half an index";
  // Marks each offset where a block begins, so posting ids can later be matched against real block
  // starts.
  std::vector<bool> blockStart(catalog.size() + 1, false);
  for (size_t at = 0; at < catalog.size();) {
    // Each block is a 4-byte little-endian length of 1 to 4096, then that many bytes, and the
    // blocks must fill the file exactly. For example, a 10-byte block at 0 puts the next one at
    // 14.
    if (catalog.size() - at < 4) return "a cut block length";
    uint32_t length = ReadLE32(catalog.data() + at);
    // The length is compared against the remaining bytes by subtraction, so at + 4 + length cannot
    // overflow.
    if (length == 0 || length > 4096 || catalog.size() - at - 4 < length) return "a bad block";
    blockStart[at] = true;
    at += 4 + length;
  }
  const auto dictionary = ReadFileBytes(folder + Dictionary), postings = ReadFileBytes(folder + Postings);
  if (!dictionary.empty() && catalog.empty()) return "an index without a catalog";
  for (size_t at = 0; at < dictionary.size();) {
    if (dictionary.size() - at < 2) return "a cut keyword";
    // A dictionary record is a 2-byte little-endian keyword length, then the keyword, then a
    // 4-byte postings offset and a 4-byte byte count.
    size_t length = dictionary[at] | dictionary[at + 1] << 8;
    if (dictionary.size() - at - 2 < length + 8) return "a cut keyword";
    const uint8_t* refs = dictionary.data() + at + 2 + length;
    uint32_t offset = ReadLE32(refs), bytes = ReadLE32(refs + 4);
    // The sum is done in 64 bits so it cannot wrap, and the count must be a whole number of 4-byte
    // entries.
    if (bytes % 4 || uint64_t(offset) + bytes > postings.size()) return "a run outside the postings";
    // Starting at -1 lets a first id of 0 pass, while the strict check rejects duplicate ids.
    int64_t previous = -1;
    for (uint32_t i = 0; i < bytes; i += 4) {
      uint32_t id = OffsetOf(ReadLE32(postings.data() + offset + i));
      if (int64_t(id) <= previous) return "a run not ascending";
      if (id >= catalog.size() || !blockStart[id]) return "an id that is no block";
      previous = id;
    }
    at += 2 + length + 8;
  }
  return {};
}

void TRecordingReceiver::Add(const std::string& what, const TApplicationInfo& info, int iconMode,
                             const std::string& text) {
  TEvent event;
  event.what = what;
  // Text passed by the caller takes the place of the info text; ReloadFailed reports its message
  // this way.
  event.text = text.empty() ? info.Text : text;
  event.kind = info.Kind;
  event.iconMode = iconMode;
  event.info = info;
  std::lock_guard<std::mutex> hold(lock_);
  events_.push_back(event);
  added_.notify_all();
}

std::vector<TEvent> TRecordingReceiver::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::move(events_);
}

void TRecordingReceiver::WaitForStatuses(int count) {
  std::unique_lock<std::mutex> hold(lock_);
  // The predicate recounts status events on every wake, so spurious wakeups do no harm.
  added_.wait(hold, [&] {
    int statuses = 0;
    for (const TEvent& e : events_) statuses += e.what == "status";
    return statuses >= count;
  });
}

std::vector<std::string> TRecordingReceiver::Results() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::string> texts;
  for (const TEvent& e : events_)
    if (e.what == "result") texts.push_back(e.text);
  return texts;
}

void TGatedReceiver::Result(std::unique_ptr<TApplicationInfo> info, const TCatalogEntry& entry,
                            int iconMode) {
  {
    std::unique_lock<std::mutex> hold(gateLock_);
    // Only the first result stops here. inside_ is announced before the wait, so WaitInside
    // returns while this thread is still held.
    if (!gateUsed_) {
      gateUsed_ = true;
      inside_ = true;
      changed_.notify_all();
      changed_.wait(hold, [this] { return open_; });
    }
  }
  // The gate lock is released before recording, so recording never holds gateLock_.
  TRecordingReceiver::Result(std::move(info), entry, iconMode);
}

void TGatedReceiver::WaitInside() {
  std::unique_lock<std::mutex> hold(gateLock_);
  changed_.wait(hold, [this] { return inside_; });
}

void TGatedReceiver::Open() {
  std::lock_guard<std::mutex> hold(gateLock_);
  open_ = true;
  changed_.notify_all();
}

TBuildingRun::TBuildingRun(std::string folder, std::vector<TTestEntry> entries, TRequestReload requestReload,
                           std::function<void()> afterRequest)
    : folder_(std::move(folder)),
      requestReload_(std::move(requestReload)),
      afterRequest_(std::move(afterRequest)),
      thread_([this, entries = std::move(entries)] { Run(entries); }) {}

TBuildingRun::~TBuildingRun() {
  // The join comes before handedOver_ is read, because Run writes it on the thread.
  thread_.join();
  if (stopped_ && !handedOver_) TCatalogBuilder::DeleteTemporaryFiles(folder_);
}

void TBuildingRun::Run(const std::vector<TTestEntry>& entries) {
  auto stopped = [this] { return stopped_.load(); };
  try {
    TCatalogBuilder builder(folder_);
    builder.Begin();
    for (const TTestEntry& item : entries) {
      if (stopped()) break;
      AddTestEntry(builder, item);
    }
    // Sorting runs even after a stop between entries, with the predicate to cut it short; packing
    // is skipped once stopped.
    builder.SortPostings(stopped);
    if (!stopped()) builder.PackPostings(stopped, nullptr);
    builder.Close();
  } catch (const std::exception&) {
    return;
  }
  if (stopped()) return;
  handedOver_ = requestReload_(this);
  if (afterRequest_) afterRequest_();
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  // The first check comes before any sleep, and time is counted in 2 ms steps, so the real wait
  // can run past timeoutMs.
  for (int waited = 0; !done(); waited += 2) {
    if (waited >= timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TSearchFixture::TSearchFixture(int pageSize, std::vector<std::string> roots)
    : core(std::make_unique<TSearchCore>(folder.Path(), pageSize, std::move(roots), receiver)) {
  core->Open();
}

void TSearchFixture::Index(const std::vector<TTestEntry>& entries) {
  BuildCatalog(folder.Path(), entries);
  // The events of this swap request are thrown away, so each later Search sees only its own
  // events.
  core->RunSearch("Update", ReloadCategory, sdNew, abort);
  receiver.Take();
}

std::vector<TEvent> TSearchFixture::Search(const std::string& query, int direction, int category) {
  core->RunSearch(query, category, direction, abort);
  return receiver.Take();
}

}  // namespace tarvolin::test
