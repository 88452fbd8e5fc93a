/*
 * Walks a folder with error codes rather than exceptions, skips every entry whose name starts with
 * a dot without entering hidden folders, and appends the regular files found in sorted path order.
 */
#include "frame/FileTree.h"

#include <algorithm>
#include <filesystem>

namespace fdtools {

namespace fs = std::filesystem;

bool isFolder(const std::string& name) {
  std::error_code ignored;
  return name != "-" && fs::is_directory(name, ignored);
}

bool filesUnder(const std::string& folder, std::vector<std::string>& files,
                std::string& error) {
  std::error_code failure;
  std::vector<std::string> found;
  fs::recursive_directory_iterator it(folder, failure);
  for (; !failure && it != fs::recursive_directory_iterator();
       it.increment(failure)) {
    // Editors and version control keep their own files in hidden ones.
    if (it->path().filename().string().starts_with(".")) {
      // Keeps the walk out of a hidden folder; the folder itself is never listed.
      if (it->is_directory(failure)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(failure)) found.push_back(it->path().string());
  }
  // Paths are appended only after the whole walk succeeds, so on failure `files` is left as it
  // was.
  if (failure) {
    error = failure.message();
    return false;
  }
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

}  // namespace fdtools
