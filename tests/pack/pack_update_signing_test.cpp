#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "launcher_pack.h"
#include "update/update_signature.h"
#include "update_signing.h"

namespace fs = std::filesystem;

namespace {

// RFC 8032, section 7.1, test 1, as `openssl genpkey -algorithm ed25519` writes it.
constexpr char kRfcKeyPem[] =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIJ1hsZ3v/VpguoRK9JLsLMREScVpezJpGXA7rAMcrn9g\n"
    "-----END PRIVATE KEY-----\n";
constexpr char kRfcPublicKey[] = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";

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

class UpdateSigning : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pack-signing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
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
#ifndef _WIN32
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
  std::ofstream(exe, std::ios::binary) << "MZ not really a launcher";
  const PackRun run = Pack({"sign", exe.string(), "--key", keyFile.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string text = ReadText(dir / "MyGame.exe.sig");
  ASSERT_EQ(text.size(), 129u);
  EXPECT_EQ(text.back(), '\n');
  const auto signature = ParseUpdateSignature(text);
  const auto key = ParseUpdateKey(kRfcPublicKey);
  ASSERT_TRUE(signature && key);
  const std::string bytes = "MZ not really a launcher";
  const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  EXPECT_TRUE(VerifyUpdateSignature(file, *signature, *key));
  EXPECT_FALSE(VerifyUpdateSignature(file.first(file.size() - 1), *signature, *key));
  EXPECT_NE(run.err.find("no launcher"), std::string::npos);  // warned: nothing would install it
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
