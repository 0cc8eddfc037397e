// The game's folders stand in one order, each free to use those below it and none above:
//
//   app        the program: command line, start-up, the headless runs
//   scenes     the scene builders, which wire the components of every folder below together
//   menu       the menu page and its settings
//   table      the xóc đĩa table: the turn, the stakes, the wallet on the table
//   ads        the ad controller; house/ (the game's own ads) and consent/ (the consent gate)
//   flow       scene flow and presentation: the start-up chain, page fades, decorations, Modules
//   storage    stored state: the store's front, the stored wallet
//   assets     meshes, textures, sounds made by code
//   platform   the engine and its backends, which know nothing of the game
//
// An include from a folder to one above it (or a link from a folder's library to one above it)
// makes a cycle in the design even where the build happens to cope: the tests below read every
// source file and every folder's CMakeLists.txt and name each such line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Top first: a folder may include and link only itself and the folders after it.
const std::vector<std::string> kFolderOrder = {"app",  "scenes",  "menu",   "table",   "ads",
                                               "flow", "storage", "assets", "platform"};

/// The folder's place in kFolderOrder, or -1 for a path outside every game folder.
int Rank(const std::string& path) {
  const std::string top = path.substr(0, path.find('/'));
  const auto it = std::find(kFolderOrder.begin(), kFolderOrder.end(), top);
  return it == kFolderOrder.end() ? -1 : static_cast<int>(it - kFolderOrder.begin());
}

struct SourceFile {
  std::string path;  ///< below src/, e.g. "ads/ad_controller.cpp"
  std::string text;
};

/// Every include of `file` that names a folder above the file's own, as "path:line: include".
std::vector<std::string> UpwardIncludes(const SourceFile& file) {
  std::vector<std::string> out;
  const int own = Rank(file.path);
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::istringstream in(file.text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const int target = Rank(m[1].str());
    if (own >= 0 && target >= 0 && target < own) out.push_back(file.path + ":" + std::to_string(n) + ": " + line);
  }
  return out;
}

/// Every library a folder's CMakeLists.txt links (tv_<folder>) that stands above the folder.
std::vector<std::string> UpwardLinks(const std::string& folder, const std::string& cmake) {
  std::vector<std::string> out;
  const int own = Rank(folder + "/");
  static const std::regex links(R"(target_link_libraries\s*\(([^)]*)\))");
  static const std::regex library(R"(\btv_([a-z_]+))");
  for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), links); it != std::sregex_iterator(); ++it) {
    const std::string args = (*it)[1].str();
    for (auto l = std::sregex_iterator(args.begin(), args.end(), library); l != std::sregex_iterator(); ++l) {
      const int target = Rank((*l)[1].str() + "/");
      if (target >= 0 && target < own) out.push_back(folder + "/CMakeLists.txt links tv_" + (*l)[1].str());
    }
  }
  return out;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const fs::path kSrc = fs::path(TARVONA_SOURCE_DIR) / "src";

std::vector<SourceFile> AllSources() {
  std::vector<SourceFile> files;
  for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    files.push_back({fs::relative(e.path(), kSrc).generic_string(), Read(e.path())});
  }
  return files;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += "  " + l + "\n";
  return s;
}

TEST(IncludeGraph, TheRuleCatchesAnUpwardIncludeAndLetsDownwardAndOwnOnesBe) {
  const SourceFile ads{"ads/ad_controller.cpp",
                       "#include \"ads/ad_controller.h\"\n#include \"storage/money_record.h\"\n"
                       "#include <vector>\n  #  include \"table/game_main.h\"\n#include \"platform/core/log.h\"\n"};
  const std::vector<std::string> found = UpwardIncludes(ads);
  ASSERT_EQ(found.size(), 1u) << Lines(found);
  EXPECT_EQ(found[0].rfind("ads/ad_controller.cpp:4:", 0), 0u) << found[0];
  EXPECT_TRUE(UpwardIncludes({"platform/core/log.cpp", "#include \"table/game_main.h\"\n"}).size() == 1);
  EXPECT_TRUE(UpwardIncludes({"app/main.cpp", "#include \"table/game_main.h\"\n#include \"scenes/scenes.h\"\n"}).empty());
  EXPECT_EQ(UpwardLinks("ads", "target_link_libraries(tv_ads PUBLIC tv_core tv_flow tv_table)").size(), 1u);
  EXPECT_TRUE(UpwardLinks("table", "target_link_libraries(tv_table PUBLIC tv_ads tv_flow tv_core)").empty());
}

TEST(IncludeGraph, EveryFolderOfTheSourceTreeHasItsPlaceInTheOrder) {
  std::vector<std::string> missing;
  for (const auto& e : fs::directory_iterator(kSrc))
    if (e.is_directory() && Rank(e.path().filename().string() + "/") < 0) missing.push_back(e.path().filename().string());
  EXPECT_TRUE(missing.empty()) << "folders of src/ with no place in the order:\n" << Lines(missing);
}

TEST(IncludeGraph, NoSourceFileIncludesAFolderAboveItsOwn) {
  const std::vector<SourceFile> files = AllSources();
  ASSERT_GT(files.size(), 100u) << "the source tree was not found at " << kSrc;
  std::vector<std::string> upward;
  for (const SourceFile& f : files)
    for (std::string& u : UpwardIncludes(f)) upward.push_back(std::move(u));
  EXPECT_TRUE(upward.empty()) << "includes that run upward:\n" << Lines(upward);
}

TEST(IncludeGraph, NoFolderLinksALibraryAboveItsOwn) {
  std::vector<std::string> upward;
  int read = 0;
  for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
    if (e.path().filename() != "CMakeLists.txt") continue;
    const std::string where = fs::relative(e.path().parent_path(), kSrc).generic_string();
    for (std::string& u : UpwardLinks(where.substr(0, where.find('/')), Read(e.path()))) upward.push_back(std::move(u));
    ++read;
  }
  ASSERT_GT(read, 8) << "the folders' CMakeLists.txt were not found below " << kSrc;
  EXPECT_TRUE(upward.empty()) << "links that run upward:\n" << Lines(upward);
}

// A text is chosen by `Language` (storage/language.h); a language number compared with 1 in
// place of it is how two texts came to be chosen two ways.
TEST(TextChoices, NoSourceComparesALanguageNumberWithOne) {
  static const std::regex bare(R"((\b[lL]ang\w*|GetLanguage\(\))\s*[=!]=\s*1\b)");
  std::vector<std::string> found;
  for (const SourceFile& f : AllSources()) {
    if (f.path == "storage/language.h") continue;  // the one place that reads the number
    std::istringstream in(f.text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, bare)) found.push_back(f.path + ":" + std::to_string(n) + ": " + line);
  }
  EXPECT_TRUE(found.empty()) << "language numbers compared in place of Language:\n" << Lines(found);
}

}  // namespace
