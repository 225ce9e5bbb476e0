#pragma once
// A read-only file mapped into memory for as long as the object lives, so that
// a library that reads it a few bytes at a time (a font's glyphs) costs no
// system call per read, and only the pages it touches are loaded.
#include <cstddef>
#include <string>

namespace eng::sdl {

class MappedFile {
 public:
  MappedFile() = default;
  // Maps the file; empty() when it cannot be opened or mapped (or is empty).
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const void* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace eng::sdl
