#include "cli/secret_text.h"

#include <cstring>

#include "runtime/heap.h"
#include "runtime/secure_fill.h"

namespace tessarine::cli {

namespace {

constexpr std::size_t FirstBlockSize = 64;

}  // namespace

bool SecretText::Reserve(std::size_t size) {
  if (size + 1 <= capacity_) {
    return true;
  }
  std::size_t capacity = capacity_ < FirstBlockSize ? FirstBlockSize : capacity_;
  while (capacity < size + 1) {
    capacity *= 2;
  }
  // The heap zero-fills the new block, so the NUL behind the content is in place.
  auto* block = static_cast<char*>(HeapAllocateZeroed(capacity));
  if (block == nullptr) {
    return false;
  }
  if (size_ != 0) {
    std::memcpy(block, block_, size_);
  }
  WipeAndFree(block_, capacity_);
  block_ = block;
  capacity_ = capacity;
  return true;
}

bool SecretText::Append(const char* bytes, std::size_t count) {
  char* place = Spare(count);
  if (place == nullptr) {
    return false;
  }
  if (count != 0) {
    std::memcpy(place, bytes, count);
  }
  Commit(count);
  return true;
}

bool SecretText::Assign(const char* bytes, std::size_t count) {
  Clear();
  return Append(bytes, count);
}

char* SecretText::Spare(std::size_t count) {
  if (count > static_cast<std::size_t>(-1) - size_ - 1 || !Reserve(size_ + count)) {
    return nullptr;
  }
  return block_ + size_;
}

void SecretText::Commit(std::size_t count) {
  size_ += count;
  block_[size_] = '\0';
}

void SecretText::Truncate(std::size_t count) {
  if (count >= size_) {
    return;
  }
  SecureZero(block_ + count, size_ - count);
  size_ = count;
}

void SecretText::Release() {
  WipeAndFree(block_, capacity_);
  block_ = nullptr;
  capacity_ = 0;
  size_ = 0;
}

bool SecretText::Equals(const SecretText& other) const {
  return size_ == other.size_ && (size_ == 0 || std::memcmp(block_, other.block_, size_) == 0);
}

}  // namespace tessarine::cli
