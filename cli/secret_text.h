// A growable byte string for texts and credentials: every block it lets go of, on
// growth, on release and on destruction, is overwritten first.
#pragma once

#include <cstddef>

namespace tessarine::cli {

class SecretText {
 public:
  SecretText() = default;
  ~SecretText() { Release(); }
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  // The bytes, always followed by a NUL; "" when nothing was ever stored.
  const char* Data() const { return block_ != nullptr ? block_ : ""; }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

  // Each returns false when memory runs out, leaving the content as it was.
  bool Append(const char* bytes, std::size_t count);
  bool Append(char byte) { return Append(&byte, 1); }
  bool Assign(const char* bytes, std::size_t count);
  // Makes room for count more bytes and returns where they go; Commit adds them.
  // nullptr when memory runs out.
  char* Spare(std::size_t count);
  void Commit(std::size_t count);

  // Drops the bytes from count on, overwriting them.
  void Truncate(std::size_t count);
  // Overwrites the content and keeps the block.
  void Clear() { Truncate(0); }
  // Overwrites and releases the block.
  void Release();

  bool Equals(const SecretText& other) const;

 private:
  bool Reserve(std::size_t size);

  char* block_ = nullptr;
  std::size_t capacity_ = 0;  // bytes allocated, the NUL's place included
  std::size_t size_ = 0;
};

}  // namespace tessarine::cli
