// The operator's side of signed updates: the secret key file, and the
// signature file the launcher fetches beside the new exe (exe + ".sig").
//
// The key file is PKCS#8 PEM, the form `openssl genpkey -algorithm ed25519`
// writes, so an operator can sign with either tool:
//   -----BEGIN PRIVATE KEY-----
//   <base64 of 302e020100300506032b657004220420 + the 32-byte seed>
//   -----END PRIVATE KEY-----
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "update/update_signature.h"

struct OperatorKey {
  std::array<std::uint8_t, 32> seed{};
  std::array<std::uint8_t, 64> secretKey{};  // libsodium's: the seed, then the public key
  UpdatePublicKey publicKey{};
};

// A new key from the system's random source; nothing when it cannot be read.
std::optional<OperatorKey> NewOperatorKey();

std::string OperatorKeyPem(const OperatorKey& key);
// The key in a PEM file as above; nothing for anything else.
std::optional<OperatorKey> ParseOperatorKey(std::string_view pem);
std::optional<OperatorKey> ReadOperatorKey(const std::filesystem::path& path, std::string* error);

// Creates the file for its owner alone to read; refuses to replace any file.
// On Windows the file is created with a protected DACL of one entry that
// grants the user running the tool all access: KeyFileSecurityText gives it
// in SDDL, "D:P(A;;FA;;;<the user's SID>)".
#ifdef _WIN32
std::string KeyFileSecurityText();
#endif
bool WriteSecretFile(const std::filesystem::path& path, std::string_view bytes, std::string* error);

// The signature file's body: 128 lower-case hex digits and a line end.
std::string SignatureFileText(std::string_view file, const OperatorKey& key);

std::filesystem::path SignaturePathFor(const std::filesystem::path& exe);

// Whether the key file can be read by others than its owner: the warning
// to print, or nothing. Checked where the system says so (POSIX permissions);
// on Windows keygen writes the file with a DACL for its owner alone.
std::optional<std::string> KeyFileExposure(const std::filesystem::path& path);

// Why `key` must not sign a launcher whose [global] updateKey is
// `updateKey`: the launchers it updates would check their next update with
// that key, so a release signed by another one is refused by every launcher
// that holds this one's key. Nothing when the key is the launcher's own.
std::optional<std::string> KeyMismatch(const OperatorKey& key, std::string_view updateKey);

// Whether a file's bytes hold a secret key in PEM form (any "PRIVATE KEY"),
// which must never be packed into a launcher that every player receives.
bool LooksLikeSecretKey(std::string_view bytes);

// The line an operator pastes into [global].
std::string UpdateKeyLine(const UpdatePublicKey& key);
