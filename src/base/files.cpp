/*
 * Reads and replaces whole files through POSIX descriptors and works out which folders to use. The
 * Try functions hand failure back as a value; ReadFile and WriteFile wrap them and throw through
 * Fail. A write goes to a draft first, and the rename comes only after the close has succeeded.
 */
#include "base/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/error.h"
#include "base/log.h"

namespace quennet {
namespace {

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    // The system may take only part: of 10 bytes perhaps 4, and the next turn offers the other 6.
    // After EINTR nothing is removed, so the same bytes are offered again.
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) bytes.remove_prefix(written);
  }
  return true;
}

Path MakeTemporaryFolder() {
  std::string name = std::filesystem::temp_directory_path() / "quennet-XXXXXX";
  // mkdtemp overwrites the X's inside `name`, which then holds the real path.
  if (!mkdtemp(name.data())) Fail("cannot make {}: {}", name, std::strerror(errno));
  return name;
}

}  // namespace

std::optional<std::string> TryReadFile(const Path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  ssize_t count;
  while ((count = read(descriptor, chunk, sizeof chunk)) > 0) bytes.append(chunk, count);
  close(descriptor);
  // A count of 0 is the end of the file, so an empty file gives an empty string, while an error
  // drops what was read so far.
  if (count < 0) return std::nullopt;
  return bytes;
}

std::string ReadFile(const Path& file) {
  std::optional<std::string> bytes = TryReadFile(file);
  if (!bytes) Fail("cannot read {}: {}", file.string(), std::strerror(errno));
  return std::move(*bytes);
}

int TryWriteFile(const Path& file, std::string_view bytes, FileAccess access) {
  std::error_code ignored;  // A folder that cannot be made shows as a file that cannot be opened.
  std::filesystem::create_directories(file.parent_path(), ignored);

  // Lying beside the target keeps the rename within one file system, and the thread number keeps
  // two threads writing the same file off each other's draft: a.txt becomes a.txt.4711.part.
  const std::string draft = fmt::format("{}.{}{}", file.string(), gettid(), kDraftSuffix);
  const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
  const int descriptor = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  bool written = descriptor >= 0 && WriteAll(descriptor, bytes);
  // Saved at once, since close and unlink may change errno.
  int error = errno;
  // A full disk may only show when the file is closed.
  if (descriptor >= 0 && close(descriptor) != 0 && written) written = false, error = errno;
  if (written && rename(draft.c_str(), file.c_str()) == 0) return 0;
  if (written) error = errno;

  unlink(draft.c_str());
  // 0 would read as success, so a failure without a number becomes EIO.
  return error == 0 ? EIO : error;
}

void WriteFile(const Path& file, std::string_view bytes, FileAccess access) {
  if (const int error = TryWriteFile(file, bytes, access)) {
    Fail("cannot write {}: {}", file.string(), std::strerror(error));
  }
}

bool IsNoRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

void KeepToOwner(const Path& file) {
  std::error_code error;
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
  if (error && error != std::errc::no_such_file_or_directory) {
    Log::Warning("cannot keep {} to its owner: {}", file.string(), error.message());
  }
}

Path ShippedFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/quennet";
}

Path DefaultDataFolder() {
  // A relative or empty XDG_DATA_HOME is passed over in favour of HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return Path(data) / "quennet";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  if (home.empty()) {
    // As the shell does: the home folder of the account.
    passwd entry{}, *found = nullptr;
    std::string buffer(16384, '\0');
    // An unknown account can also return 0, with `found` left null. pw_dir points into `buffer`,
    // so it is copied while that lives.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) Fail("HOME is not set, so there is no place for the player's data; name one with --data-dir");
  return Path(home) / ".local/share/quennet";
}

TemporaryFolder::TemporaryFolder() : path(MakeTemporaryFolder()) {}

TemporaryFolder::~TemporaryFolder() {
  // With an error code to fill, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace quennet
