/*
 * Tests TPlayList and its helper functions against an in-memory TFakeFiles, then once against real
 * files. Load seeds its result with a dummy entry, so each call also checks that LoadFiles
 * replaces the vector instead of appending to it. P builds names under a root with the platform's
 * separator, so one set of expectations works on Windows and POSIX. The tests cover list kind by
 * extension, expansion of entries against the list's folder, M3U, WPL and ASX parsing, one-pass
 * entity decoding, protection against nested lists that form a cycle, huge values and files, and a
 * mutation fuzz.
 */
#include "media/PlayList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "TempFolder.h"
#include "core/AnsiText.h"

using namespace tarvolin;
using namespace tarvolin::media;

namespace {

#ifdef _WIN32
const std::string Root = "C:\\music\\";
constexpr char Sep = '\\';
#else
const std::string Root = "/music/";
constexpr char Sep = '/';
#endif

// A name under the root, written with forward slashes.
std::string P(std::string name) {
  for (char& c : name)
    if (c == '/') c = Sep;
  return Root + name;
}

// A file system of a few named files; names compare ignoring case as they
// do on Windows.
class TFakeFiles : public TPlayListFiles {
 public:
  // Names are lowercased both when stored and when looked up, so any casing matches. A file added
  // without text exists but reads as empty.
  void Add(const std::string& name, std::string text = {}) { files_[AnsiLowerCase(name)] = std::move(text); }
  bool FileExists(const std::string& name) const override { return files_.count(AnsiLowerCase(name)) > 0; }
  // Every call counts, misses included, so tests can see how many lists were opened. The text is
  // cut to maxBytes.
  bool ReadFile(const std::string& name, size_t maxBytes, std::string& text) const override {
    ++reads;
    auto found = files_.find(AnsiLowerCase(name));
    if (found == files_.end()) return false;
    text = found->second.substr(0, maxBytes);
    return true;
  }
  // Returns the bytes unchanged, so expected names can be written as plain strings.
  std::string FromUtf8(std::string_view text) const override { return std::string(text); }
  mutable int reads = 0;

 private:
  std::map<std::string, std::string> files_;
};

std::vector<std::string> Load(const std::string& name, const TPlayListFiles& files) {
  std::vector<std::string> result{"left over"};
  TPlayList(name, files).LoadFiles(result);
  return result;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(PlayList, KindByExtensionIgnoringCase) {
  const std::pair<const char*, TPlayListKind> cases[] = {
      {"a.mp3", TPlayListKind::Media}, {"A.M3U", TPlayListKind::M3U}, {"x.Wpl", TPlayListKind::WPL},
      {"x.asx", TPlayListKind::ASX},   {"m3u", TPlayListKind::Media}, {"d.m3u/x", TPlayListKind::Media},
  };
  // "m3u" has no dot, and the ".m3u" in "d.m3u/x" belongs to a folder. Both are therefore plain
  // media.
  for (auto [name, kind] : cases) EXPECT_EQ(PlayListKindOf(name), kind) << name;
}

TEST(PlayList, MediaFileIsItselfAndNotRead) {
  TFakeFiles files;
  // A media name is returned as given without an existence check or any read: missing.wav was
  // never added.
  EXPECT_EQ(Load(P("missing.wav"), files), Names{P("missing.wav")});
  EXPECT_EQ(files.reads, 0);
}

TEST(PlayList, ExpandsEntriesAgainstTheFolder) {
  const std::string folder = P("lists/");
  // A ".." entry climbs out of lists/, and doubled separators and "." collapse. On Windows, a
  // root-relative entry takes the folder's drive. "c:g.mp3" names the folder's own drive, in any
  // case, and resolves against the folder. Another drive's relative entry goes to that drive's
  // root.
  const std::pair<const char*, std::string> cases[] = {
      {"a.mp3", P("lists/a.mp3")},
      {"./sub/b.mp3", P("lists/sub/b.mp3")},
      {"..\\c.mp3", P("c.mp3")},
      {"sub//./d.mp3", P("lists/sub/d.mp3")},
      {"", ""},
#ifdef _WIN32
      {"D:\\x\\..\\e.mp3", "D:\\e.mp3"},
      {"\\top.mp3", "C:\\top.mp3"},
      {"\\\\server\\share\\f.mp3", "\\\\server\\share\\f.mp3"},
      {"c:g.mp3", "C:\\music\\lists\\g.mp3"},
      {"D:g.mp3", "D:\\g.mp3"},
#else
      {"/abs/e.mp3", "/abs/e.mp3"},
      {"/../e.mp3", "/e.mp3"},
#endif
  };
  for (const auto& [entry, expected] : cases)
    EXPECT_EQ(playlist::ExpandEntry(folder, entry), expected) << entry;
  // The folder keeps its trailing separator. A bare name has no folder.
  EXPECT_EQ(playlist::FolderOf(P("lists/x.m3u")), folder);
  EXPECT_EQ(playlist::FolderOf("x.m3u"), "");
}

TEST(PlayList, M3UKeepsExistingFilesInOrder) {
  TFakeFiles files;
  for (const char* name : {"one.mp3", "sub/two.wav", "three.mp3", "four.mp3"}) files.Add(P(name));
  // The list has a BOM, EXTINF lines, entries with spaces around them, blank and tab-only lines, a
  // URL and a missing name that are not among the files, and a lone CR ending a line. It also has
  // an absolute path and a ".." that collapses.
  files.Add(P("list.m3u"),
            "\xEF\xBB\xBF#EXTM3U\r\n"
            "#EXTINF:123,Artist - One\r\n"
            "  one.mp3  \r\n"
            "\r\n"
            "\t\r\n"
            "http://radio.example/stream.mp3\n"
            "missing.mp3\n"
            "sub\\two.wav\r"
            "#EXTINF:5,Three\n" +
                P("three.mp3") + "\n" + "sub/../four.mp3");
  EXPECT_EQ(Load(P("list.m3u"), files),
            (Names{P("one.mp3"), P("sub/two.wav"), P("three.mp3"), P("four.mp3")}));
}

TEST(PlayList, MissingEntriesGiveNoFiles) {
  TFakeFiles files;
  // When every entry is missing, and when the list itself cannot be read, the result is empty and
  // the seed is gone.
  files.Add(P("list.m3u"), "gone.mp3\r\nalso gone.wav\r\n");
  EXPECT_EQ(Load(P("list.m3u"), files), Names{});
  EXPECT_EQ(Load(P("unreadable.m3u"), files), Names{});
}

TEST(PlayList, TaggedValuesDecodeEntitiesOnce) {
  // Decoding is a single pass, so "&amp;amp;" becomes "&amp;" and not "&". Unknown entities and a
  // bare "&" are kept.
  const std::pair<const char*, const char*> cases[] = {
      {"a &amp;amp; b.mp3", "a &amp; b.mp3"},
      {"a &amp; b.mp3", "a & b.mp3"},
      {"&lt;&gt;&apos;&quot;", "<>'\""},
      {"&amp;lt;", "&lt;"},
      {"plain.mp3", "plain.mp3"},
      {"&unknown; &", "&unknown; &"},
  };
  for (auto [raw, decoded] : cases) EXPECT_EQ(playlist::DecodeEntities(raw), decoded) << raw;
}

TEST(PlayList, WplTakesMediaSources) {
  TFakeFiles files;
  // Both the once-decoded and the twice-decoded names exist, so the result shows that decoding ran
  // exactly once. Tag and attribute names match in any case, and the value is trimmed. The "media
  // src" inside the title is not a tag.
  files.Add(P("a &amp; b.mp3"));
  files.Add(P("a & b.mp3"));
  files.Add(P("sub/c.wma"));
  files.Add(P("list.wpl"), R"(<?wpl version="1.0"?>
<smil><head><title>media src list</title></head><body><seq>
<media src="a &amp;amp; b.mp3" tid="{1}"/>
<MEDIA SRC="  sub\c.wma  "/>
<media src="missing.mp3"/>
</seq></body></smil>)");
  EXPECT_EQ(Load(P("list.wpl"), files), (Names{P("a &amp; b.mp3"), P("sub/c.wma")}));
}

TEST(PlayList, AsxTakesRefHrefAndSkipsUnquotedKeys) {
  TFakeFiles files;
  for (const char* name : {"one.wav", "two.wav", "three.wav", "{x}"}) files.Add(P(name));
  // Spaces around "=" are accepted. An unquoted href is skipped, and the quoted tid value "{x}" is
  // not taken as a file even though {x} exists. An unclosed quote yields nothing.
  files.Add(P("list.asx"), R"(<asx version="3.0"><entry><ref href="one.wav"/></entry>
<entry><REF HREF = "two.wav" /></entry>
<entry><ref href=three.wav tid="{x}"/></entry>
<entry><ref href="unterminated.wav)");
  EXPECT_EQ(Load(P("list.asx"), files), (Names{P("one.wav"), P("two.wav")}));
}

TEST(PlayList, NestedListsAreReadOnceEach) {
  TFakeFiles files;
  files.Add(P("a.mp3"));
  files.Add(P("b.mp3"));
  // References to the list itself, in either case, are dropped. The media entries stay in order.
  files.Add(P("self.m3u"), "a.mp3\nself.m3u\nSELF.M3U\nb.mp3\n");
  EXPECT_EQ(Load(P("self.m3u"), files), (Names{P("a.mp3"), P("b.mp3")}));

  files.Add(P("outer.asx"), R"(<ref href="inner.wpl"/><ref href="b.mp3"/>)");
  files.Add(P("inner.wpl"), R"(<media src="a.mp3"/><media src="outer.asx"/>)");
  files.reads = 0;
  EXPECT_EQ(Load(P("outer.asx"), files), (Names{P("a.mp3"), P("b.mp3")}));
  // outer.asx and inner.wpl are each read once. inner's reference back to outer is not read again.
  EXPECT_EQ(files.reads, 2);
}

TEST(PlayList, LongValuesAndLargeFiles) {
  TFakeFiles files;
  std::string longName(100000, 'x');
  // Entries and comments of 100000 characters must not break parsing. They name no existing file,
  // so nothing is returned.
  files.Add(P("long.m3u"), longName + "\n" + "#" + longName);
  files.Add(P("long.wpl"), "<media src=\"" + longName + "&amp;" + longName + "\"/>");
  EXPECT_EQ(Load(P("long.m3u"), files), Names{});
  EXPECT_EQ(Load(P("long.wpl"), files), Names{});

  // Some eight megabytes of entries: read in one pass, not one per entry.
  files.Add(P("song.mp3"));
  std::string big;
  constexpr int Entries = 200000;
  // Each line is about 44 bytes, so 200000 lines come to some 8.8 MB. Repeated media entries are
  // all kept, unlike repeated lists.
  for (int i = 0; i < Entries; ++i) big += "<media src=\"song.mp3\" tid=\"{0123456789}\"/>\r\n";
  files.Add(P("big.wpl"), big);
  EXPECT_EQ(Load(P("big.wpl"), files).size(), size_t{Entries});

  std::string bigM3U;
  for (int i = 0; i < Entries; ++i) bigM3U += "#EXTINF:1,Title\r\nsong.mp3\r\n";
  files.Add(P("big.m3u"), bigM3U);
  EXPECT_EQ(Load(P("big.m3u"), files).size(), size_t{Entries});
}

TEST(PlayList, FuzzedListsNeverCrash) {
  TFakeFiles files;
  for (const char* name : {"a.mp3", "b c.wav", "sub/d.wma", "x.m3u"}) files.Add(P(name));
  const std::string seeds[] = {
      "#EXTM3U\r\n#EXTINF:1,A\r\na.mp3\r\nsub\\d.wma\r\n..\\music\\b c.wav\r\nx.m3u\r\n",
      R"(<smil><media src="a.mp3"/><media src="b c.wav"/><media src="a &amp;amp; b"/><media src="x.m3u"/></smil>)",
      R"(<asx><entry><ref href="a.mp3"/></entry><REF HREF = "sub/d.wma"/><ref href=")",
  };
  const char* names[] = {"f.m3u", "f.wpl", "f.asx"};
  // The fixed seed makes every run the same. Each round applies 1 to 6 edits to one seed text:
  // overwrite a byte, insert a syntax character, erase up to 7 characters, or copy a slice of up
  // to 15 characters elsewhere.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text = seeds[round % 3];
    for (int edits = 1 + random() % 6; edits > 0; --edits) {
      // at may equal the size, which is why an overwrite checks it first.
      size_t at = random() % (text.size() + 1);
      switch (random() % 4) {
        case 0:
          if (at < text.size()) text[at] = static_cast<char>(random());
          break;
        // Index 12 picks the string's terminating NUL, so NUL bytes are inserted too.
        case 1: text.insert(at, 1, "\"&;\r\n<>=\\/. "[random() % 13]); break;
        case 2: text.erase(at, random() % 8); break;
        default: text.insert(at, text.substr(random() % (text.size() + 1), random() % 16));
      }
    }
    const char* name = names[random() % 3];
    files.Add(P(name), text);
    // Whatever the text has become, every returned name must exist.
    for (const std::string& file : Load(P(name), files)) ASSERT_TRUE(files.FileExists(file)) << file;
  }
}

TEST(PlayList, RealFilesResolveWithoutChangingTheCurrentDirectory) {
  test::TTempFolder folder;
  std::filesystem::create_directory(folder.Path("sub"));
  test::WriteFileBytes(folder.Path("sub/one.wav"), {1});
  test::WriteFileBytes(folder.Path("two.wav"), {2});
  // The entries are a relative file, a missing one, the folder "sub" itself, and an absolute path.
  // Only the two files may come back.
  const std::string list = "sub/one.wav\n../missing.wav\nsub\n" + folder.Path("two.wav") + "\n";
  test::WriteFileBytes(folder.Path("list.m3u"), std::vector<uint8_t>(list.begin(), list.end()));

  const auto before = std::filesystem::current_path();
  std::vector<std::string> loaded;
  TPlayList(folder.Path("list.m3u")).LoadFiles(loaded);
  // Resolving relative entries must leave the process's current directory as it was.
  EXPECT_EQ(std::filesystem::current_path(), before);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_TRUE(std::filesystem::equivalent(loaded[0], folder.Path("sub/one.wav")));
  EXPECT_TRUE(std::filesystem::equivalent(loaded[1], folder.Path("two.wav")));
}
