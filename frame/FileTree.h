// The files a folder holds, for the commands that take folders of inputs
// (a class's answer sheets): every regular file under it, at any depth,
// that is not hidden and not inside a hidden folder, in path order.
#ifndef FRAME_FILETREE_H_
#define FRAME_FILETREE_H_

#include <string>
#include <vector>

namespace fdtools {

// Whether `name` is a folder (false for "-" and what cannot be looked at).
bool isFolder(const std::string& name);

// The files under `folder`; false with `error` set when it cannot be read.
bool filesUnder(const std::string& folder, std::vector<std::string>& files,
                std::string& error);

}  // namespace fdtools

#endif  // FRAME_FILETREE_H_
