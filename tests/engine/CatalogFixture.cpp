#include "CatalogFixture.h"

namespace tarvolin::test {

void BuildCatalog(const std::string& folder, const std::vector<TTestEntry>& entries, int threads) {
  TCatalogBuilder builder(folder, MaxCatalogSize, threads);
  builder.Begin();
  for (const TTestEntry& item : entries) {
    TCatalogEntry entry;
    SetField(entry.Name, item.name);
    SetField(entry.Path, item.path);
    SetField(entry.Description, item.description);
    std::string text = item.type == itTask ? item.name + "\n" + item.description + "\n" + item.path
                                           : item.description + "\n" + item.path;
    builder.AddEntry(entry, item.type, text);
  }
  auto never = [] { return false; };
  builder.SortPostings(never);
  builder.PackPostings(never, nullptr);
}

TEvent& TRecordingReceiver::Add(const std::string& what, const TApplicationInfo& info) {
  TEvent event;
  event.what = what;
  event.text = info.Text;
  event.kind = info.Kind;
  event.info = info;
  events_.push_back(event);
  return events_.back();
}

std::vector<TEvent> TRecordingReceiver::Take() {
  return std::move(events_);
}

std::vector<std::string> TRecordingReceiver::Results() const {
  std::vector<std::string> texts;
  for (const TEvent& e : events_)
    if (e.what == "result") texts.push_back(e.text);
  return texts;
}

const TApplicationInfo* TRecordingReceiver::LastStatus() const {
  for (auto e = events_.rbegin(); e != events_.rend(); ++e)
    if (e->what == "status") return &e->info;
  return nullptr;
}

TSearchFixture::TSearchFixture(int pageSize, std::vector<std::string> roots)
    : core(std::make_unique<TSearchCore>(folder.Path(), pageSize, std::move(roots), receiver)) {
  core->Open();
}

void TSearchFixture::Index(const std::vector<TTestEntry>& entries) {
  BuildCatalog(folder.Path(), entries);
  core->RunSearch("Update", ReloadCategory, sdNew, abort);
  receiver.Take();
}

std::vector<TEvent> TSearchFixture::Search(const std::string& query, int direction, int category) {
  core->RunSearch(query, category, direction, abort);
  return receiver.Take();
}

}  // namespace tarvolin::test
