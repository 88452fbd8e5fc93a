// The entry point of the web page: the same audit as fdtools --json, on
// text instead of files.
#ifndef WEB_ANALYZE_H_
#define WEB_ANALYZE_H_

#include <string>

namespace fdtools::web {

// Runs `command` (a fdtools command name) on `inputText` and returns the
// JSON that fdtools --json prints for the same input, byte for byte.
// `options` is a JSON object of the command's options under their own
// names (report/Request.h: "max-keys", "form", "notation", "names", "to",
// "attributes", "brief", "steps", "format"), each a string, an integer or
// a boolean, and "second": the second file's text, for equivalent and
// check-cover, or the answer sheet for grade (generate reads no input). A
// "format" other than "json" gives the answers as
// {"document": "..."}. Every failure, bad options included, comes back as
// {"error": "..."}, worded as the command words it; nothing throws.
std::string analyze(const std::string& command, const std::string& inputText,
                    const std::string& options);

}  // namespace fdtools::web

#endif  // WEB_ANALYZE_H_
