// The error the program raises where the original platform raises one: a
// missing resource, a list index out of range, a shell link or registry
// reader failure, a picture that cannot be read. Its message is the text
// the user sees. Shared by the engine and the widget layer, which know
// nothing else of each other.
#pragma once
#include <stdexcept>
#include <string>

namespace base {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace base
