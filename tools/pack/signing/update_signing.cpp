#include "signing/update_signing.h"

#include <fcntl.h>
#include <sodium/core.h>
#include <sodium/crypto_sign_ed25519.h>
#include <sodium/randombytes.h>
#include <sodium/utils.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which they need
#include <aclapi.h>
#include <io.h>
#include <sddl.h>

#include <memory>
#else
#include <unistd.h>
#endif

#include "formats/file_io.h"

namespace {

// DER of a PKCS#8 Ed25519 private key up to its 32-byte seed.
constexpr std::uint8_t kPkcs8Prefix[] = {0x30, 0x2e, 0x02, 0x01, 0x00, 0x30, 0x05, 0x06,
                                         0x03, 0x2b, 0x65, 0x70, 0x04, 0x22, 0x04, 0x20};
constexpr std::string_view kPemBegin = "-----BEGIN PRIVATE KEY-----";
constexpr std::string_view kPemEnd = "-----END PRIVATE KEY-----";

std::optional<OperatorKey> KeyFromSeed(const std::array<std::uint8_t, 32>& seed) {
  OperatorKey key;
  key.seed = seed;
  if (crypto_sign_ed25519_seed_keypair(key.publicKey.data(), key.secretKey.data(), seed.data()) != 0)
    return std::nullopt;
  return key;
}

#ifdef _WIN32
// A security descriptor whose DACL grants the user running the tool alone,
// and is protected, so that nothing is inherited from a folder that lets
// others read (a shared or synced folder, a profile's defaults).
class OwnerOnlySecurity {
 public:
  OwnerOnlySecurity() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::unique_ptr<std::uint8_t[]> user(new std::uint8_t[size == 0 ? 1 : size]);
    const bool haveUser = size != 0 && GetTokenInformation(token, TokenUser, user.get(), size, &size);
    CloseHandle(token);
    if (!haveUser) return;
    EXPLICIT_ACCESSW access{};
    access.grfAccessPermissions = FILE_ALL_ACCESS;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = static_cast<LPWSTR>(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid);
    if (SetEntriesInAclW(1, &access, nullptr, &acl_) != ERROR_SUCCESS) acl_ = nullptr;
    ready_ = acl_ != nullptr && InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
             SetSecurityDescriptorDacl(&descriptor_, TRUE, acl_, FALSE) &&
             SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
  }
  ~OwnerOnlySecurity() { LocalFree(acl_); }
  OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
  OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

  // Nothing when it could not be made.
  SECURITY_DESCRIPTOR* Descriptor() { return ready_ ? &descriptor_ : nullptr; }

 private:
  PACL acl_ = nullptr;
  SECURITY_DESCRIPTOR descriptor_{};
  bool ready_ = false;
};

// A new file with that descriptor; -1 when the file exists or cannot be made.
int CreateOwnerOnlyFile(const std::filesystem::path& path) {
  OwnerOnlySecurity security;
  if (security.Descriptor() == nullptr) return -1;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security.Descriptor(), FALSE};
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}
#endif

}  // namespace

std::optional<OperatorKey> NewOperatorKey() {
  if (sodium_init() < 0) return std::nullopt;
  std::array<std::uint8_t, 32> seed;
  randombytes_buf(seed.data(), seed.size());
  auto key = KeyFromSeed(seed);
  sodium_memzero(seed.data(), seed.size());
  return key;
}

std::string OperatorKeyPem(const OperatorKey& key) {
  std::vector<std::uint8_t> der(std::begin(kPkcs8Prefix), std::end(kPkcs8Prefix));
  der.insert(der.end(), key.seed.begin(), key.seed.end());
  std::string base64(sodium_base64_ENCODED_LEN(der.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(base64.data(), base64.size(), der.data(), der.size(), sodium_base64_VARIANT_ORIGINAL);
  base64.resize(base64.find('\0'));
  sodium_memzero(der.data(), der.size());
  return std::string(kPemBegin) + "\n" + base64 + "\n" + std::string(kPemEnd) + "\n";
}

std::optional<OperatorKey> ParseOperatorKey(std::string_view pem) {
  const std::size_t begin = pem.find(kPemBegin);
  const std::size_t end = pem.find(kPemEnd);
  if (begin == std::string_view::npos || end == std::string_view::npos || end < begin) return std::nullopt;
  const std::string_view body = pem.substr(begin + kPemBegin.size(), end - begin - kPemBegin.size());
  std::uint8_t der[sizeof kPkcs8Prefix + 32];
  std::size_t length = 0;
  const char* rest = nullptr;
  if (sodium_base642bin(der, sizeof der, body.data(), body.size(), " \t\r\n", &length, &rest,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length != sizeof der || rest != body.data() + body.size())
    return std::nullopt;
  if (!std::equal(std::begin(kPkcs8Prefix), std::end(kPkcs8Prefix), der)) return std::nullopt;
  std::array<std::uint8_t, 32> seed;
  std::copy(der + sizeof kPkcs8Prefix, der + sizeof der, seed.begin());
  sodium_memzero(der, sizeof der);
  return KeyFromSeed(seed);
}

std::optional<OperatorKey> ReadOperatorKey(const std::filesystem::path& path, std::string* error) {
  const auto text = ReadWholeFile(path, error);
  if (!text) return std::nullopt;
  auto key = ParseOperatorKey(*text);
  if (!key) *error = Shown(path) + " is no Ed25519 secret key (a PEM file as launcher-pack keygen writes it)";
  return key;
}

bool WriteSecretFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  // Created exclusively: an existing key, perhaps the one every player's
  // launcher trusts, is never overwritten.
#ifdef _WIN32
  const int fd = CreateOwnerOnlyFile(path);
#else
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
#endif
  if (fd < 0) {
    *error = std::filesystem::exists(path) ? Shown(path) + " exists already: a key is never overwritten"
                                           : Shown(path) + " cannot be created";
    return false;
  }
#ifdef _WIN32
  const bool written = _write(fd, bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
  const bool closed = _close(fd) == 0;
#else
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  const bool closed = close(fd) == 0;
#endif
  if (written && closed) return true;
  std::error_code code;
  std::filesystem::remove(path, code);
  *error = Shown(path) + " could not be written";
  return false;
}

std::string SignatureFileText(std::string_view file, const OperatorKey& key) {
  UpdateSignature signature{};
  crypto_sign_ed25519_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(file.data()),
                               file.size(), key.secretKey.data());
  return HexDigits(signature) + "\n";
}

std::filesystem::path SignaturePathFor(const std::filesystem::path& exe) {
  std::filesystem::path path = exe;
  path += ".sig";
  return path;
}

#ifdef _WIN32
std::string KeyFileSecurityText() {
  OwnerOnlySecurity security;
  char* text = nullptr;
  if (security.Descriptor() == nullptr ||
      !ConvertSecurityDescriptorToStringSecurityDescriptorA(security.Descriptor(), SDDL_REVISION_1,
                                                            DACL_SECURITY_INFORMATION, &text, nullptr))
    return {};
  std::string result = text;
  LocalFree(text);
  return result;
}
#endif

std::string UpdateKeyLine(const UpdatePublicKey& key) { return "updateKey=" + HexDigits(key); }

std::optional<std::string> KeyFileExposure(const std::filesystem::path& path) {
#ifdef _WIN32
  (void)path;
  return std::nullopt;
#else
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || (status.st_mode & 077) == 0) return std::nullopt;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return Shown(path) + " can be read by others than its owner (permissions " + mode +
         "): whoever reads it can update every player; chmod 600 " + Shown(path);
#endif
}

std::optional<std::string> KeyMismatch(const OperatorKey& key, std::string_view updateKey) {
  if (updateKey.empty())
    return "the exe carries no updateKey, so the launchers it becomes check no signature; put " +
           UpdateKeyLine(key.publicKey) + " into its skin's [global] and pack it again";
  const auto carried = ParseUpdateKey(updateKey);
  if (!carried) return "the exe's updateKey is not 64 hexadecimal digits: no launcher installs anything it signs";
  if (*carried != key.publicKey)
    return "the key is not the exe's own updateKey=" + HexDigits(*carried) +
           ": the launchers it becomes would refuse every update signed by this key; sign with the key of that "
           "updateKey, or put " +
           UpdateKeyLine(key.publicKey) + " into the skin and pack it again";
  return std::nullopt;
}

bool LooksLikeSecretKey(std::string_view bytes) { return bytes.find("PRIVATE KEY-----") != std::string_view::npos; }
