#pragma once
// Previews put where file managers look first (the freedesktop thumbnail cache), so a desktop
// that will not run our thumbnailer, such as GNOME's sandboxed one, still shows the picture.
#include <optional>
#include <string>
#include <string_view>

namespace exchange {

inline constexpr int kNormalThumbnail = 128;
inline constexpr int kLargeThumbnail = 256;

// $XDG_CACHE_HOME/thumbnails when that is absolute, else $HOME/.cache/thumbnails; none when
// neither is known.
std::optional<std::string> ThumbnailFolder(const char* xdgCacheHome, const char* home);

// How file managers name a local file: "file://" and the absolute path, every byte but the
// unreserved ones and / ! $ & ' ( ) * + , = : @ as %XX.
std::string FileUri(std::string_view absolutePath);

// The normal and large previews of the picture on page 0, just saved as NAME0.GRA ...
// NAME3.GRA in the current folder, for each of the four files (a file manager shows each),
// tagged with the file's URI and modification time. Each is written through a temporary in
// its folder, synced and renamed, mode 600; a link in the cache is never followed. False when
// any of them could not be written: nothing is said, since a preview never matters to a save.
bool WritePictureThumbnails(std::string_view name);

}  // namespace exchange
