// The error the program raises where the original platform raises one: a
// missing resource, a list index out of range, a shell link or registry
// reader failure. Its message is the text the user sees.
#pragma once
#include <stdexcept>
#include <string>

namespace tools {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tools
