#include "engine/SearchCore.h"

#include <climits>
#include <utility>

#include "core/AnsiText.h"
#include "core/Errors.h"
#include "core/QueryTerms.h"

namespace tarvolin {

using namespace catalog_files;

const char* const EmptyQuery = "\x01\x02\x03";

namespace {

// Set as the delivered count, it ends the tree's walk whatever the page size.
constexpr int EndOfSearch = INT_MAX / 2;

}  // namespace

TSearchCore::TSearchCore(std::string dataFolder, int pageSize, std::vector<std::string> shortcutRoots,
                         TSearchReceiver& receiver)
    : folder_(std::move(dataFolder)), pageSize_(pageSize), receiver_(receiver) {
  for (const std::string& root : shortcutRoots) shortcutRoots_.push_back(AnsiUpperCase(root));
}

TSearchCore::~TSearchCore() = default;

std::unique_ptr<TTernaryTree> TSearchCore::EmptyTree() const {
  auto tree = std::make_unique<TTernaryTree>();
  tree->SetIgnoreCase(true);
  return tree;
}

bool TSearchCore::Open() {
  indexUnavailable_ = false;
  catalog_.reset();
  tree_ = EmptyTree();
  bool loaded = false;
  if (FileExists(File(Dictionary)) && FileExists(File(Postings))) {
    try {
      tree_->LoadIndex(File(Dictionary), File(Postings));
      loaded = true;
    } catch (const EFileOpenError&) {
      return OpenLater();
    } catch (const std::exception&) {
      tree_ = EmptyTree();  // damaged: rebuilt rather than searched
    }
  }
  if (!loaded || !FileExists(File(Catalog))) return OpenEmpty();
  try {
    catalog_ = std::make_unique<TCompressionStream>(File(Catalog), TFileMode::OpenReadWrite);
    return catalog_->Size() == 0;
  } catch (const EFileOpenError&) {
    return OpenLater();
  } catch (const std::exception&) {
    return OpenEmpty();
  }
}

// No index, and a catalog truncated to match it: every search answers that
// indexing is in progress until a run has filled both.
bool TSearchCore::OpenEmpty() {
  tree_ = EmptyTree();
  try {
    catalog_ = std::make_unique<TCompressionStream>(File(Catalog), TFileMode::Create);
  } catch (const std::exception&) {
    catalog_.reset();
  }
  return true;
}

// The live files are there but held by another program (a virus scanner, a
// backup): nothing is rebuilt, and the next search tries again.
bool TSearchCore::OpenLater() {
  tree_ = EmptyTree();
  catalog_.reset();
  indexUnavailable_ = true;
  return false;
}

bool TSearchCore::ReloadCatalog() {
  firstIndex_ = 0;
  // Without all three new files there is nothing to swap in: the live files
  // stay and answer as before.
  for (const char* name : {NewCatalog, NewDictionary, NewPostings})
    if (!FileExists(File(name))) return false;
  tree_.reset();
  catalog_.reset();
  for (const char* name : {Catalog, Postings, Dictionary}) DeleteFileIfExists(File(name));
  const std::pair<const char*, const char*> renames[] = {
      {NewCatalog, Catalog}, {NewDictionary, Dictionary}, {NewPostings, Postings}};
  for (const auto& [from, to] : renames) {
    if (!RenameFile(File(from), File(to))) {
      // The old files are gone and the new ones incomplete: whatever is left
      // must not be searched as if catalog and index belonged together.
      for (const char* name : {Catalog, Postings, Dictionary}) DeleteFileIfExists(File(name));
      OpenEmpty();
      receiver_.ReloadFailed("Cannot rename file " + File(from) + " to " + File(to));
      return !std::exchange(rebuildAsked_, true);
    }
  }
  rebuildAsked_ = false;
  return Open();
}

std::string TSearchCore::NameFromPath(const std::string& path) {
  size_t slash = path.find_last_of("\\:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A name that is all extension (".profile") keeps it rather than showing nothing.
  if (dot != std::string::npos && dot + 1 < name.size() && dot > 0) name.erase(dot);
  return AnsiUpperCase(name);
}

bool TSearchCore::IsShortcut(const std::string& path) {
  return path.size() >= 4 &&
         CompareTextIgnoreCase(std::string_view(path).substr(path.size() - 4), ".lnk") == 0;
}

void TSearchCore::RunSearch(const std::string& query, int category, int direction,
                            const std::atomic<bool>& abort) {
  if (category == ReloadCategory) {
    ReloadCatalog();
    return;
  }
  RunSearch(TSearchRequest{query, category, direction, pageSize_, imLargeIcons}, abort);
}

void TSearchCore::RunSearch(const TSearchRequest& request, const std::atomic<bool>& abort) {
  const std::string& query = request.Query;
  const int direction = request.Direction;
  if (indexUnavailable_ && Open() && indexingNeeded_) indexingNeeded_();
  if (!catalog_ || catalog_->Size() == 0) {
    auto status = std::make_unique<TApplicationInfo>();
    status->Text = "Indexing is in progress, please wait ...";
    receiver_.Status(std::move(status));
    return;
  }
  int previousDirection = lastDirection_;
  abort_ = &abort;
  lastDirection_ = direction;
  category_ = request.Category;
  iconMode_ = request.IconMode;
  receiver_.ClearResults(true);
  receiver_.RequestStarted();
  seen_.clear();
  readFailed_ = false;
  // Once per request, not once per offered entry.
  ParseTerms(query, terms_);

  const int p = request.PageSize > 0 ? request.PageSize : pageSize_;
  int treeDirection = TTernaryTree::FirstPage;
  if (direction == sdNext) {
    pageCount_ = 0;
    if (previousDirection == sdPrevious) firstIndex_ += p;
    treeDirection = TTernaryTree::NextPage;
  } else if (direction == sdPrevious) {
    firstIndex_ -= p + (previousDirection != sdPrevious ? pageCount_ : 0);
    if (firstIndex_ < 0) firstIndex_ = 0;
    pageCount_ = 0;
    treeDirection = TTernaryTree::PreviousPage;
  } else {
    pageCount_ = 0;
    firstIndex_ = 0;
  }
  try {
    tree_->SearchPage(query, treeDirection, request.Category, p,
                      [this](const std::string&, uint32_t id, int& delivered) { OnMatch(id, delivered); });
  } catch (const std::exception&) {
    // A damaged postings file ends the search like a damaged entry does.
  }
  if (abort.load()) return;

  auto status = std::make_unique<TApplicationInfo>();
  if (pageCount_ == 0)
    status->Text = "0 matches found";
  else
    status->Text =
        "Results " + std::to_string(firstIndex_ + 1) + " - " + std::to_string(firstIndex_ + pageCount_);
  status->SetPaging(pageCount_ > 0 && pageCount_ >= p, firstIndex_ >= 1);
  if (direction != sdPrevious) firstIndex_ += pageCount_;
  receiver_.Status(std::move(status));
  receiver_.RequestFinished();
}

void TSearchCore::OnMatch(uint32_t id, int& delivered) {
  if (abort_->load() || readFailed_) {
    delivered = EndOfSearch;
    return;
  }
  uint32_t offset = OffsetOf(id);
  if (!seen_.insert(offset).second) return;
  TCatalogEntry entry;
  try {
    catalog_->Seek(offset);
    catalog_->Read(&entry, sizeof entry);
  } catch (const std::exception&) {
    readFailed_ = true;
    delivered = EndOfSearch;
    return;
  }
  auto info = std::make_unique<TApplicationInfo>();
  if (!Accept(entry, id, *info)) return;
  ++delivered;
  ++pageCount_;
  receiver_.Result(std::move(info), entry, iconMode_);
}

bool TSearchCore::Accept(TCatalogEntry& entry, uint32_t id, TApplicationInfo& info) const {
  std::string name = FieldText(entry.Name);
  const std::string path = FieldText(entry.Path), description = FieldText(entry.Description);
  if (name.empty()) {
    name = NameFromPath(path);
    SetField(entry.Name, name);
  }
  const std::string upperPath = AnsiUpperCase(path), upperDescription = AnsiUpperCase(description);
  if (IsShortcut(path) && !shortcutRoots_.empty()) {
    bool inRoot = false;
    for (const std::string& root : shortcutRoots_)
      inRoot = inRoot || upperPath.compare(0, root.size(), root) == 0;
    if (!inRoot) return false;
  }
  for (const std::string& term : terms_.Items()) {
    struct {
      const std::string& text;
      TMark& mark;
    } places[] = {
        {name, info.NameMark}, {upperPath, info.PathMark}, {upperDescription, info.DescriptionMark}};
    bool found = false;
    for (auto& place : places) {
      int at = FindTerm(term, place.text, true);
      if (at == 0) continue;
      found = true;
      // Marks are single bytes; a match beyond them is shown unmarked.
      if (at + term.size() <= 255)
        place.mark = {static_cast<uint8_t>(at), static_cast<uint8_t>(at + term.size())};
    }
    if (!found) return false;
  }
  int itemType = ItemTypeOf(id);
  info.Kind = static_cast<int8_t>(itemType);
  info.Text = name + "\r\n" + description + "\r\n" + (itemType == itTask ? "Function" : path);
  if (itemType == itTask) info.Command = path;
  return true;
}

}  // namespace tarvolin
