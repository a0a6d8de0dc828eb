#pragma once

#include <firebird/Interface.h>

#include <QString>

#include "storage/connection.h"
#include "storage/dberror.h"

// Access to the engine's object interface, shared by the connection, its statements and the database maker.
namespace op::fb {

using Firebird::ThrowStatusWrapper;

// The master interface; on first use points the engine's lock folder at a per-user writable folder.
Firebird::IMaster *master();
Firebird::IUtil *util();

// A status wrapper that throws Firebird::FbException on every failure.
class Status {
 public:
  Status();
  ~Status();
  Status(const Status &) = delete;
  Status &operator=(const Status &) = delete;
  ThrowStatusWrapper *operator&() { return &wrapper_; }
  ThrowStatusWrapper *get() { return &wrapper_; }

 private:
  Firebird::IStatus *status_;
  ThrowStatusWrapper wrapper_;
};

// The engine's message for a failed call, lines joined by "\n".
QString statusText(const Firebird::IStatus *status);
// The error as a DbError, the message optionally prefixed.
DbError toDbError(const Firebird::FbException &error, const QString &prefix = {});

// Runs `call` and turns engine failures into DbError.
template <class Call>
auto guarded(Call &&call, const QString &prefix = {}) -> decltype(call()) {
  try {
    return call();
  } catch (const Firebird::FbException &error) {
    throw toDbError(error, prefix);
  }
}

// True when the engine's status vector contains the given error code.
bool hasErrorCode(const Firebird::IStatus *status, ISC_STATUS code);

// Builds a parameter block (DPB, TPB, BPB) with the engine's own builder.
class ParameterBlock {
 public:
  explicit ParameterBlock(unsigned kind);
  ~ParameterBlock();
  ParameterBlock(const ParameterBlock &) = delete;
  ParameterBlock &operator=(const ParameterBlock &) = delete;

  ParameterBlock &tag(unsigned char tag);
  ParameterBlock &integer(unsigned char tag, int value);
  ParameterBlock &string(unsigned char tag, const QString &value);
  unsigned length();
  const unsigned char *buffer();

 private:
  Status status_;
  Firebird::IXpbBuilder *builder_;
};

// Holds one engine interface and releases it when it goes out of scope, on every path out of a function.
// take() hands the interface on; forget() drops it when a call such as IBlob::close has released it already.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T *held) : held_(held) {}
  ~Ref() { reset(); }
  Ref(const Ref &) = delete;
  Ref &operator=(const Ref &) = delete;

  T *operator->() const { return held_; }
  T *get() const { return held_; }
  explicit operator bool() const { return held_ != nullptr; }
  void reset(T *held = nullptr) {
    if (held_) held_->release();
    held_ = held;
  }
  T *take() {
    T *held = held_;
    held_ = nullptr;
    return held;
  }
  void forget() { held_ = nullptr; }

 private:
  T *held_ = nullptr;
};

// Attachment parameters for our database: character set UTF8; a local file through the embedded engine as
// SYSDBA, a server address through the network provider only, with the connection's user and password.
constexpr int kConnectTimeoutSeconds = 10;
void fillAttachParameters(ParameterBlock &dpb, const DatabaseConnection &connection);

// True when the failure says the connection to a server has been lost or could not be made.
bool isNetworkError(const Firebird::IStatus *status);

}  // namespace op::fb
