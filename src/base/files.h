// Whole files, and the folders that the programs use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quennet {

using Path = std::filesystem::path;

std::optional<std::string> TryReadFile(const Path& file);
std::string ReadFile(const Path& file);

enum class FileAccess { Everyone, OwnerOnly };

/// Makes the folders, writes beside the file and renames, so that a reader finds the old content or the new, never a
/// part. Throws on failure.
void WriteFile(const Path& file, std::string_view bytes, FileAccess access = FileAccess::Everyone);
/// The same, giving the system's error number on failure, and 0 on success.
int TryWriteFile(const Path& file, std::string_view bytes, FileAccess access = FileAccess::Everyone);
/// Whether a failure of this error number means that the disk, or the player's share of it, is full.
bool IsNoRoom(int error);
/// Drafts that a write cut short by a kill leaves beside its file.
inline constexpr std::string_view kDraftSuffix = ".part";

/// Leaves a file that holds keys to its owner alone, whatever its mode was before. A missing file is no mistake, and a
/// mode that cannot be changed is a warning.
void KeepToOwner(const Path& file);

/// The packed assets: share/quennet beside the running program's bin folder.
Path ShippedFolder();
/// The player's data: quennet under the XDG data folder.
Path DefaultDataFolder();

/// A new empty folder that is removed with this object.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const Path path;
};

}  // namespace quennet
