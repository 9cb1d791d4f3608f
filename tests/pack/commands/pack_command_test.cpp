#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "branding/package_writer.h"
#include "branding/pe_image.h"
#include "commands/command_line.h"
#include "commands/exit_status.h"
#include "commands/launcher_pack.h"
#include "pack_test_skin.h"
#include "skins/skin_source.h"
#include "update/update_verdict.h"
#include "zip_builder.h"

namespace {

namespace fs = std::filesystem;
using packtest::ReadFile;
using packtest::TempDir;
using packtest::WriteFile;

// A skin folder, a launcher and room for branded exes.
struct Workshop {
  TempDir dir;
  fs::path skin = dir / "skin";
  fs::path launcher = dir / "Launcher.exe";
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  explicit Workshop(const std::vector<SkinFile>& files = packtest::CleanSkin()) {
    packtest::WriteSkin(skin, files);
    WriteFile(launcher, packtest::LauncherImage());
  }
  packtest::RunResult Pack(const std::string& from, const std::string& to,
                           std::initializer_list<std::string> more = {}) {
    std::vector<std::string> args{"pack", skin.string(), "--exe", from, "-o", to};
    args.insert(args.end(), more);
    return packtest::Run(args);
  }
};

std::string Member(const fs::path& program, const std::string& name) {
  std::string error;
  auto skin = PackageSkin::Load(program, &error);
  EXPECT_NE(skin, nullptr) << error;
  if (skin == nullptr) return {};
  return skin->Read(name).value_or("<missing>");
}

}  // namespace

TEST(PackCommand, AppendsTheSkinAsTheLauncherReadsIt) {
  Workshop w;
  WriteFile(w.skin / ".DS_Store", "a file manager's notes");  // hidden files and folders stay out
  WriteFile(w.skin / "config/.svn/entries", "a version control's notes");
  const auto result = w.Pack(w.launcher.string(), w.Path("MyGame.exe"));
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string branded = ReadFile(w.Path("MyGame.exe"));
  // The launcher's code and data stay as they were; only its resources and the package are new.
  std::string error;
  const auto image = PeImage::Read(branded, &error), original = PeImage::Read(packtest::LauncherImage(), &error);
  ASSERT_TRUE(image && original) << error;
  for (std::size_t i = 0; i < original->Sections().size(); ++i)
    EXPECT_EQ(image->Sections()[i].data, original->Sections()[i].data) << original->Sections()[i].name;
  auto package = PackageSkin::Load(w.Path("MyGame.exe"), &error);
  ASSERT_NE(package, nullptr) << error;
  for (const SkinFile& file : packtest::CleanSkin()) EXPECT_EQ(package->Read(file.name), file.content) << file.name;
  EXPECT_EQ(package->Members().size(), packtest::CleanSkin().size());
}

TEST(PackCommand, ReplaceKeepsTheSizeOfAnExeBrandedAgain) {
  Workshop w;
  // Of one name, since the version information holds the exe's name.
  for (const char* folder : {"first", "second", "third", "appended"}) fs::create_directory(w.dir / folder);
  ASSERT_EQ(w.Pack(w.launcher.string(), w.Path("first/Game.exe")).status, 0);
  ASSERT_EQ(w.Pack(w.Path("first/Game.exe"), w.Path("second/Game.exe"), {"--replace"}).status, 0);
  ASSERT_EQ(w.Pack(w.Path("second/Game.exe"), w.Path("third/Game.exe"), {"--replace"}).status, 0);
  const auto size = fs::file_size(w.Path("first/Game.exe"));
  EXPECT_EQ(fs::file_size(w.Path("second/Game.exe")), size);
  EXPECT_EQ(ReadFile(w.Path("third/Game.exe")), ReadFile(w.Path("first/Game.exe")));

  // Without --replace the new archive follows the old one, and it is the one read.
  packtest::WriteSkin(w.skin, {{"config/cg.txt", packtest::CleanConfig() + "; again\n"}});
  const auto appended = w.Pack(w.Path("first/Game.exe"), w.Path("appended/Game.exe"));
  ASSERT_EQ(appended.status, 0) << appended.err;
  const std::string first = ReadFile(w.Path("first/Game.exe"));
  const std::uint64_t imageEnd = ProgramImageEnd(first).value_or(0);
  EXPECT_EQ(ReadFile(w.Path("appended/Game.exe")).substr(imageEnd, size - imageEnd), first.substr(imageEnd));
  EXPECT_NE(appended.out.find("carried a package already"), std::string::npos) << appended.out;
  EXPECT_EQ(Member(w.Path("appended/Game.exe"), "config/cg.txt"), packtest::CleanConfig() + "; again\n");
}

TEST(PackCommand, BrandsInPlace) {
  Workshop w;
  ASSERT_EQ(w.Pack(w.launcher.string(), w.launcher.string()).status, 0);
  ASSERT_EQ(w.Pack(w.launcher.string(), w.launcher.string(), {"--replace"}).status, 0);
  EXPECT_EQ(Member(w.launcher, "config/cg.txt"), packtest::CleanConfig());
  EXPECT_FALSE(fs::exists(w.Path("Launcher.exe.launcher-pack-tmp")));
}

TEST(PackCommand, ConvertsAUtf8ConfigurationOnlyWhenAsked) {
  const std::string utf8 = packtest::CleanConfig() + "[global]\ncloseMsg=\xE7\xA1\xAE\xE5\xAE\x9A\n";  // 确定
  Workshop w(packtest::SkinWithConfig(utf8));
  const auto refused = w.Pack(w.launcher.string(), w.Path("MyGame.exe"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "config/cg.txt: error: is UTF-8, but the launcher reads GBK; pack with --from-utf8 to convert it\n");
  EXPECT_FALSE(fs::exists(w.Path("MyGame.exe")));

  const auto converted = w.Pack(w.launcher.string(), w.Path("MyGame.exe"), {"--from-utf8"});
  ASSERT_EQ(converted.status, 0) << converted.err;
  const std::string packed = Member(w.Path("MyGame.exe"), "config/cg.txt");
  EXPECT_NE(packed.find("closeMsg=\xC8\xB7\xB6\xA8\n"), std::string::npos);  // 确定 in GBK
}

TEST(PackCommand, FromUtf8SaysWhichCharacterGbkLacks) {
  Workshop w(packtest::SkinWithConfig(packtest::CleanConfig() + "[global]\ncloseMsg=\xF0\x9F\x98\x80\n"));  // 😀
  const auto result = w.Pack(w.launcher.string(), w.Path("MyGame.exe"), {"--from-utf8"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "config/cg.txt:84: error: \"\xF0\x9F\x98\x80\" has no GBK form, so the file cannot be converted; the "
            "launcher could not show it\n1 error, 0 warnings\n");
  WriteFile(w.skin / "config/cg.txt", packtest::CleanConfig() + "[global]\ntitle=\xD1\xDD\n");  // GBK already
  const auto notUtf8 = w.Pack(w.launcher.string(), w.Path("MyGame.exe"), {"--from-utf8"});
  EXPECT_EQ(notUtf8.status, 1);
  EXPECT_NE(notUtf8.err.find("config/cg.txt:84: error: is not UTF-8, so --from-utf8 cannot convert it"),
            std::string::npos)
      << notUtf8.err;
}

TEST(PackCommand, RefusesASkinWithFindingsUnlessForced) {
  Workshop w(packtest::SkinWithMember("config/logo.png", ""));
  const auto refused = w.Pack(w.launcher.string(), w.Path("MyGame.exe"));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("config/logo.png: error: missing"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("nothing written"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(w.Path("MyGame.exe")));
  EXPECT_EQ(w.Pack(w.launcher.string(), w.Path("MyGame.exe"), {"--force"}).status, 0);
  EXPECT_TRUE(fs::exists(w.Path("MyGame.exe")));
}

// Errors refuse a skin; warnings are shown and the skin is packed; some
// things are never packed or written, whatever the options.
TEST(PackCommand, RefusesErrorsAndShowsWarnings) {
  const std::string unsignedServer =
      "title=Clean\nserver=game.example.com\nversionUrl=/v.txt\nexeUrl=/MyGame.exe\nversion=1.02\n";
  std::string config = packtest::CleanConfig();
  config.replace(config.find("title=Clean\n"), 12, unsignedServer);
  const struct {
    const char* name;
    std::vector<SkinFile> files;
    std::string output;
    std::vector<std::string> options;
    int status;
    std::string says;  // on the error stream
  } cases[] = {
      {"a warning only",
       packtest::SkinWithConfig(config),
       "MyGame.exe",
       {},
       0,
       "warning: [global] server: updates are not signed"},
      {"a secret key asked for",
       [] {
         auto files = packtest::CleanSkin();
         files.push_back({"config/operator.key", "-----BEGIN PRIVATE KEY-----\nx\n-----END PRIVATE KEY-----\n"});
         return files;
       }(),
       "MyGame.exe",
       {"--include", "config/operator.key", "--force"},
       1,
       "config/operator.key: error: holds a secret key, which would ship to every player: never packed"},
      {"a secret key left in the folder",
       [] {
         auto files = packtest::CleanSkin();
         files.push_back({"operator.key", "-----BEGIN PRIVATE KEY-----\nx\n-----END PRIVATE KEY-----\n"});
         return files;
       }(),
       "MyGame.exe",
       {},
       0,
       "warning: operator.key holds a secret key: it was not packed, but keep it out of the skin folder"},
      {"a folder that is not there",
       packtest::CleanSkin(),
       "dist/MyGame.exe",
       {},
       2,
       "MyGame.exe cannot be written: the folder "},
      {"a name outside ASCII",
       packtest::CleanSkin(),
       "\xE6\x98\x9F\xE6\xB5\xB7.exe",
       {},
       0,
       "is not an ASCII name: on a system whose code page lacks its letters, on a volume without short names, "
       "the launcher cannot update itself"},
  };
  for (const auto& c : cases) {
    Workshop w(c.files);
    std::vector<std::string> args{"pack", w.skin.string(), "--exe", w.launcher.string(), "-o", w.Path(c.output)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = packtest::Run(args);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    const std::string written = w.Path(c.output);  // UTF-8, as the tool takes it
    EXPECT_EQ(fs::exists(fs::path(std::u8string(written.begin(), written.end()))), c.status == 0) << c.name;
  }
}

// An exe no launcher in the field would fetch is a wrong release, status 1
// as every other: nothing is written.
TEST(PackCommand, AnExeLargerThanAnUpdateIsRefusedAsAWrongRelease) {
  std::string config = packtest::CleanConfig();
  config.replace(config.find("title=Clean\n"), 12,
                 "title=Clean\nserver=127.0.0.1\nversionUrl=/v.txt\nexeUrl=/MyGame.exe\nversion=1.02\n");
  Workshop w(packtest::SkinWithConfig(config));
  WriteFile(w.launcher, packtest::LauncherImage() + std::string(kLargestUpdate, '\0'));
  const auto run = w.Pack(w.launcher.string(), w.Path("MyGame.exe"));
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("more than the 64 MB a launcher fetches as an update: nothing written"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(w.Path("MyGame.exe")));
}

TEST(PackCommand, CheckAnswersWithItsStatus) {
  Workshop w;
  ASSERT_EQ(w.Pack(w.launcher.string(), w.Path("MyGame.exe")).status, 0);
  WriteFile(w.Path("broken/config/cg.txt"), "[global]\nlinkCount=0\n");
  WriteFile(w.Path("notes.txt"), "not a program");
  WriteFile(w.Path("garbage.exe"), packtest::LauncherImage() + "appended, but no zip");
  const struct {
    std::string input;
    int status;
    std::string out, err;
  } cases[] = {
      {w.skin.string(), 0, "no findings: the launcher reads this skin as it is meant\n", ""},
      {w.Path("MyGame.exe"), 0, "no findings: the launcher reads this skin as it is meant\n", ""},
      {w.Path("broken"), 1,
       "config/cg.txt:2: error: [global] linkCount: is \"0\", below 1: the launcher ends at once without a word\n"
       "config/main1.png: error: missing: the launcher stops at start (\"读取图片失败\")\n"
       "2 errors, 0 warnings\n",
       ""},
      {w.Path("absent"), 2, "", "launcher-pack: " + w.Path("absent") + " does not exist\n"},
      {w.Path("notes.txt"), 2, "", "launcher-pack: " + w.Path("notes.txt") + " is not a 32-bit Windows program\n"},
      {w.launcher.string(), 2, "",
       "launcher-pack: " + w.launcher.string() +
           " carries no skin: nothing is appended to it (the launcher says \"没有附加配置文件,请打包配置文件\")\n"},
      {w.Path("garbage.exe"), 2, "",
       "launcher-pack: what is appended to " + w.Path("garbage.exe") +
           " is not a zip archive (the launcher says \"OpenZip失败\")\n"},
  };
  for (const auto& c : cases) {
    const auto result = packtest::Run({"check", c.input});
    EXPECT_EQ(result.status, c.status) << c.input;
    EXPECT_EQ(result.out, c.out) << c.input;
    EXPECT_EQ(result.err, c.err) << c.input;
  }
}

TEST(PackCommand, AWrongCommandLineIsStatusTwo) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"unpack", "x"}, "unknown command \"unpack\""},
      {{"--json", "check", "skin"}, "unknown option --json: the command comes first"},
      {{"pack", "skin", "-o", "out.exe"}, "--exe is required"},
      {{"check"}, "skin-or-program is required"},
      {{"check", "a", "b"}, "The following argument was not expected: b"},
      {{"preview", "skin", "-o", "out", "--json"}, "The following argument was not expected: --json"},
      {{"schema", "extra"}, "The following argument was not expected: extra"},
      {{"preview", "skin"}, "--output is required"},
      {{"preview", "skin", "-o", "out", "--size", "12x"},
       "--size: wants WIDTHxHEIGHT in pixels, 1 to 8192 each, not \"12x\""},
      {{"preview", "skin", "-o", "out", "--state", "up"}, "--state: up not in {normal,pressed,hover}"},
      {{"pack", "skin", "--exe"}, "--exe: 1 required FILE missing"},
      {{"keys", "extra"}, "The following argument was not expected: extra"},
      {{"sign", "MyGame.exe"}, "--key is required"},
      {{"keygen"}, "--output is required"},
      {{"help", "unpack"}, "unknown command \"unpack\""},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    const int status = RunLauncherPack(c.args, out, err);
    EXPECT_EQ(status, 2) << c.error;
    EXPECT_TRUE(err.str().starts_with("launcher-pack: " + c.error + "\n")) << err.str();
  }
}

TEST(PackCommand, NothingAskedPrintsTheUsageWithStatusTwo) {
  std::ostringstream out, err;
  EXPECT_EQ(RunLauncherPack(std::vector<std::string>{}, out, err), 2);
  EXPECT_NE(err.str().find("Usage: launcher-pack [OPTIONS] SUBCOMMAND\n"), std::string::npos) << err.str();
  for (const char* command : {"pack", "check", "inspect", "preview", "init", "keys", "schema", "keygen", "sign"})
    EXPECT_NE(err.str().find("\n  " + std::string(command) + " "), std::string::npos) << command;
  EXPECT_EQ(out.str(), "");
}

// Help asked for is an answer, on the standard output with status 0: the
// program's, or the command's with its options.
TEST(PackCommand, HelpAskedForGoesToTheOutput) {
  const struct {
    std::vector<std::string> args;
    std::string shows;
  } cases[] = {
      {{"--help"}, "Usage: launcher-pack [OPTIONS] SUBCOMMAND\n"},
      {{"help"}, "Usage: launcher-pack [OPTIONS] SUBCOMMAND\n"},
      {{"pack", "--help"}, "Usage: launcher-pack pack [OPTIONS] skin-folder\n"},
      {{"help", "pack"}, "Usage: launcher-pack pack [OPTIONS] skin-folder\n"},
      {{"preview", "-h"}, "--state TEXT:{normal,pressed,hover}"},
      {{"--help-all"}, "--sign-key FILE"},
      {{"--help"}, "  init -> check -> preview -> keygen -> release -> upload -> verify-server\n"},
      {{"pack", "--help"},
       "The exe's FileVersion in its version information, up to four numbers such as 1.2.0.0 (default: the skin's "
       "version"},
      {{"pack", "--help"},
       "The exe's ProductName (UTF-8, or GBK) in its version information (default: the skin's "
       "title)"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunLauncherPack(c.args, out, err), 0) << c.args[0];
    EXPECT_NE(out.str().find(c.shows), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

// One table of exit statuses: the program's help, each command's and the
// README show the one the code returns by.
TEST(PackCommand, TheExitStatusesAreOneTable) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"pack", "--help"}, {"release", "--help"}}) {
    std::ostringstream out, err;
    RunLauncherPack(args, out, err);
    EXPECT_NE(out.str().find(kExitStatusTable), std::string::npos) << args[0] << ":\n" << out.str();
  }
  std::ifstream readme(LAUNCHER_SOURCE_DIR "/README.md");
  std::stringstream text;
  text << readme.rdbuf();
  EXPECT_NE(text.str().find(kExitStatusTable), std::string::npos)
      << "README.md's exit statuses are not the tool's: paste in the table of `launcher-pack --help`";
}

// What reaches the commands: values in either spelling, a repeated
// --include kept whole, a repeated single option by its last value.
TEST(PackCommand, OptionsReachTheCommandAsGiven) {
  std::string error;
  const std::vector<std::string> args{
      "pack",         "skin",      "--exe=Launcher.exe", "--output",  "My Game.exe", "--include",
      "config/a.txt", "--include", "config/b.txt",       "--company", "first",       "--company",
      "second",       "--replace", "--file-version",     "1.2.3.4",   "--sign-key",  "op.key"};
  const auto line = ParseCommandLine(args, &error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->command, "pack");
  EXPECT_EQ(line->inputs, std::vector<std::string>{"skin"});
  EXPECT_EQ(line->exe, "Launcher.exe");
  EXPECT_EQ(line->output, "My Game.exe");
  EXPECT_EQ(line->include, (std::vector<std::string>{"config/a.txt", "config/b.txt"}));
  EXPECT_TRUE(line->replace);
  EXPECT_FALSE(line->force);
  EXPECT_EQ(line->signKey, "op.key");
  using Texts = std::vector<std::pair<std::string, std::string>>;
  Texts texts = line->versionTexts;
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (Texts{{"CompanyName", "second"}, {"FileVersion", "1.2.3.4"}}));

  const auto preview = ParseCommandLine(std::vector<std::string>{"preview", "skin", "-oout", "--size", "800X600",
                                                                 "--restored=640x480", "--state", "hover"},
                                        &error);
  ASSERT_TRUE(preview) << error;
  EXPECT_EQ(preview->output, "out");
  ASSERT_TRUE(preview->size && preview->restored);
  EXPECT_EQ((std::pair{preview->size->width, preview->size->height}), (std::pair{800, 600}));
  EXPECT_EQ((std::pair{preview->restored->width, preview->restored->height}), (std::pair{640, 480}));
  EXPECT_EQ(preview->state, "hover");
}

TEST(PackCommand, PacksOnlyWhatTheLauncherReadsAndListsTheRest) {
  Workshop w;
  const std::vector<std::string> junk{
      "Thumbs.db",        "config/desktop.ini", "config/main1.png~",  "config/main1.psd",    "config/01_n.png",
      "sources/logo.svg", "config/cg@2x.txt",   "config/01_n@2x.png", "config/notes@2x.png", "config/main1@2x.psd"};
  for (const std::string& name : junk) WriteFile(w.skin / name, "not for players");
  WriteFile(w.skin / "config/notes.txt", "kept on purpose");
  // The @2x form of a picture the launcher shows goes in with it.
  const std::string logo = packtest::SolidPng(16, 16, packtest::kLogo);
  WriteFile(w.skin / "config/logo@2x.png", logo);
  const auto result = w.Pack(w.launcher.string(), w.Path("MyGame.exe"), {"--include", "config/notes.txt"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::string listed;
  for (const char* name :
       {"Thumbs.db", "config/01_n.png", "config/01_n@2x.png", "config/cg@2x.txt", "config/desktop.ini",
        "config/main1.png~", "config/main1.psd", "config/main1@2x.psd", "config/notes@2x.png", "sources/logo.svg"})
    listed += "  " + std::string(name) + "\n";
  EXPECT_NE(result.out.find("left out, since the launcher never reads them (--include NAME packs one all the "
                            "same):\n" +
                            listed),
            std::string::npos)
      << result.out;
  std::string error;
  auto package = PackageSkin::Load(w.Path("MyGame.exe"), &error);
  ASSERT_NE(package, nullptr) << error;
  EXPECT_EQ(package->Members().size(), packtest::CleanSkin().size() + 2);
  for (const std::string& name : junk) EXPECT_FALSE(package->Read(name)) << name;
  EXPECT_EQ(package->Read("config/notes.txt"), "kept on purpose");
  EXPECT_EQ(package->Read("config/logo@2x.png"), logo);
  EXPECT_NE(
      result.out.find(w.Path("MyGame.exe") + ": " + std::to_string(fs::file_size(w.Path("MyGame.exe"))) + " bytes\n"),
      std::string::npos)
      << result.out;
  EXPECT_EQ(w.Pack(w.launcher.string(), w.Path("Other.exe"), {"--include", "config/none.txt"}).status, 2);
  EXPECT_FALSE(fs::exists(w.Path("Other.exe")));
}

#ifndef _WIN32
TEST(PackCommand, NeverFollowsALink) {
  Workshop w;
  WriteFile(w.dir / "private.key", "secret");
  fs::create_symlink(w.dir / "private.key", w.skin / "config/3_n.png");
  const auto packed = w.Pack(w.launcher.string(), w.Path("MyGame.exe"));
  EXPECT_EQ(packed.status, 2);
  EXPECT_NE(packed.err.find("config/3_n.png is a symbolic link, which is never followed"), std::string::npos)
      << packed.err;
  EXPECT_FALSE(fs::exists(w.Path("MyGame.exe")));
  fs::remove(w.skin / "config/3_n.png");

  // An output name planted as a link is replaced, never written through.
  WriteFile(w.dir / "victim.txt", "untouched");
  fs::create_symlink(w.dir / "victim.txt", w.dir / "MyGame.exe");
  ASSERT_EQ(w.Pack(w.launcher.string(), w.Path("MyGame.exe")).status, 0);
  EXPECT_EQ(ReadFile(w.dir / "victim.txt"), "untouched");
  EXPECT_FALSE(fs::is_symlink(w.Path("MyGame.exe")));
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(w.dir.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 4u) << "Launcher.exe, MyGame.exe, private.key and victim.txt, no temporary file left";
}
#endif
