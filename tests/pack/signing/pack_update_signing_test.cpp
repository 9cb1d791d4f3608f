#include <gtest/gtest.h>
#include <sodium/crypto_sign_ed25519.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <aclapi.h>
#include <sddl.h>
#endif

#include "commands/launcher_pack.h"
#include "pack_test_skin.h"
#include "signing/update_signing.h"
#include "update/update_signature.h"

namespace fs = std::filesystem;

namespace {

using packtest::kRfcKeyPem;
using packtest::kRfcPublicKey;

struct PackRun {
  int status;
  std::string out, err;
};
PackRun Pack(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunLauncherPack(args, out, err);
  return {status, out.str(), err.str()};
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

#ifdef _WIN32
// Who may open the file, as its DACL says: whether the DACL is protected from
// inheritance, and each entry's type, flags and whether it names the user
// running the test.
struct DaclEntry {
  BYTE type;
  BYTE flags;
  bool currentUser;
  bool operator==(const DaclEntry&) const = default;
};
struct Dacl {
  bool isProtected = false;
  std::vector<DaclEntry> entries;
};

Dacl ReadDacl(const fs::path& path) {
  Dacl dacl;
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                            &descriptor) != ERROR_SUCCESS)
    return dacl;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  dacl.isProtected = (control & SE_DACL_PROTECTED) != 0;
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  std::uint8_t user[512];
  DWORD size = 0;
  const bool haveUser = GetTokenInformation(token, TokenUser, user, sizeof user, &size);
  CloseHandle(token);
  for (DWORD i = 0; list != nullptr && i < list->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(list, i, &ace)) continue;
    const auto* header = static_cast<ACE_HEADER*>(ace);
    bool currentUser = false;
    if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE)
      currentUser = haveUser && EqualSid(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart,
                                         reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
    dacl.entries.push_back({header->AceType, header->AceFlags, currentUser});
  }
  LocalFree(descriptor);
  return dacl;
}

std::string CurrentUserSid() {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  std::uint8_t user[512];
  DWORD size = 0;
  const bool haveUser = GetTokenInformation(token, TokenUser, user, sizeof user, &size);
  CloseHandle(token);
  char* text = nullptr;
  if (!haveUser || !ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &text)) return "?";
  std::string sid = text;
  LocalFree(text);
  return sid;
}

// Wine keeps no security descriptor of a file: it reports one made up from
// the file's mode, the same for every file (the system and the user with
// full access, everyone with read access).
bool FilesKeepTheirDacl() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == nullptr; }
#endif

// A launcher stand-in packed with the clean skin and `lines` in [global],
// written to `dir` / `name`; its bytes.
std::string PackedLauncher(const fs::path& dir, const std::string& name, const std::string& lines) {
  std::string config = packtest::CleanConfig();
  config.replace(config.find("title=Clean\n"), 12, "title=Clean\n" + lines);
  packtest::WriteSkin(dir / (name + "-skin"), packtest::SkinWithConfig(config));
  packtest::WriteFile(dir / "Launcher.exe", packtest::LauncherImage());
  const PackRun run = Pack({"pack", (dir / (name + "-skin")).string(), "--exe", (dir / "Launcher.exe").string(), "-o",
                            (dir / name).string(), "--force"});
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadText(dir / name);
}

class UpdateSigning : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("pack-signing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

}  // namespace

TEST(OperatorKey, ReadsOpenSslsPemAndWritesItBack) {
  const auto key = ParseOperatorKey(kRfcKeyPem);
  ASSERT_TRUE(key);
  EXPECT_EQ(HexDigits(key->publicKey), kRfcPublicKey);
  EXPECT_EQ(OperatorKeyPem(*key), kRfcKeyPem);
}

TEST(OperatorKey, RefusesAnythingButAnEd25519SecretKey) {
  const std::string body = "MC4CAQAwBQYDK2VwBCIEIJ1hsZ3v/VpguoRK9JLsLMREScVpezJpGXA7rAMcrn9g";
  const auto pem = [](const std::string& b) {
    return "-----BEGIN PRIVATE KEY-----\n" + b + "\n-----END PRIVATE KEY-----\n";
  };
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"the public key's line", std::string("updateKey=") + kRfcPublicKey},
      {"no footer", "-----BEGIN PRIVATE KEY-----\n" + body + "\n"},
      {"one byte short", pem(body.substr(0, 60) + "Ng==")},
      {"an X25519 key (another algorithm)", pem("MC4CAQAwBQYDK2VuBCIEIJ1hsZ3v/VpguoRK9JLsLMREScVpezJpGXA7rAMcrn9g")},
      {"not base64", pem(body.substr(0, 63) + "*")},
      {"empty", ""},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseOperatorKey(c.text)) << c.what;
}

TEST_F(UpdateSigning, KeygenWritesAKeyForItsOwnerAloneAndNeverOverwrites) {
  const fs::path keyFile = dir / "operator.key";
  const PackRun first = Pack({"keygen", "-o", keyFile.string()});
  EXPECT_EQ(first.status, 0) << first.err;
  const auto key = ParseOperatorKey(ReadText(keyFile));
  ASSERT_TRUE(key);
  EXPECT_NE(first.out.find(UpdateKeyLine(key->publicKey) + "\n"), std::string::npos) << first.out;
#ifdef _WIN32
  // One entry, all access for this user, set on the file itself; nothing
  // inherited from the folder, now or when the folder's entries change.
  EXPECT_EQ(KeyFileSecurityText(), "D:P(A;;FA;;;" + CurrentUserSid() + ")");
  if (FilesKeepTheirDacl()) {
    const Dacl dacl = ReadDacl(keyFile);
    EXPECT_TRUE(dacl.isProtected);
    EXPECT_EQ(dacl.entries, (std::vector<DaclEntry>{{ACCESS_ALLOWED_ACE_TYPE, 0, true}}));
  }
#else
  EXPECT_EQ(fs::status(keyFile).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
  const std::string before = ReadText(keyFile);
  const PackRun second = Pack({"keygen", "-o", keyFile.string()});
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(ReadText(keyFile), before);
  EXPECT_NE(Pack({"keygen", "-o", (dir / "other.key").string()}).out, first.out);  // a new key each time
}

TEST_F(UpdateSigning, SignWritesASignatureThatVerifiesForExactlyTheFile) {
  const fs::path keyFile = dir / "operator.key", exe = dir / "MyGame.exe";
  std::ofstream(keyFile, std::ios::binary) << kRfcKeyPem;
  fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
  const std::string bytes = PackedLauncher(dir, "MyGame.exe", std::string("updateKey=") + kRfcPublicKey + "\n");
  const PackRun run = Pack({"sign", exe.string(), "--key", keyFile.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string text = ReadText(dir / "MyGame.exe.sig");
  ASSERT_EQ(text.size(), 129u);
  EXPECT_EQ(text.back(), '\n');
  const auto signature = ParseUpdateSignature(text);
  const auto key = ParseUpdateKey(kRfcPublicKey);
  ASSERT_TRUE(signature && key);
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  EXPECT_TRUE(VerifyUpdateSignature(file, *signature, *key));
  EXPECT_FALSE(VerifyUpdateSignature(file.first(file.size() - 1), *signature, *key));
}

// A signature no launcher would take is refused before it is written: the
// key is not the one the new exe carries (so the launchers it becomes would
// refuse the next update), or the file is no launcher at all.
TEST_F(UpdateSigning, SignRefusesWhatNoLauncherWouldTake) {
  const fs::path keyFile = dir / "operator.key";
  std::ofstream(keyFile, std::ios::binary) << kRfcKeyPem;
  const std::string otherKey = "a09aa5f47a6759802ff955f8dc2d2a14a5c99d23be97f864127ff9383455a4f0";
  PackedLauncher(dir, "Other.exe", "updateKey=" + otherKey + "\n");
  PackedLauncher(dir, "Keyless.exe", "");
  std::ofstream(dir / "Page.exe", std::ios::binary) << "MZ not really a launcher";
  const struct {
    const char* exe;
    std::string says;
    int status;  // 1: a release no launcher would take; 2: no launcher at all
  } cases[] = {
      {"Other.exe", "the key is not the exe's own updateKey=" + otherKey, 1},
      {"Keyless.exe", "the exe carries no updateKey", 1},
      {"Page.exe", "is no launcher", 2},
  };
  for (const auto& c : cases) {
    const PackRun run = Pack({"sign", (dir / c.exe).string(), "--key", keyFile.string()});
    EXPECT_EQ(run.status, c.status) << c.exe;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.exe << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir / (std::string(c.exe) + ".sig"))) << c.exe;
  }
#ifndef _WIN32
  // A key others can read is named, whatever else happens.
  EXPECT_NE(Pack({"sign", (dir / "Other.exe").string(), "--key", keyFile.string()}).err.find("can be read by others"),
            std::string::npos);
#endif
}

TEST_F(UpdateSigning, PackSignsOnlyWithTheSkinsOwnKey) {
  const fs::path keyFile = dir / "operator.key";
  std::ofstream(keyFile, std::ios::binary) << kRfcKeyPem;
  fs::permissions(keyFile, fs::perms::owner_read | fs::perms::owner_write);
  packtest::WriteFile(dir / "Launcher.exe", packtest::LauncherImage());
  const auto pack = [&](const std::string& name, const std::string& lines) {
    std::string config = packtest::CleanConfig();
    config.replace(config.find("title=Clean\n"), 12, "title=Clean\n" + lines);
    packtest::WriteSkin(dir / (name + "-skin"), packtest::SkinWithConfig(config));
    return Pack({"pack", (dir / (name + "-skin")).string(), "--exe", (dir / "Launcher.exe").string(), "-o",
                 (dir / name).string(), "--sign-key", keyFile.string()});
  };
  const PackRun own = pack("Own.exe", std::string("updateKey=") + kRfcPublicKey + "\n");
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_TRUE(fs::exists(dir / "Own.exe.sig"));
  const PackRun other = pack("Keyless.exe", "");
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("--sign-key: the exe carries no updateKey"), std::string::npos) << other.err;
  EXPECT_FALSE(fs::exists(dir / "Keyless.exe"));
}

TEST_F(UpdateSigning, SignRefusesAMissingOrForeignKey) {
  const fs::path exe = dir / "MyGame.exe";
  std::ofstream(exe, std::ios::binary) << "MZ";
  std::ofstream(dir / "public.txt") << "updateKey=" << kRfcPublicKey << "\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"no --key", {"sign", exe.string()}},
      {"a key file that is not there", {"sign", exe.string(), "--key", (dir / "none.key").string()}},
      {"the public key instead", {"sign", exe.string(), "--key", (dir / "public.txt").string()}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pack(c.args).status, 2) << c.what;
    EXPECT_FALSE(fs::exists(dir / "MyGame.exe.sig")) << c.what;
  }
}

namespace {

// What inspect says about an exe about to be uploaded: in its text report,
// the lines at its end; in its JSON, "update".
struct InspectCase {
  const char* name;
  std::string subject;  // a file or folder in the test's folder
  std::vector<std::string> options;
  std::string text;  // the end of the text report
  std::string signing;
  bool program = true;
  std::string version{};  // "-": none a launcher could start with
  std::string installedBelow{};
  const char* signature = nullptr;  // nullptr: not checked; else "verifies", "fails" or "malformed"
};

std::string SignatureOf(const std::string& bytes, std::uint8_t seedByte, const std::string& seedHex = "") {
  std::array<std::uint8_t, 32> seed;
  seed.fill(seedByte);
  if (!seedHex.empty())
    for (std::size_t i = 0; i < seed.size(); ++i)
      seed[i] = static_cast<std::uint8_t>(std::stoi(seedHex.substr(2 * i, 2), nullptr, 16));
  std::array<std::uint8_t, 32> publicKey;
  std::array<std::uint8_t, 64> secretKey, signature;
  crypto_sign_ed25519_seed_keypair(publicKey.data(), secretKey.data(), seed.data());
  crypto_sign_ed25519_detached(signature.data(), nullptr, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                               bytes.size(), secretKey.data());
  return HexDigits(signature) + "\n";
}

}  // namespace

TEST(PackInspectUpdate, ShowsTheVersionAnExeCarriesAndWhetherItsSignatureVerifies) {
  // RFC 8032's first test key, and the public key of 32 bytes of 0x22.
  const std::string rfcSeed = "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60";
  const std::string otherKey = "a09aa5f47a6759802ff955f8dc2d2a14a5c99d23be97f864127ff9383455a4f0";
  packtest::TempDir dir;
  const auto skin = [](const std::string& lines) {
    std::string config = packtest::CleanConfig();
    config.replace(config.find("title=Clean\n"), 12, "title=Clean\n" + lines);
    return packtest::SkinWithConfig(config);
  };
  packtest::WriteFile(dir / "Launcher.exe", packtest::LauncherImage());
  const auto packed = [&](const std::string& name, const std::string& lines) {
    packtest::WriteSkin(dir / (name + "-skin"), skin(lines));
    const auto run = packtest::Run({"pack", (dir / (name + "-skin")).string(), "--exe", (dir / "Launcher.exe").string(),
                                    "-o", (dir / name).string(), "--force"});
    EXPECT_EQ(run.status, 0) << run.err;
    return packtest::ReadFile(dir / name);
  };
  const std::string release = packed("MyGame.exe", "version=1.02\nupdateKey=" + std::string(kRfcPublicKey) + "\n");
  packed("Unsigned.exe", "version=1.30.5\n");
  packed("BadKey.exe", "updateKey=d75a9801\n");
  packtest::WriteFile(dir / "MyGame.exe.sig", SignatureOf(release, 0, rfcSeed));
  packtest::WriteFile(dir / "other.sig", SignatureOf(release, 0x22));
  packtest::WriteFile(dir / "stale.sig", SignatureOf(release + "x", 0, rfcSeed));
  packtest::WriteFile(dir / "junk.sig", "not a signature\n");
  const std::string at = (dir / "").string();

  const std::string noServer = "the launcher asks for no update: [global] server is empty\n";
  const std::string signedLine =
      "updates: signed; installed only with a signature by updateKey=" + std::string(kRfcPublicKey) + "\n" +
      "version: 1.02, which the launcher reads as 1.2: to it every version written with these two numbers is the "
      "same one (1.02 and 1.2 are equal)\n" +
      noServer;
  const std::string carries102 = "as an update: carries version 1.02, installed by launchers older than 1.2\n";
  const InspectCase cases[] = {
      {"a skin folder", "MyGame.exe-skin", {}, signedLine, "signed", false, "", ""},
      {"a signed release", "MyGame.exe", {}, signedLine + carries102, "signed", true, "1.02", "1.2"},
      {"its .sig beside it, against the key given",
       "MyGame.exe",
       {"--key", kRfcPublicKey},
       signedLine + carries102 + "signature " + at + "MyGame.exe.sig: verifies against updateKey=" + kRfcPublicKey +
           "\n",
       "signed",
       true,
       "1.02",
       "1.2",
       "verifies"},
      {"the key given in capitals",
       "MyGame.exe",
       {"--key", "D75A980182B10AB7D54BFED3C964073A0EE172F3DAA62325AF021A68F707511A"},
       signedLine + carries102 + "signature " + at + "MyGame.exe.sig: verifies against updateKey=" + kRfcPublicKey +
           "\n",
       "signed",
       true,
       "1.02",
       "1.2",
       "verifies"},
      {"another key's signature, against the exe's own key",
       "MyGame.exe",
       {"--sig", at + "other.sig"},
       signedLine + carries102 + "signature " + at + "other.sig: does NOT verify against updateKey=" + kRfcPublicKey +
           ": launchers trusting that key refuse the exe\n",
       "signed",
       true,
       "1.02",
       "1.2",
       "fails"},
      {"another key's signature, against that key",
       "MyGame.exe",
       {"--key", otherKey, "--sig", at + "other.sig"},
       signedLine + carries102 + "signature " + at + "other.sig: verifies against updateKey=" + otherKey + "\n",
       "signed",
       true,
       "1.02",
       "1.2",
       "verifies"},
      {"a signature of another release",
       "MyGame.exe",
       {"--sig", at + "stale.sig"},
       signedLine + carries102 + "signature " + at + "stale.sig: does NOT verify against updateKey=" + kRfcPublicKey +
           ": launchers trusting that key refuse the exe\n",
       "signed",
       true,
       "1.02",
       "1.2",
       "fails"},
      {"no signature in the file",
       "MyGame.exe",
       {"--sig", at + "junk.sig"},
       signedLine + carries102 + "signature " + at +
           "junk.sig: malformed (not 128 hexadecimal digits): no launcher installs the exe\n",
       "signed",
       true,
       "1.02",
       "1.2",
       "malformed"},
      {"an unsigned release with three numbers",
       "Unsigned.exe",
       {},
       "updates: not signed (no updateKey): any exe the server answers with is installed\n"
       "version: 1.30.5, which the launcher reads as 1.30: to it every version written with these two numbers is "
       "the same one (1.30.5 and 1.30 are equal)\n" +
           noServer + "as an update: carries version 1.30.5, installed by launchers older than 1.30\n",
       "unsigned",
       true,
       "1.30.5",
       "1.30"},
      {"a malformed key and no version",
       "BadKey.exe",
       {},
       "updates: none installed: updateKey is not 64 hexadecimal digits\n"
       "version: none, which the launcher reads as 0.0\n" +
           noServer + "as an update: carries version (none), installed by launchers older than 0.0\n",
       "keyMalformed",
       true,
       "",
       "0.0"},
  };
  for (const InspectCase& c : cases) {
    std::vector<std::string> args = {"inspect", (dir / c.subject).string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto text = packtest::Run(args);
    // A signature asked about that does not verify stops a script that uploads.
    const bool refused = c.signature != nullptr && std::string(c.signature) != "verifies";
    EXPECT_EQ(text.status, refused ? 1 : 0) << c.name << ": " << text.err;
    EXPECT_TRUE(text.out.ends_with("\n" + c.text)) << c.name << ":\n" << text.out;

    args.push_back("--json");
    const auto run = packtest::Run(args);
    const auto json = packtest::ParseJson(run.out);
    ASSERT_TRUE(json) << c.name << ": " << run.out;
    ASSERT_TRUE(json->contains("update")) << c.name;
    const nlohmann::json& update = json->at("update");
    EXPECT_EQ(update.at("signing").get<std::string>(), c.signing) << c.name;
    const nlohmann::json& program = update.at("program");
    ASSERT_EQ(program.is_object(), c.program) << c.name;
    ASSERT_EQ(program.is_null(), !c.program) << c.name;
    if (c.program) {
      EXPECT_TRUE(program.at("installable").get<bool>()) << c.name;
      EXPECT_EQ(program.at("version").get<std::string>(), c.version) << c.name;
      EXPECT_EQ(program.at("installedBelow").get<std::string>(), c.installedBelow) << c.name;
    }
    EXPECT_EQ(update.contains("signature"), c.signature != nullptr) << c.name;
    if (c.signature && update.contains("signature")) {
      const nlohmann::json& signature = update.at("signature");
      EXPECT_EQ(signature.at("wellFormed").get<bool>(), std::string(c.signature) != "malformed") << c.name;
      EXPECT_EQ(signature.at("verifies").get<bool>(), std::string(c.signature) == "verifies") << c.name;
      EXPECT_EQ(signature.at("file").get<std::string>(),
                c.text.substr(c.text.rfind("signature ") + 10,
                              c.text.find(": ", c.text.rfind("signature ")) - c.text.rfind("signature ") - 10))
          << c.name;
    }
  }
}

TEST(PackInspectUpdate, ASignatureThatCannotBeCheckedIsAnError) {
  packtest::TempDir dir;
  packtest::WriteFile(dir / "Launcher.exe", packtest::LauncherImage());
  packtest::WriteSkin(dir / "skin", packtest::CleanSkin());  // no updateKey
  ASSERT_EQ(packtest::Run({"pack", (dir / "skin").string(), "--exe", (dir / "Launcher.exe").string(), "-o",
                           (dir / "MyGame.exe").string()})
                .status,
            0);
  packtest::WriteFile(dir / "MyGame.exe.sig", std::string(128, 'a') + "\n");
  const std::string exe = (dir / "MyGame.exe").string();
  const struct {
    const char* name;
    std::vector<std::string> options;
    std::string error;
  } cases[] = {
      {"no key anywhere", {"--sig", exe + ".sig"}, "no key to verify against"},
      {"a key too short", {"--key", "d75a98"}, "--key: not 64 hexadecimal digits"},
      {"no signature file", {"--key", kRfcPublicKey, "--sig", exe + ".none"}, "does not exist"},
  };
  for (const auto& c : cases)
    for (const bool json : {false, true}) {
      std::vector<std::string> args = {"inspect", exe};
      args.insert(args.end(), c.options.begin(), c.options.end());
      if (json) args.push_back("--json");
      const auto run = packtest::Run(args);
      EXPECT_EQ(run.status, 2) << c.name;
      EXPECT_EQ(run.out, "") << c.name;  // no report that could be taken for a verified one
      EXPECT_NE(run.err.find(c.error), std::string::npos) << c.name << ": " << run.err;
    }
}
