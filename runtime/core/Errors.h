#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// The runtime's error types. Each carries the exact message the runtime the game was written for
// gives, and optionally its numeric error id (0 when it has none).
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message, int errorID = 0)
        : std::runtime_error(message), errorID_(errorID) {}

    std::string message() const { return what(); }
    int errorID() const { return errorID_; }
    virtual const char* name() const { return "Error"; }

  private:
    int errorID_;
};

// An unknown name (class lookup, a missing definition).
class ReferenceError : public Error {
  public:
    using Error::Error;
    const char* name() const override { return "ReferenceError"; }
};

// A bad argument value.
class ArgumentError : public Error {
  public:
    using Error::Error;
    const char* name() const override { return "ArgumentError"; }
};

// A value of the wrong type, a malformed document, a null object used.
class TypeError : public Error {
  public:
    using Error::Error;
    const char* name() const override { return "TypeError"; }
};

// An index or numeric value out of its range.
class RangeError : public Error {
  public:
    using Error::Error;
    const char* name() const override { return "RangeError"; }
};

// An operation not allowed in the object's current state.
class IllegalOperationError : public Error {
  public:
    using Error::Error;
    const char* name() const override { return "IllegalOperationError"; }
};

// A failed input or output operation (local storage, loading).
class IOError : public Error {
  public:
    using Error::Error;
    const char* name() const override { return "IOError"; }
};

}  // namespace rt
